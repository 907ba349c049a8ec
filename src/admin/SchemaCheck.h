// tamvex-admin check: what the data source lacks of what the program relies on.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "admin/LoginGrant.h"
#include "core/schema/BackOfficeIndexes.h"
#include "core/schema/OwnTable.h"
#include "core/schema/SchemaStamp.h"

class QTextStream;

namespace tamvex {

class Db;
struct AdminSource;

// A column of the program's own that numbers the rows of a table from a sequence.
struct OwnKey {
    const char* table;
    const char* column;
    const char* sequence;
};
extern const OwnKey kOwnKeys[2];

// The program's tables whose layout is built when first used (not in ownTables()).
std::vector<const OwnTable*> builtOwnTables();
// ownTables() and builtOwnTables().
std::vector<const OwnTable*> everyOwnTable();

// Statistics older than this many days are reported (PostgreSQL).
constexpr int kStatisticsDays = 7;

struct SchemaFindings {
    QString engine;  // "PostgreSQL 16.4" / "SQLite 3.45.1"
    bool postgres = false;
    QString orafce;  // its version; empty when missing
    bool functions = false;  // the program's SQL functions (schema TAMVEX_SQL) are there
    bool ownerExists = false;

    struct TableGap {
        QString name;
        QString filledBy;
        bool optionColumns = false;  // columns the program adds to a back-office table
        OwnTableGaps gaps;
    };
    int tablesChecked = 0;
    std::vector<TableGap> tables;

    struct IndexGap {
        BackOfficeIndex index;
        qint64 rows = 0;  // -1: not readable by this login
        bool invalid = false;  // left by an interrupted build
    };
    int indexesChecked = 0;
    std::vector<IndexGap> indexes;
    std::vector<BackOfficeIndex> indexesWithoutTable;  // their table is not in this data source
    std::vector<BackOfficeIndex> indexesOnForeignTables;  // their table is another server's (postgres_fdw)

    struct KeyGap {
        OwnKey key;
        qint64 rows = 0;  // -1: not readable by this login
    };
    std::vector<KeyGap> keys;
    QStringList sequences;  // the program's sequences that are missing

    WorkingRoleGaps role;  // PostgreSQL: what tamvex_user lacks
    bool ownsSchema = false;    // the login owns the owner's schema (or is a member of its role)
    bool mayHandOutRole = true;  // PostgreSQL: grant can give tamvex_user to logins

    struct StaleStatistics {
        QString table;  // SCHEMA.TABLE
        QString analyzed;  // yyyy-MM-dd, empty: never
        qint64 rows = 0;
    };
    std::vector<StaleStatistics> statistics;

    SchemaStamp stamp;
    bool stampUnreadable = false;  // the login may not read TAMVEX_SCHEMA
    QString programStamp;
    QStringList conflicts;

    bool stampCurrent() const { return stamp.upgraded && stamp.layout == programStamp; }
    // What upgrade would make: tables, columns and indexes of the program, back-office
    // indexes, row keys, sequences, the stamp and (PostgreSQL) the functions and the rights of
    // tamvex_user.
    int missing() const;
};

SchemaFindings surveySchema(Db& db, const QString& owner);

// Prints the findings; 0 when nothing is missing, 1 otherwise.
int checkSchema(Db& db, const AdminSource& src, QTextStream& out);

// "1,234,567"
QString countText(qint64 n);

// PostgreSQL: the login owns the schema (or is a member of its owner's role); true on SQLite.
bool ownsSchema(Db& db, const QString& owner);

// PostgreSQL: a table of another server reached through postgres_fdw; the program neither
// indexes it nor adds its columns here.
bool foreignTable(Db& db, const QString& schema, const QString& table);

}  // namespace tamvex
