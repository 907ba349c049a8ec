// Loads a delimited text file into a table: the program's own bulk loader.
//
// The file is read by LineReader, as every text file of the program is: a line ends at LF,
// CR LF or a lone CR, a byte-order mark decides the encoding, and a line that holds a NUL
// byte or bytes its encoding cannot read is rejected. Each line is one record; its fields
// are split at the separator, an enclosed field (with the optional enclosure character,
// e.g. '"') may hold separators and writes the enclosure character doubled. Every field is
// checked in C++ against its column before anything is sent: a record with too few fields
// (unless trailing null columns are allowed), an enclosure that is not closed, a text that
// is not a number in a number column, a text that is no date in the date format, a text
// longer than its column or a number too large for it, or no value for a column that
// needs one is rejected: it is not loaded, it is counted, and it goes to the bad file with
// its reason. Fields after the last listed field are not loaded, unless the options
// refuse them. A record whose fields are all empty is discarded (unless constant columns
// give it values and empty lines are not skipped).
//
// The whole load runs in one transaction (a savepoint inside the caller's transaction):
// when the database refuses a row (a key that is already there, say) nothing of the load
// stays and DbError is thrown; the table, truncation included, is as it was. With
// `abortOnReject` a single rejected record undoes the load the same way: every record is
// still checked, so the report lists all the reasons, and the report says `aborted`.
//
// A temporary table (owner empty) is this connection's own: another connection loading a
// temporary table of the same name loads its own. `recordNumberColumn` gets each loaded
// record's line number in the file, so "the first line wins" can be decided on it.
//
// Values: empty text is NULL; numbers are loaded exactly as written (rounded to the
// column's scale, half away from zero); dates are read with an Oracle-style mask
// ("DD-MM-YYYY", "DD-MON-YYYY", "DD MON YYYY", "YYYYMMDD", ...). Each checked field goes
// to the database as its own text, changed only where the column needs it (a date in
// yyyy-mm-dd, a number rounded for SQLite or written out for an integer column).
//
// On PostgreSQL the rows go through COPY, on SQLite through one prepared INSERT.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

#include "platform/db/Db.h"
#include "platform/io/LineReader.h"

namespace tamvex {

// One field of the file, in file order.
struct LoadField {
    enum class Type {
        FromTable,  // as the column is declared: text, number or date
        Text,
        Number,
        Date,
    };
    QString column;  // the table column; empty: the field is read and not loaded
    Type type = Type::FromTable;
    QString dateFormat;  // for dates; default "DD-MON-RR"
    bool trim = false;   // blanks removed at both ends

    LoadField() = default;
    LoadField(const QString& c, Type t = Type::FromTable, const QString& format = {}, bool trimmed = false)
        : column(c), type(t), dateFormat(format), trim(trimmed)
    {
    }
};

struct BulkLoadOptions {
    QString owner;  // empty: `table` is a temporary table of this connection
    QString table;
    std::vector<LoadField> fields;
    Binds constants;            // columns that get the same value in every row
    char separator = ',';       // fields terminated by
    char enclosure = '\0';      // optionally enclosed by; '\0': no enclosure
    bool trailingNullCols = false;  // missing fields at the end of a record are empty
    // A record with fields after the last listed one is rejected: for a layout that ends in
    // a number, where "1,234.5" would otherwise lose its tail.
    bool moreFieldsRejected = false;
    int skip = 0;               // lines skipped at the start (headers)
    // Lines without a character are skipped (a line of blanks is read), and a record whose
    // fields are all empty is discarded even when constant columns would give it values.
    bool skipEmptyLines = false;
    FileText encoding = FileText::Utf8Else1252;  // of a file without a byte-order mark
    bool trimAll = false;       // every field trimmed
    bool truncate = false;      // the table emptied first (inside the load's transaction)
    QString recordNumberColumn;  // gets the record's line number in the file; empty: none
    bool abortOnReject = false;  // any rejected record: nothing is loaded (report.aborted)
    QString badFile;            // where rejected records go, with their reasons; empty: nowhere
    std::function<void(QByteArray& line)> lineFilter;  // changes each line before it is read
    std::function<void(qint64 linesRead)> progress;    // called now and then during the load
};

struct BulkLoadRejection {
    qint64 line = 0;  // line number in the file, from 1
    QString reason;
    QByteArray text;  // the line as read
};

struct BulkLoadReport {
    qint64 lines = 0;      // lines read, skipped ones included
    qint64 skipped = 0;
    qint64 loaded = 0;
    qint64 rejected = 0;
    qint64 discarded = 0;  // records whose fields were all empty
    bool aborted = false;  // abortOnReject and a record was rejected: nothing stays loaded
    std::vector<BulkLoadRejection> rejections;  // the first 1000
};

class BulkLoader {
public:
    // Checks the options against the table's columns; throws DbError.
    BulkLoader(Db& db, BulkLoadOptions options);
    ~BulkLoader();
    BulkLoader(const BulkLoader&) = delete;
    BulkLoader& operator=(const BulkLoader&) = delete;

    // Loads the file. Throws DbError when the file cannot be read or the database
    // refuses the load; the table is then as it was.
    BulkLoadReport load(const QString& path);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace tamvex
