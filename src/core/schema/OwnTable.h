// The program's own tables. Each table's layout and indexes are written once, as an
// OwnTable next to the subsystem that owns it; ensureTable makes sure the owner's table has
// that layout before anything reads or writes it, whichever screen runs first.
#pragma once

#include <QDate>
#include <QString>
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
};

struct OwnTable {
    const char* name;    // "SUPERVISION"
    const char* layout;  // every column in order, Oracle types: "WDATE DATE, DETAIL VARCHAR2(50)"
    std::vector<OwnIndex> indexes = {};
    const char* filledBy = "";  // the run that fills it, as the user knows it ("MG01/MG05/VANDU Imp")
};

// Option columns that the program adds to a back-office table (PARA, FOMARGIN), with the
// indexes its reads of them need.
struct OwnColumns {
    const char* table;
    const char* layout;  // "MGN_FIN VARCHAR2(1) DEFAULT 'N', PRO_CLIENT VARCHAR2(50)"
    std::vector<OwnIndex> indexes = {};
};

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
void ensureTable(Session& session, const OwnTable& table);
// The table must exist: adds the missing columns and widens narrower ones as ensureTable does,
// then creates the missing indexes.
void ensureColumns(Db& db, const QString& owner, const OwnColumns& columns);
void ensureColumns(Session& session, const OwnColumns& columns);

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
