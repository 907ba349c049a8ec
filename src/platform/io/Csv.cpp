#include "platform/io/Csv.h"

namespace tamvex {

QStringList Csv::split(const QString& line, QChar separator, QChar quote)
{
    QStringList fields;
    if (quote.isNull()) {
        fields = line.split(separator);
        return fields;
    }
    QString field;
    const qsizetype n = line.size();
    qsizetype i = 0;
    for (;;) {
        field.clear();
        if (i < n && line.at(i) == quote) {
            ++i;
            while (i < n) {
                const QChar c = line.at(i);
                if (c == quote) {
                    if (i + 1 < n && line.at(i + 1) == quote) {
                        field += quote;
                        i += 2;
                        continue;
                    }
                    ++i;  // closing quote
                    break;
                }
                field += c;
                ++i;
            }
        }
        while (i < n && line.at(i) != separator)
            field += line.at(i++);
        fields << field;
        if (i >= n)
            break;
        ++i;  // the separator; a separator at the end leaves one more empty field
        if (i == n) {
            fields << QString();
            break;
        }
    }
    return fields;
}

QString Csv::join(const QStringList& fields, QChar separator, Quoting quoting, QChar quote)
{
    QString line;
    for (qsizetype k = 0; k < fields.size(); ++k) {
        if (k > 0)
            line += separator;
        const QString& f = fields.at(k);
        const bool needs = quoting == Quoting::AsNeeded && !quote.isNull()
                           && (f.contains(separator) || f.contains(quote) || f.contains(QLatin1Char('\r'))
                               || f.contains(QLatin1Char('\n')));
        if (!needs) {
            line += f;
            continue;
        }
        line += quote;
        for (QChar c : f) {
            if (c == quote)
                line += quote;
            line += c;
        }
        line += quote;
    }
    return line;
}

}  // namespace tamvex
