#include "core/schema/work_tables/TempTable.h"

#include "platform/db/Db.h"
#include "platform/db/Ddl.h"
#include "platform/db/Dialect.h"
#include "platform/db/Names.h"

namespace tamvex {

void ensureTempTable(Db& db, const TempTable& table)
{
    // IF NOT EXISTS looks in the connection's temporary schema only: a permanent table of the
    // same name in an owner's schema neither stops nor replaces it.
    db.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS %1 (%2)")
                .arg(Ident(QString::fromLatin1(table.name)),
                     dialect::ddl(db.engine(), QString::fromLatin1(table.layout))));
}

void emptyTempTable(Db& db, const TempTable& table)
{
    ensureTempTable(db, table);
    ddl::truncateTemp(db, QString::fromLatin1(table.name));
}

void indexTempTable(Db& db, const TempTable& table)
{
    for (const OwnIndex& index : table.indexes) {
        QStringList columns;
        for (const QString& c : QString::fromLatin1(index.columns).split(QLatin1Char(','))) columns << Ident(c.trimmed());
        // SQLite names the temporary schema on the index; PostgreSQL puts it next to its table.
        db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1%2 ON %3 (%4)")
                    .arg(db.engine() == Engine::Sqlite ? QStringLiteral("temp.") : QString(),
                         Ident(QString::fromLatin1(index.name)), Ident(QString::fromLatin1(table.name)),
                         columns.join(QStringLiteral(", "))));
    }
}

}  // namespace tamvex
