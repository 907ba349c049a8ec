// SQLite: the pragma table functions list the tables, views, columns and indexes of every
// attached file (an owner) and of the connection's `temp` schema; names there keep the
// case they were created with and resolve case-insensitively, so they compare NOCASE.
// PostgreSQL: pg_class / pg_namespace / pg_attribute; unquoted names are stored in lower
// case, so a name matches the stored lower-case name (a quoted mixed-case name never
// matches). This connection's temporary schema is pg_my_temp_schema().
#include "platform/db/Catalog.h"

#include "platform/db/Db.h"
#include "platform/db/Names.h"

namespace tamvex {

namespace {

// A name as the dictionary can hold it: not empty and written in upper case.
bool upperName(const QString& name) { return !name.isEmpty() && name == name.toUpper(); }

// SQLite: the owner's file is attached (one another connection made since this one
// opened is attached now).
bool sqliteOwner(Db& db, const QString& owner) { return db.engine() != Engine::Sqlite || db.hasOwner(owner); }

bool hasRow(Db& db, const QString& sql, const Binds& binds) { return db.first(sql, binds).has_value(); }

// SQLite: the tables and views of the owner's file and of the temp schema.
const char* kSqliteObjects =
    "SELECT 1 FROM pragma_table_list t"
    " WHERE (t.schema = :O COLLATE NOCASE OR t.schema = 'temp')"
    " AND t.name = :T COLLATE NOCASE AND t.name NOT LIKE 'sqlite\\_%' ESCAPE '\\'";

// PostgreSQL: relations of the owner's schema or of this connection's temp schema.
// The owner's schema must exist, as on SQLite its file must be attached.
const char* kPgObjects =
    "SELECT 1 FROM pg_catalog.pg_namespace o JOIN pg_catalog.pg_class c"
    " ON c.relnamespace IN (o.oid, pg_catalog.pg_my_temp_schema())"
    " WHERE o.nspname = lower(:O) AND c.relname = lower(:T)";

// "VARCHAR(10)", "character varying(10)", "NUMERIC(14,2)", "numeric", "date", "TEXT".
CatalogColumn declaredColumn(const QString& name, const QString& declared)
{
    CatalogColumn c;
    c.name = name.toUpper();
    const QString type = declared.trimmed().toLower();
    const qsizetype open = type.indexOf(QLatin1Char('('));
    const QString base = (open < 0 ? type : type.left(open)).trimmed();
    QStringList args;
    if (open >= 0) args = type.mid(open + 1, type.indexOf(QLatin1Char(')')) - open - 1).split(QLatin1Char(','));
    const auto arg = [&](int i) { return i < args.size() ? args[i].trimmed().toInt() : 0; };
    if (base.contains(QLatin1String("char")) || base == QLatin1String("text")) {
        c.kind = CatalogColumn::Kind::Text;
        c.length = arg(0);
    } else if (base == QLatin1String("numeric") || base == QLatin1String("decimal") ||
               base == QLatin1String("number")) {
        c.kind = CatalogColumn::Kind::Number;
        c.precision = arg(0);
        c.scale = arg(1);
    } else if (base == QLatin1String("date")) {
        c.kind = CatalogColumn::Kind::Date;
    }
    return c;
}

}  // namespace

std::vector<CatalogColumn> Catalog::columns(const QString& owner, const QString& table)
{
    std::vector<CatalogColumn> out;
    if (!upperName(owner) || !upperName(table) || !sqliteOwner(db_, owner)) return out;
    const Binds b{{"O", owner}, {"T", table}};
    const QString sql =
        db_.engine() == Engine::Sqlite
            ? QStringLiteral("SELECT c.name, c.type FROM pragma_table_list t JOIN pragma_table_info(t.name, t.schema) c"
                             " WHERE (t.schema = :O COLLATE NOCASE OR t.schema = 'temp')"
                             " AND t.name = :T COLLATE NOCASE AND t.type = 'table' ORDER BY c.cid")
            : QStringLiteral("SELECT a.attname, pg_catalog.format_type(a.atttypid, a.atttypmod)"
                             " FROM pg_catalog.pg_namespace o JOIN pg_catalog.pg_class c"
                             " ON c.relnamespace IN (o.oid, pg_catalog.pg_my_temp_schema())"
                             " JOIN pg_catalog.pg_attribute a ON a.attrelid = c.oid"
                             " WHERE o.nspname = lower(:O) AND c.relname = lower(:T)"
                             " AND c.relkind IN ('r', 'p', 'f') AND a.attnum > 0 AND NOT a.attisdropped"
                             " ORDER BY a.attnum");
    for (const Row& r : db_.rows(sql, b)) out.push_back(declaredColumn(r.text(0), r.text(1)));
    return out;
}

bool Catalog::tableExists(const QString& owner, const QString& table)
{
    if (!upperName(owner) || !upperName(table) || !sqliteOwner(db_, owner)) return false;
    const Binds b{{"O", owner}, {"T", table}};
    if (db_.engine() == Engine::Sqlite)
        return hasRow(db_, QString::fromLatin1(kSqliteObjects) + " AND t.type = 'table'", b);
    return hasRow(db_, QString::fromLatin1(kPgObjects) + " AND c.relkind IN ('r', 'p', 'f')", b);
}

bool Catalog::tableOrViewExistsAnyCase(const QString& owner, const QString& name)
{
    const QString upper = name.toUpper();
    if (!upperName(owner) || upper.isEmpty() || !sqliteOwner(db_, owner)) return false;
    const Binds b{{"O", owner}, {"T", upper}};
    if (db_.engine() == Engine::Sqlite)
        return hasRow(db_, QString::fromLatin1(kSqliteObjects) + " AND t.type IN ('table', 'view')", b);
    return hasRow(db_, QString::fromLatin1(kPgObjects) + " AND c.relkind IN ('r', 'p', 'f', 'v', 'm')", b);
}

bool Catalog::columnExists(const QString& owner, const QString& table, const QString& column)
{
    if (!upperName(owner) || !upperName(table) || !upperName(column) || !sqliteOwner(db_, owner)) return false;
    const Binds b{{"O", owner}, {"T", table}, {"C", column}};
    if (db_.engine() == Engine::Sqlite)
        return hasRow(db_,
                      "SELECT 1 FROM pragma_table_list t JOIN pragma_table_info(t.name, t.schema) c"
                      " WHERE (t.schema = :O COLLATE NOCASE OR t.schema = 'temp')"
                      " AND t.name = :T COLLATE NOCASE AND t.type IN ('table', 'view')"
                      " AND c.name = :C COLLATE NOCASE",
                      b);
    return hasRow(db_,
                  "SELECT 1 FROM pg_catalog.pg_namespace o JOIN pg_catalog.pg_class c"
                  " ON c.relnamespace IN (o.oid, pg_catalog.pg_my_temp_schema())"
                  " JOIN pg_catalog.pg_attribute a ON a.attrelid = c.oid"
                  " WHERE o.nspname = lower(:O) AND c.relname = lower(:T)"
                  " AND c.relkind IN ('r', 'p', 'f', 'v', 'm')"
                  " AND a.attname = lower(:C) AND a.attnum > 0 AND NOT a.attisdropped",
                  b);
}

bool Catalog::indexExists(const QString& owner, const QString& index)
{
    if (!upperName(owner) || !upperName(index) || !sqliteOwner(db_, owner)) return false;
    const Binds b{{"O", owner}, {"I", index}};
    if (db_.engine() == Engine::Sqlite)
        return hasRow(db_,
                      "SELECT 1 FROM pragma_table_list t JOIN pragma_index_list(t.name, t.schema) i"
                      " WHERE (t.schema = :O COLLATE NOCASE OR t.schema = 'temp')"
                      " AND t.type = 'table' AND i.name = :I COLLATE NOCASE",
                      b);
    return hasRow(db_,
                  "SELECT 1 FROM pg_catalog.pg_namespace o JOIN pg_catalog.pg_class c"
                  " ON c.relnamespace IN (o.oid, pg_catalog.pg_my_temp_schema())"
                  " WHERE o.nspname = lower(:O) AND c.relname = lower(:I) AND c.relkind IN ('i', 'I')",
                  b);
}

bool Catalog::tableExistsAtLink(const QString& link, const QString& owner, const QString& table)
{
    Ident(link);
    const Binds b{{"L", link}, {"T", table}};
    if (db_.engine() == Engine::Sqlite) {
        if (!db_.hasOwner(link)) throw DbError(QStringLiteral("No database link %1").arg(link));
        return upperName(owner) && upperName(table) &&
               hasRow(db_,
                      "SELECT 1 FROM pragma_table_list t WHERE t.schema = :L COLLATE NOCASE"
                      " AND t.name = :T COLLATE NOCASE AND t.type = 'table'",
                      b);
    }
    // One row when the link exists; its second column says whether the table is there.
    const std::optional<Row> r = db_.first("SELECT n.nspname, c.relname FROM pg_catalog.pg_namespace n"
                      " LEFT JOIN pg_catalog.pg_class c ON c.relnamespace = n.oid"
                      " AND c.relname = lower(:T) AND c.relkind IN ('r', 'p', 'f')"
                      " WHERE n.nspname = lower(:L)",
                      b);
    if (!r) throw DbError(QStringLiteral("No database link %1").arg(link));
    return upperName(owner) && upperName(table) && !r->isNull(1);
}

}  // namespace tamvex
