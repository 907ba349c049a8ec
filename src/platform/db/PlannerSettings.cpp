#include "platform/db/PlannerSettings.h"

#include "platform/db/Names.h"

namespace tamvex {

namespace {

// 300 rows a unit: a sample of 3,000 rows.
constexpr int kSampleTarget = 10;

// Whether another connection holds a lock on the table that ANALYZE would wait for.
bool heldElsewhere(Db& db, const QString& table)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE relation = to_regclass(:T) AND granted"
                                    " AND pid <> pg_backend_pid() AND mode IN ('ShareUpdateExclusiveLock', 'ShareLock',"
                                    " 'ShareRowExclusiveLock', 'ExclusiveLock', 'AccessExclusiveLock')"),
                     {{QStringLiteral("T"), table.toLower()}})
               .toLongLong() > 0;
}

}  // namespace

qint64 execSortedGrouping(Db& db, const QString& sql, const Binds& binds, int megabytes)
{
    if (db.engine() == Engine::Postgres && db.transactionDepth() == 0)
        throw DbError(QStringLiteral("A sorted grouping needs an open transaction"), sql);
    const SortedGrouping sorted(db, megabytes);
    return db.exec(sql, binds);
}

SortedGrouping::SortedGrouping(Db& db, int megabytes)
{
    if (db.engine() != Engine::Postgres || db.transactionDepth() == 0) return;
    db.exec(QStringLiteral("SET LOCAL work_mem = '%1MB'").arg(megabytes));
    db.exec(QStringLiteral("SET LOCAL enable_hashagg = off"));
    db_ = &db;
}

SortedGrouping::~SortedGrouping()
{
    if (!db_) return;
    try {
        db_->exec(QStringLiteral("SET LOCAL work_mem TO DEFAULT"));
        db_->exec(QStringLiteral("SET LOCAL enable_hashagg TO DEFAULT"));
    } catch (const DbError&) {
        // The transaction failed meanwhile; its rollback ends the settings.
    }
}

qint64 execThroughIndex(Db& db, const QString& sql, const Binds& binds)
{
    if (db.engine() != Engine::Postgres) return db.exec(sql, binds);
    if (db.transactionDepth() == 0) throw DbError(QStringLiteral("A statement through an index needs an open transaction"), sql);
    db.exec(QStringLiteral("SET LOCAL enable_seqscan = off"));
    const qint64 rows = db.exec(sql, binds);
    db.exec(QStringLiteral("SET LOCAL enable_seqscan TO DEFAULT"));
    return rows;
}

void refreshStatistics(Db& db, const QString& table, const QStringList& columns)
{
    if (db.engine() != Engine::Postgres || db.transactionDepth() == 0) return;
    for (const QString& part : table.split(QLatin1Char('.'))) Ident(part);
    for (const QString& c : columns) Ident(c);
    try {
        Transaction savepoint(db);
        db.exec(QStringLiteral("LOCK TABLE %1 IN SHARE UPDATE EXCLUSIVE MODE NOWAIT").arg(table));
        db.exec(QStringLiteral("SET LOCAL default_statistics_target = %1").arg(kSampleTarget));
        db.exec(QStringLiteral("ANALYZE %1 (%2)").arg(table, columns.join(QStringLiteral(", "))));
        db.exec(QStringLiteral("SET LOCAL default_statistics_target TO DEFAULT"));
        savepoint.commit();
    } catch (const DbError&) {
        // Another connection holds the table's statistics lock: the statements plan with the
        // statistics there are. Any other failure is the caller's.
        if (!heldElsewhere(db, table)) throw;
    }
}

}  // namespace tamvex
