#include "weekly/shared/BoxLists.h"

namespace tamvex::weekly {

QStringList boxCodes(const QString& text)
{
    if (text.isEmpty()) return {};
    return text.split(QLatin1Char(','));
}

QString bindCodes(const QStringList& codes, const QString& prefix, Binds& binds)
{
    if (codes.isEmpty()) throw std::invalid_argument("A list of codes needs at least one code");
    QStringList names;
    names.reserve(codes.size());
    for (qsizetype i = 0; i < codes.size(); ++i) {
        const QString name = prefix + QString::number(i);
        names << QLatin1Char(':') + name;
        binds.push_back({name, codes[i]});
    }
    return names.join(QStringLiteral(", "));
}

}  // namespace tamvex::weekly
