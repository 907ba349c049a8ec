// Small helpers of the register tests: a report's rows as texts, a written file's text.
#pragma once

#include <QFile>
#include <QStringList>

#include "platform/ui/Report.h"

namespace tamvex::test {

// The report's rows as "a|b|c" texts of the named fields (NULL as "~").
inline QStringList reportRows(const Report& r, const QStringList& fields)
{
    QStringList out;
    for (const QVariantList& row : r.rows()) {
        QStringList cells;
        for (const QString& f : fields) {
            const QVariant& v = row.value(r.fieldIndex(f));
            if (v.isNull())
                cells << QStringLiteral("~");
            else if (v.typeId() == QMetaType::QDate)
                cells << v.toDate().toString("dd-MM-yyyy");
            else if (const QDate d = QDate::fromString(v.toString(), "yyyy-MM-dd"); d.isValid())  // SQLite's dates
                cells << d.toString("dd-MM-yyyy");
            else if (v.typeId() == QMetaType::Double)
                cells << QString::number(v.toDouble(), 'g', 15);
            else
                cells << v.toString();
        }
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// The sum of a report field, rounded to the paisa.
inline double reportSum(const Report& r, const QString& field)
{
    double sum = 0;
    for (const QVariantList& row : r.rows()) sum += row.value(r.fieldIndex(field)).toDouble();
    return qRound64(sum * 100) / 100.0;
}

inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace tamvex::test
