// Tables a yardstick writes into: a run table's layout and indexes under another name, so
// that the hand-written statements pay for the same indexes as the run.
#pragma once

#include <QStringList>

#include "core/schema/OwnTable.h"
#include "platform/db/Ddl.h"

namespace tamvex::bench {

// SYSADM.<table>, made afresh with `like`'s layout and indexes.
inline void tableLike(Db& db, const QString& table, const OwnTable& like)
{
    const QString owner = QStringLiteral("SYSADM");
    ddl::dropTable(db, owner, table);
    ddl::createTable(db, owner, table, QString::fromLatin1(like.layout));
    int n = 0;
    for (const OwnIndex& ix : like.indexes) {
        QStringList columns;
        for (const QString& c : QString::fromLatin1(ix.columns).split(QLatin1Char(','))) columns << c.trimmed();
        ddl::createIndex(db, owner, QStringLiteral("%1_IX%2").arg(table).arg(++n), table, columns, ix.skipEmptyFirst);
    }
}

}  // namespace tamvex::bench
