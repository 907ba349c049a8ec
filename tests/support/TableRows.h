// The rows of a query as texts, for comparing what a run left in its tables.
#pragma once

#include <QStringList>

#include "platform/db/Db.h"

namespace tamvex::test {

// The rows of a query as "a|b|c" texts (NULL as "~"), in the query's order.
inline QStringList tableRows(Db& db, const QString& sql, const Binds& binds = {})
{
    QStringList out;
    for (const Row& r : db.rows(sql, binds)) {
        QStringList cells;
        for (int i = 0; i < r.size(); ++i) cells << (r.isNull(i) ? QStringLiteral("~") : r.text(i));
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

}  // namespace tamvex::test
