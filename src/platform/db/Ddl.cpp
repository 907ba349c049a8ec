#include "platform/db/Ddl.h"

#include <algorithm>

#include "platform/db/Catalog.h"
#include "platform/db/Dialect.h"
#include "platform/db/KeyLock.h"
#include "platform/db/Names.h"

namespace tamvex::ddl {

namespace {

// Where this connection's temporary tables live, written before the bare name.
QString tempSchema(const Db& db)
{
    return db.engine() == Engine::Sqlite ? QStringLiteral("temp.") : QStringLiteral("pg_temp.");
}

// After a failed statement: may the connection still ask? A failure inside a
// PostgreSQL transaction has aborted that transaction.
bool recheckable(const Db& db) { return db.engine() == Engine::Sqlite || db.transactionDepth() == 0; }

}  // namespace

void createTable(Db& db, const QString& owner, const QString& table, const QString& columns)
{
    db.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(qualified(owner, table), dialect::ddl(db.engine(), columns)));
}

bool ensureTable(Db& db, const QString& owner, const QString& table, const QString& columns)
{
    Catalog catalog(db);
    if (catalog.tableExists(owner, table)) return false;
    // Another workstation may create it between the check and here: IF NOT EXISTS skips
    // it then, and PostgreSQL's rare race inside CREATE is success when the table is there.
    try {
        db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)")
                    .arg(qualified(owner, table), dialect::ddl(db.engine(), columns)));
    } catch (const DbError&) {
        if (!recheckable(db) || !catalog.tableExists(owner, table)) throw;
    }
    return true;
}

void addColumn(Db& db, const QString& owner, const QString& table, const QString& column, const QString& type)
{
    db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                .arg(qualified(owner, table), Ident(column), dialect::ddl(db.engine(), type)));
}

bool ensureColumn(Db& db, const QString& owner, const QString& table, const QString& column,
                  const QString& type)
{
    Catalog catalog(db);
    if (catalog.columnExists(owner, table, column)) return false;
    // Another workstation may add it between the check and here: PostgreSQL skips it
    // then; SQLite fails, and the column being there now is success.
    if (db.engine() == Engine::Postgres) {
        db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN IF NOT EXISTS %2 %3")
                    .arg(qualified(owner, table), Ident(column), dialect::ddl(db.engine(), type)));
        return true;
    }
    try {
        addColumn(db, owner, table, column, type);
    } catch (const DbError&) {
        if (!recheckable(db) || !catalog.columnExists(owner, table, column)) throw;
    }
    return true;
}

bool mayChange(Db& db, const QString& owner, const QString& table)
{
    if (db.engine() != Engine::Postgres) return true;
    const Binds names{{QStringLiteral("O"), Ident(owner)}, {QStringLiteral("T"), Ident(table)}};
    const QVariant owned = db.scalar(QStringLiteral("SELECT pg_catalog.pg_has_role(c.relowner, 'USAGE')"
                                                    " FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n"
                                                    " ON n.oid = c.relnamespace"
                                                    " WHERE n.nspname = lower(:O) AND c.relname = lower(:T)"),
                                     names);
    if (!owned.isNull()) return owned.toBool();
    return db.scalar(QStringLiteral("SELECT pg_catalog.has_schema_privilege(n.oid, 'CREATE') FROM pg_catalog.pg_namespace n"
                                    " WHERE n.nspname = lower(:O)"),
                     {names[0]})
        .toBool();
}

