// The program's own tables. Each table's layout and indexes are written once, as an
// OwnTable next to the subsystem that owns it; ensureTable makes sure the owner's table has
// that layout before anything reads or writes it, whichever screen runs first.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

#include "platform/db/Catalog.h"

namespace tamvex {

class Db;
class Session;

struct OwnIndex {
    const char* name;     // the owner's index name, e.g. "SUPERVISION_IX1"
    const char* columns;  // "WDATE, ORD"
    bool skipEmptyFirst = false;  // only the rows whose first column is set
    bool unique = false;
};

// A table defined at namespace scope enters the program's list of its own tables (ownTables()),
// which tamvex-admin creates and checks; one made later (a function's, a copy) does not.
struct OwnTable {
    OwnTable(const char* name, const char* layout, std::vector<OwnIndex> indexes = {}, const char* filledBy = "");
    OwnTable(const OwnTable& other);
    OwnTable& operator=(const OwnTable&) = default;
    ~OwnTable();

    const char* name;    // "SUPERVISION"
    const char* layout;  // every column in order, Oracle types: "WDATE DATE, DETAIL VARCHAR2(50)"
    std::vector<OwnIndex> indexes;
    const char* filledBy;  // the run that fills it, as the user knows it ("MG01/MG05/VANDU Imp")
};

// Option columns that the program adds to a back-office table (PARA, FOMARGIN), with the
// indexes its reads of them need.
// Listed like OwnTable (ownColumns()).
struct OwnColumns {
    OwnColumns(const char* table, const char* layout, std::vector<OwnIndex> indexes = {});
    OwnColumns(const OwnColumns& other);
    OwnColumns& operator=(const OwnColumns&) = default;
    ~OwnColumns();

    const char* table;
    const char* layout;  // "MGN_FIN VARCHAR2(1) DEFAULT 'N', PRO_CLIENT VARCHAR2(50)"
    std::vector<OwnIndex> indexes;
};

// The tables and option columns defined at namespace scope in the linked program, once per
// name (tables) or per table and layout (columns); empty names left out. The first call
// closes the lists, as freezeOwnTableRegistry() does at the start of main.
const std::vector<const OwnTable*>& ownTables();
const std::vector<const OwnColumns*>& ownColumns();
void freezeOwnTableRegistry();
// Two different layouts given under one table name: "PAYOUT_REPORT: two layouts ...".
QStringList ownTableConflicts();
bool isListed(const OwnTable& table);
bool isListed(const OwnColumns& columns);

// One column of a layout.
struct OwnColumn {
    QString name;
    QString type;  // as written, with its DEFAULT clause
    QString base;  // the type alone ("VARCHAR2(25)")
    CatalogColumn::Kind kind = CatalogColumn::Kind::Other;
    int length = 0;
    int precision = 0;
    int scale = 0;
};
std::vector<OwnColumn> layoutColumns(const char* layout);

// Creates the table in the owner's schema when it is missing; otherwise adds the columns an
// older layout lacks and widens text and number columns that are narrower than the layout
// (PostgreSQL; SQLite does not enforce widths and keeps its declared types). Then creates
// the missing indexes. Never drops, narrows or empties anything, and changes nothing when
// the table is complete. DbError on failure.
void ensureTable(Db& db, const QString& owner, const OwnTable& table);
// The Session forms first ask the data source's schema stamp (core/schema/SchemaStamp.h):
// on a data source tamvex-admin upgraded, a listed table or column set it stamped is left
// alone, and one it did not stamp is refused with the upgrade text; a data source never
// upgraded, and a table not listed, get the ensure above.
void ensureTable(Session& session, const OwnTable& table);
// The table must exist: adds the missing columns and widens narrower ones as ensureTable does,
// then creates the missing indexes.
void ensureColumns(Db& db, const QString& owner, const OwnColumns& columns);
void ensureColumns(Session& session, const OwnColumns& columns);

// What ensureTable / ensureColumns would change, found without changing anything.
struct OwnTableGaps {
    bool tableMissing = false;
    QStringList missingColumns;   // "ROW_ID NUMBER(15)"
    QStringList narrowerColumns;  // "CODE VARCHAR2(10), wants VARCHAR2(25)" (PostgreSQL)
    QStringList missingIndexes;   // "PAYOUT_REPORT_IX1 (WDATE, CLCODE)"
    bool none() const { return !tableMissing && missingColumns.isEmpty() && narrowerColumns.isEmpty() && missingIndexes.isEmpty(); }
};
OwnTableGaps ownTableGaps(Db& db, const QString& owner, const OwnTable& table);
OwnTableGaps ownColumnsGaps(Db& db, const QString& owner, const OwnColumns& columns);

// The session completes every table itself, whatever the data source's stamp (the upgrade's own session).
void bypassSchemaGate(Session& session);

// The width of a text column of the layout; 0 when the column is not text or not there.
int textWidth(const OwnTable& table, const QString& column);
// The first column whose value is longer than its width, checked before a save (SQLite
// stores what PostgreSQL refuses); nullopt when every value fits.
std::optional<QString> overWide(const OwnTable& table, const std::vector<std::pair<QString, QString>>& values);

// Makes sure the table exists and holds rows (for the date, when a date column is named).
// When it holds none, tells the user which run fills it in a "Validate" message and answers
// false; nothing is changed.
bool requireRows(Session& session, const OwnTable& table, const char* dateColumn = nullptr,
                 const QDate& date = {});

}  // namespace tamvex
