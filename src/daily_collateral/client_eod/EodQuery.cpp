#include "daily_collateral/client_eod/EodQuery.h"

namespace tamvex::daily {

QString eodInList(const QString& column, const QString& prefix, const QString& box, Binds& binds)
{
    if (box.isEmpty()) return QStringLiteral("1 = 0");
    QStringList names;
    const QStringList pieces = box.split(QLatin1Char(','));
    for (int i = 0; i < pieces.size(); ++i) {
        const QString name = prefix + QString::number(i);
        names << QLatin1Char(':') + name;
        binds.push_back({name, pieces[i]});
    }
    return QStringLiteral("%1 IN (%2)").arg(column, names.join(QStringLiteral(", ")));
}

}  // namespace tamvex::daily