void widenColumn(Db& db, const QString& owner, const QString& table, const QString& column, const QString& type)
{
    const QString name = qualified(owner, table);
    Ident(column);
    if (db.engine() == Engine::Postgres) {
        // The cast is spelt out: text turns into a number only so.
        const QString to = dialect::ddl(db.engine(), type);
        db.exec(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3 USING %2::%3").arg(name, column, to));
        return;
    }
    if (!Catalog(db).columnExists(owner, table, column))
        throw DbError(QStringLiteral("no such column: %1.%2").arg(name, column));
}

void truncate(Db& db, const QString& owner, const QString& table)
{
    const QString name = qualified(owner, table);
    Transaction tx(db);
    lockTableKey(db, name, {});  // the whole table's key, as every replace of its rows takes it
    db.exec(db.engine() == Engine::Postgres ? QStringLiteral("TRUNCATE TABLE ") + name
                                            : QStringLiteral("DELETE FROM ") + name);
    tx.commit();
}

void createTableAs(Db& db, const QString& owner, const QString& table, const QString& select, const Binds& binds)
{
    db.exec(QStringLiteral("CREATE TABLE %1 AS %2").arg(qualified(owner, table), select), binds);
}

void dropTable(Db& db, const QString& owner, const QString& table)
{
    db.exec(QStringLiteral("DROP TABLE IF EXISTS ") + qualified(owner, table));
}

void createIndex(Db& db, const QString& owner, const QString& index, const QString& table,
                 const QStringList& columns, bool skipEmptyFirst)
{
    createIndex(db, owner, index, table, columns, skipEmptyFirst, false);
}

void createIndex(Db& db, const QString& owner, const QString& index, const QString& table,
                 const QStringList& columns, bool skipEmptyFirst, bool unique)
{
    if (columns.isEmpty()) throw DbError(QStringLiteral("An index needs at least one column"));
    QStringList cols;
    for (const QString& c : columns) cols << Ident(c);
    const QString where = skipEmptyFirst ? QStringLiteral(" WHERE %1 IS NOT NULL").arg(cols.front()) : QString();
    const QString kind = unique ? QStringLiteral("UNIQUE ") : QString();
    // SQLite names the index's schema on the index, PostgreSQL on the table.
    const QString sql = db.engine() == Engine::Sqlite
                            ? QStringLiteral("CREATE %5INDEX IF NOT EXISTS %1 ON %2 (%3)%4")
                                  .arg(qualified(owner, index), Ident(table), cols.join(QStringLiteral(", ")), where, kind)
                            : QStringLiteral("CREATE %5INDEX IF NOT EXISTS %1 ON %2 (%3)%4")
                                  .arg(Ident(index), qualified(owner, table), cols.join(QStringLiteral(", ")), where, kind);
    // Two workstations may build it at once: IF NOT EXISTS does not cover PostgreSQL's race
    // inside CREATE, which is success when the index is there.
    try {
        db.exec(sql);
    } catch (const DbError&) {
        if (!recheckable(db) || !Catalog(db).indexExists(owner, index)) throw;
    }
}

bool indexInvalid(Db& db, const QString& owner, const QString& index)
{
    if (db.engine() != Engine::Postgres) return false;
    return db.first("SELECT 1 FROM pg_catalog.pg_index i JOIN pg_catalog.pg_class c ON c.oid = i.indexrelid"
                    " JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace"
                    " WHERE n.nspname = lower(:O) AND c.relname = lower(:I) AND NOT i.indisvalid",
                    {{"O", Ident(owner)}, {"I", Ident(index)}})
        .has_value();
}

void createIndexConcurrently(Db& db, const QString& owner, const QString& index, const QString& table,
                             const QStringList& columns, bool unique, bool skipEmptyFirst)
{
    if (db.engine() != Engine::Postgres) {
        if (!unique) {
            createIndex(db, owner, index, table, columns, skipEmptyFirst);
            return;
        }
        QStringList cols;
        for (const QString& c : columns) cols << Ident(c);
        db.exec(QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS %1 ON %2 (%3)%4")
                    .arg(qualified(owner, index), Ident(table), cols.join(QStringLiteral(", ")),
                         skipEmptyFirst ? QStringLiteral(" WHERE %1 IS NOT NULL").arg(cols.front()) : QString()));
        return;
    }
    if (columns.isEmpty()) throw DbError(QStringLiteral("An index needs at least one column"));
    if (db.transactionDepth() > 0) throw DbError(QStringLiteral("An index is built concurrently outside a transaction"));
    QStringList cols;
    for (const QString& c : columns) cols << Ident(c);
    const QString name = qualified(owner, index);
    if (indexInvalid(db, owner, index)) db.exec(QStringLiteral("DROP INDEX CONCURRENTLY IF EXISTS ") + name);
    const QString sql = QStringLiteral("CREATE %1INDEX CONCURRENTLY IF NOT EXISTS %2 ON %3 (%4)%5")
                            .arg(unique ? QStringLiteral("UNIQUE ") : QString(), Ident(index), qualified(owner, table),
                                 cols.join(QStringLiteral(", ")),
                                 skipEmptyFirst ? QStringLiteral(" WHERE %1 IS NOT NULL").arg(cols.front()) : QString());
    try {
        db.exec(sql);
    } catch (const DbError&) {
        // A failed build leaves its invalid index behind.
        if (indexInvalid(db, owner, index)) db.exec(QStringLiteral("DROP INDEX CONCURRENTLY IF EXISTS ") + name);
        throw;
    }
}

void createTempTable(Db& db, const QString& table, const QString& columns)
{
    db.exec(QStringLiteral("CREATE TEMP TABLE %1 (%2)").arg(Ident(table), dialect::ddl(db.engine(), columns)));
}

void createTempTableAs(Db& db, const QString& table, const QString& select, const Binds& binds)
{
    db.exec(QStringLiteral("CREATE TEMP TABLE %1 AS %2").arg(Ident(table), select), binds);
}

void truncateTemp(Db& db, const QString& table)
{
    const QString name = tempSchema(db) + Ident(table);
    db.exec(db.engine() == Engine::Postgres ? QStringLiteral("TRUNCATE TABLE ") + name
                                            : QStringLiteral("DELETE FROM ") + name);
}

void dropTempTable(Db& db, const QString& table)
{
    db.exec(QStringLiteral("DROP TABLE IF EXISTS ") + tempSchema(db) + Ident(table));
}

void createTempIndex(Db& db, const QString& index, const QString& table, const QStringList& columns)
{
    if (columns.isEmpty()) throw DbError(QStringLiteral("An index needs at least one column"));
    QStringList cols;
    for (const QString& c : columns) cols << Ident(c);
    // SQLite names the temporary schema on the index; PostgreSQL puts it next to its table.
    db.exec(QStringLiteral("CREATE INDEX %1%2 ON %3 (%4)")
                .arg(db.engine() == Engine::Sqlite ? QStringLiteral("temp.") : QString(), Ident(index), Ident(table),
                     cols.join(QStringLiteral(", "))));
}

void analyze(Db& db, const QString& owner, const QString& table)
{
    const QString name = owner.isEmpty() ? tempSchema(db) + Ident(table) : qualified(owner, table);
    if (db.engine() == Engine::Postgres) db.exec(QStringLiteral("ANALYZE ") + name);
}

void workMemory(Db& db, int megabytes)
{
    if (db.transactionDepth() == 0) throw DbError(QStringLiteral("Work memory is set inside a transaction"));
    if (db.engine() != Engine::Postgres) return;
    db.exec(QStringLiteral("SET LOCAL work_mem = '%1MB'").arg(std::max(1, megabytes)));
}

}  // namespace tamvex::ddl
