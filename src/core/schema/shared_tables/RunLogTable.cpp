#include "core/schema/shared_tables/RunLogTable.h"

#include "platform/db/Catalog.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"
#include "platform/db/Sequences.h"

namespace tamvex {

const OwnTable kRunLog{"RUN_LOG",
                       "RUN_ID NUMBER(15), USERID VARCHAR2(20), WORKSTATION VARCHAR2(64), SCREEN VARCHAR2(80),"
                       " RUN VARCHAR2(80), RUN_KEY VARCHAR2(200), STARTED DATE, STARTED_TIME VARCHAR2(8), ENDED DATE,"
                       " ENDED_TIME VARCHAR2(8), ROWS_WRITTEN NUMBER(15), OUTCOME VARCHAR2(200)",
                       {{"RUN_LOG_IX1", "STARTED, STARTED_TIME"}, {"RUN_LOG_IX2", "USERID, STARTED"}},
                       "every run that writes"};

const char* const kRunLogSequence = "RUN_LOG_SEQ";

namespace {

const QString kSequence = QLatin1String(kRunLogSequence);

QVariant cut(const QString& text, const char* column)
{
    const QString t = text.simplified();
    return t.left(textWidth(kRunLog, QString::fromLatin1(column)));
}

QVariant timeText(const QDateTime& at) { return at.time().toString(QStringLiteral("HH:mm:ss")); }

void insert(Db& db, const QString& owner, const RunLogEntry& e)
{
    const QString table = qualified(owner, QString::fromLatin1(kRunLog.name));
    // PostgreSQL draws the number from the table's sequence; SQLite writes one connection at a
    // time, so the next number is the highest so far plus one.
    const bool pg = db.engine() == Engine::Postgres;
    const QString id = pg ? QStringLiteral("nextval(:SEQ)") : QStringLiteral("(SELECT NVL(MAX(RUN_ID), 0) + 1 FROM %1)").arg(table);
    Binds binds{{QStringLiteral("U"), cut(e.user, "USERID")},
                {QStringLiteral("W"), cut(e.workstation, "WORKSTATION")},
                {QStringLiteral("S"), cut(e.screen, "SCREEN")},
                {QStringLiteral("R"), cut(e.run, "RUN")},
                {QStringLiteral("K"), cut(e.key, "RUN_KEY")},
                {QStringLiteral("SD"), e.started.date()},
                {QStringLiteral("ST"), timeText(e.started)},
                {QStringLiteral("ED"), e.ended.date()},
                {QStringLiteral("ET"), timeText(e.ended)},
                {QStringLiteral("N"), e.rows},
                {QStringLiteral("O"), cut(e.outcome, "OUTCOME")}};
    if (pg) binds.push_back({QStringLiteral("SEQ"), qualified(owner, kSequence).toLower()});
    const bool own = db.transactionDepth() == 0;
    Transaction tx(db);
    if (pg && own) db.exec(QStringLiteral("SET LOCAL lock_timeout = '2s'"));
    db.exec(QStringLiteral("INSERT INTO %1 (RUN_ID, USERID, WORKSTATION, SCREEN, RUN, RUN_KEY, STARTED, STARTED_TIME, ENDED,"
                           " ENDED_TIME, ROWS_WRITTEN, OUTCOME) VALUES (%2, :U, :W, :S, :R, :K, :SD, :ST, :ED, :ET, :N, :O)")
                .arg(table, id),
            binds);
    tx.commit();
}

}  // namespace

void ensureRunLogTable(Db& db, const QString& owner)
{
    ensureTable(db, owner, kRunLog);
    if (db.engine() == Engine::Postgres) sequences::create(db, owner, kSequence);
}

void writeRunLog(Db& db, const QString& owner, const RunLogEntry& entry)
{
    try {
        insert(db, owner, entry);
        return;
    } catch (const DbError&) {
        // A data source the table was not made in yet; any other failure fails again below.
        if (Catalog(db).tableExists(owner, QString::fromLatin1(kRunLog.name)) &&
            (db.engine() != Engine::Postgres || sequences::exists(db, owner, kSequence)))
            throw;
    }
    ensureRunLogTable(db, owner);
    insert(db, owner, entry);
}

}  // namespace tamvex
