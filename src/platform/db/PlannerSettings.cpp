#include "platform/db/PlannerSettings.h"

#include "platform/db/Names.h"

namespace tamvex {

namespace {

// 300 rows a unit: a sample of 3,000 rows.
constexpr int kSampleTarget = 10;

}  // namespace

LocalSettings::LocalSettings(Db& db, std::initializer_list<std::pair<const char*, QString>> settings)
{
    if (db.engine() != Engine::Postgres || db.transactionDepth() == 0) return;
    for (const auto& [name, value] : settings) {
        db.exec(QStringLiteral("SET LOCAL %1 = %2").arg(QLatin1String(name), value));
        names_ << QLatin1String(name);
    }
    db_ = &db;
}

LocalSettings::~LocalSettings()
{
    if (!db_) return;
    try {
        for (const QString& name : names_) db_->exec(QStringLiteral("SET LOCAL %1 TO DEFAULT").arg(name));
    } catch (const DbError&) {
        // The transaction failed meanwhile; its rollback ends the settings.
    }
}

qint64 execSortedGrouping(Db& db, const QString& sql, const Binds& binds, int megabytes)
{
    if (db.engine() == Engine::Postgres && db.transactionDepth() == 0)
        throw DbError(QStringLiteral("A sorted grouping needs an open transaction"), sql);
    const SortedGrouping sorted(db, megabytes);
    return db.exec(sql, binds);
}

qint64 execWithWorkMemory(Db& db, const QString& sql, const Binds& binds, int megabytes)
{
    if (db.engine() != Engine::Postgres) return db.exec(sql, binds);
    if (db.transactionDepth() == 0) {
        Transaction tx(db);
        const qint64 rows = execWithWorkMemory(db, sql, binds, megabytes);
        tx.commit();
        return rows;
    }
    db.exec(QStringLiteral("SET LOCAL work_mem = '%1MB'").arg(megabytes));
    const qint64 rows = db.exec(sql, binds);
    db.exec(QStringLiteral("SET LOCAL work_mem TO DEFAULT"));
    return rows;
}

SortedGrouping::SortedGrouping(Db& db, int megabytes)
    : settings_(db, {{"work_mem", QStringLiteral("'%1MB'").arg(megabytes)}, {"enable_hashagg", QStringLiteral("off")}})
{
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

HashedJoins::HashedJoins(Db& db) : settings_(db, {{"enable_nestloop", QStringLiteral("off")}}) {}

WrittenJoinOrder::WrittenJoinOrder(Db& db) : settings_(db, {{"join_collapse_limit", QStringLiteral("1")}}) {}

IndexedLookups::IndexedLookups(Db& db)
    : settings_(db, {{"enable_hashjoin", QStringLiteral("off")}, {"enable_mergejoin", QStringLiteral("off")}})
{
}

WithoutJit::WithoutJit(Db& db) : db_(db)
{
    if (db_.engine() != Engine::Postgres) return;
    before_ = db_.scalar(QStringLiteral("SELECT current_setting('jit')")).toString();
    db_.exec(QStringLiteral("SET jit = off"));
}

WithoutJit::~WithoutJit()
{
    if (before_.isEmpty()) return;
    try {
        db_.scalar(QStringLiteral("SELECT set_config('jit', :V, false)"), {{QStringLiteral("V"), before_}});
    } catch (const DbError&) {
        // A broken connection takes its settings with it; an aborted transaction takes back
        // the change made in it.
    }
}

qint64 execFullScan(Db& db, const QString& sql, const Binds& binds)
{
    if (db.engine() != Engine::Postgres) return db.exec(sql, binds);
    if (db.transactionDepth() == 0) throw DbError(QStringLiteral("A statement that reads its tables whole needs an open transaction"), sql);
    db.exec(QStringLiteral("SET LOCAL enable_indexscan = off"));
    db.exec(QStringLiteral("SET LOCAL enable_bitmapscan = off"));
    const qint64 rows = db.exec(sql, binds);
    db.exec(QStringLiteral("SET LOCAL enable_indexscan TO DEFAULT"));
    db.exec(QStringLiteral("SET LOCAL enable_bitmapscan TO DEFAULT"));
    return rows;
}

void refreshStatistics(Db& db, const QString& table, const QStringList& columns)
{
    if (db.engine() != Engine::Postgres || db.transactionDepth() == 0) return;
    for (const QString& part : table.split(QLatin1Char('.'))) Ident(part);
    for (const QString& c : columns) Ident(c);
    try {
        Transaction savepoint(db);
        const auto before = db.first(QStringLiteral("SELECT current_setting('default_statistics_target'), current_setting('lock_timeout'),"
                                                    " set_config('default_statistics_target', :T, true), set_config('lock_timeout', :W, true)"),
                                     {{QStringLiteral("T"), QString::number(kSampleTarget)}, {QStringLiteral("W"), QStringLiteral("1ms")}});
        db.exec(QStringLiteral("ANALYZE %1 (%2)").arg(table, columns.join(QStringLiteral(", "))));
        db.first(QStringLiteral("SELECT set_config('default_statistics_target', :T, true), set_config('lock_timeout', :W, true)"),
                 {{QStringLiteral("T"), before->text(0)}, {QStringLiteral("W"), before->text(1)}});
        savepoint.commit();
    } catch (const DbError&) {
        // Another connection holds the table's statistics lock (the server's upkeep, another
        // run): the statements plan with the statistics there are; the savepoint's rollback has
        // put the settings back.
    }
}

}  // namespace tamvex
