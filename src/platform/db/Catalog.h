// Does a table, column or index exist for an owner: asked of the engine's dictionary on
// every call, nothing cached, nothing changed.
//
// Names are the upper-case names the program writes unquoted (OWNER.TABLE). A name is
// found when the object it names exists; a name written in lower or mixed case is never
// found (only tableOrViewExistsAnyCase folds it), and an empty name is never found.
// A temporary table that this connection created counts for every owner, the way a
// global temporary table lives in the owner's schema. An owner that the data source does
// not hold (SQLite: no attached file; PostgreSQL: no schema) answers false.
// Database errors are thrown as DbError.
#pragma once

#include <QString>
#include <vector>

namespace tamvex {
class Db;

// A column as the dictionary declares it. Lengths and precisions are 0 when the type
// carries none (NUMBER without precision, DATE).
struct CatalogColumn {
    enum class Kind { Text, Number, Date, Other };
    QString name;  // upper case
    Kind kind = Kind::Other;
    int length = 0;     // text
    int precision = 0;  // number
    int scale = 0;      // number
};

class Catalog {
public:
    explicit Catalog(Db& db) : db_(db) {}

    // A table (or this connection's temporary table); a view is not a table.
    bool tableExists(const QString& owner, const QString& table);
    // A column of a table or view of the owner (or of this connection's temporary table).
    bool columnExists(const QString& owner, const QString& table, const QString& column);
    // An index of the owner (or on this connection's temporary table).
    bool indexExists(const QString& owner, const QString& index);
    // A table or view of the name turned to upper case.
    bool tableOrViewExistsAnyCase(const QString& owner, const QString& name);
    // A table held by the separate database that `link` reaches: the attached file (SQLite)
    // or schema (PostgreSQL) of that name, which holds the far side's tables; `owner` is
    // the far side's owner and, like the table, must be written in upper case. Throws
    // DbError when the link is not a valid name or the data source has no such link.
    bool tableExistsAtLink(const QString& link, const QString& owner, const QString& table);
    // The columns of a table of the owner (or of this connection's temporary table), in
    // their order; empty when there is no such table.
    std::vector<CatalogColumn> columns(const QString& owner, const QString& table);

private:
    Db& db_;
};

}  // namespace tamvex
