#include "platform/db/Sequences.h"

#include "platform/db/Catalog.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"

namespace tamvex::sequences {

namespace {

const QString kCounters = QStringLiteral("TAMVEX_SEQUENCES");

// PostgreSQL: the sequence as regclass text, "sysadm.sysdbsequence" (stored lower case).
QString pgName(const QString& owner, const QString& name) { return qualified(owner, name).toLower(); }

// SQLite: this connection's last values, "OWNER.NAME" -> value.
void ensureCurrvalTable(Db& db)
{
    db.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS TAMVEX_CURRVAL"
                           " (SEQ VARCHAR(61) NOT NULL PRIMARY KEY, VAL INTEGER NOT NULL)"));
}

[[noreturn]] void notDefined(const QString& owner, const QString& name)
{
    throw DbError(QStringLiteral("currval of sequence %1 is not yet defined in this session")
                      .arg(qualified(owner, name)));
}

}  // namespace

void create(Db& db, const QString& owner, const QString& name, qint64 start)
{
    const QString seq = qualified(owner, name);
    if (db.engine() == Engine::Postgres) {
        // A login that may not create in the schema still finds an existing one.
        if (exists(db, owner, name)) return;
        // Two workstations may make it at once: PostgreSQL's race inside CREATE is success
        // when the sequence is there.
        try {
            db.exec(QStringLiteral("CREATE SEQUENCE IF NOT EXISTS %1 START WITH %2").arg(seq).arg(start));
        } catch (const DbError&) {
            if (db.transactionDepth() > 0 || !exists(db, owner, name)) throw;
        }
        return;
    }
    const QString counters = qualified(owner, kCounters);
    Transaction tx(db);
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1"
                           " (NAME VARCHAR(30) NOT NULL PRIMARY KEY, LASTVAL INTEGER NOT NULL)")
                .arg(counters));
    db.exec(QStringLiteral("INSERT INTO %1 (NAME, LASTVAL) VALUES (:N, :V) ON CONFLICT (NAME) DO NOTHING").arg(counters),
            {{"N", name}, {"V", start - 1}});
    tx.commit();
}

bool exists(Db& db, const QString& owner, const QString& name)
{
    if (!isIdent(owner) || !isIdent(name)) return false;
    if (db.engine() == Engine::Postgres)
        return db.first("SELECT 1 FROM pg_catalog.pg_class c"
                        " JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace"
                        " WHERE n.nspname = lower(:O) AND c.relname = lower(:N) AND c.relkind = 'S'",
                        {{"O", owner}, {"N", name}})
            .has_value();
    if (!Catalog(db).tableExists(owner, kCounters)) return false;
    return db.first(QStringLiteral("SELECT 1 FROM %1 WHERE NAME = :N").arg(qualified(owner, kCounters)),
                    {{"N", name}})
        .has_value();
}

qint64 nextval(Db& db, const QString& owner, const QString& name)
{
    return nextvals(db, owner, name, 1).front();
}

std::vector<qint64> nextvals(Db& db, const QString& owner, const QString& name, qint64 n)
{
    std::vector<qint64> out;
    if (n <= 0) return out;
    out.reserve(size_t(n));
    const QString seq = qualified(owner, name);
    if (db.engine() == Engine::Postgres) {
        Result r = n == 1 ? db.query(QStringLiteral("SELECT nextval(:S)"), {{"S", pgName(owner, name)}})
                          : db.query(QStringLiteral("SELECT nextval(:S) AS V FROM generate_series(1, :N) ORDER BY 1"),
                                     {{"S", pgName(owner, name)}, {"N", n}});
        while (r.next()) out.push_back(r.row().i64(0));
        return out;
    }

    ensureCurrvalTable(db);
    // BEGIN IMMEDIATE (or the caller's write transaction) serialises the draw.
    Transaction tx(db);
    const std::vector<Row> drawn =
        db.rows(QStringLiteral("UPDATE %1 SET LASTVAL = LASTVAL + :K WHERE NAME = :N RETURNING LASTVAL")
                    .arg(qualified(owner, kCounters)),
                {{"K", n}, {"N", name}});
    if (drawn.empty()) throw DbError(QStringLiteral("sequence %1 does not exist").arg(seq));
    const qint64 last = drawn.front().i64(0);
    db.exec(QStringLiteral("INSERT INTO temp.TAMVEX_CURRVAL (SEQ, VAL) VALUES (:S, :V)"
                           " ON CONFLICT (SEQ) DO UPDATE SET VAL = excluded.VAL"),
            {{"S", seq}, {"V", last}});
    tx.commit();
    for (qint64 v = last - n + 1; v <= last; ++v) out.push_back(v);
    return out;
}

qint64 currval(Db& db, const QString& owner, const QString& name)
{
    const QString seq = qualified(owner, name);
    if (db.engine() == Engine::Postgres) {
        // Inside a caller's transaction a savepoint keeps a failed currval from
        // aborting that transaction.
        if (db.transactionDepth() == 0)
            return db.scalar(QStringLiteral("SELECT currval(:S)"), {{"S", pgName(owner, name)}}).toLongLong();
        Transaction sp(db);
        const qint64 v = db.scalar(QStringLiteral("SELECT currval(:S)"), {{"S", pgName(owner, name)}}).toLongLong();
        sp.commit();
        return v;
    }
    ensureCurrvalTable(db);
    const std::optional<Row> r = db.first(QStringLiteral("SELECT VAL FROM temp.TAMVEX_CURRVAL WHERE SEQ = :S"),
                                          {{"S", seq}});
    if (!r) notDefined(owner, name);
    return r->i64(0);
}

}  // namespace tamvex::sequences
