// The hostile variants of a reader's good file that every file reader is tried with: line
// ends CR alone, CR LF and LF, byte-order marks, UTF-16, a NUL byte, bytes that are not
// UTF-8 after a UTF-8 mark, "1,234.5" in a number field, a number or a text field more than the layout,
// blank lines, a header alone and an empty file. Each reader either stores exactly the
// rows of its good file, or refuses naming the line and changes nothing; a reader that
// loads a list line by line (a bulk-loaded file) may instead reject the bad line, name it
// and store the others.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <string>

namespace tamvex::test {

// A field of line at+1 that is tried with values its layout cannot take: for a number NaN,
// inf, hex, "1.2.3", an exponent and 20 digits; for a key code a blank, one character too
// many and a quote never closed; for a date impossible days; for a text 10 MB of it and a
// quote never closed.
enum class ProbeKind { Number, Integer, KeyCode, Date, Text };
struct FieldProbe {
    int field = 0;       // from 1, in line at+1 cut at the separator
    QString caption;     // what the refusal calls it
    ProbeKind kind = ProbeKind::Number;
    int width = 0;       // KeyCode: the column's width
};

// A reader's good file, ASCII text.
struct ReaderFile {
    QString fileName = QStringLiteral("in.csv");  // some readers go by the name
    QStringList lines = {};
    bool header = false;          // the first line is a header: a file of it alone has no record
    QString separator = QStringLiteral(",");
    int at = 1;                   // bad lines go after this many lines (before any line the reader stops at)
    QString numberLine = {};      // the line at+1 with "1,234.5" in a number field; empty: no number field
    bool moreFieldsRefused = false;  // a field more than the layout is refused (fields past it are ignored otherwise)
    bool blankRefused = false;       // a blank line stops the import (its layout says so)
    bool emptyRefused = false;       // an empty file is refused at line 1 (it lacks its header)
    bool headerAloneEmpties = false; // a header alone is a list of nothing: the reader's rows are emptied
    QList<FieldProbe> probes = {};   // fields tried with values their layout cannot take
    // Refusals name the file (and a probed field its caption), and a file without a data
    // line says "<file> has no data lines".
    bool namesField = false;
};

// What a run of the reader did: whether it stored rows, and everything it said (messages,
// the error that stopped it, the lines it rejected).
struct ReaderRun {
    bool stored = false;
    QString said;
};

struct HostileReader {
    std::string name;
    ReaderFile file;
    bool rejectsLines = false;  // a bad line is rejected, named, and the others are stored
    std::function<void()> reset;        // removes what the reader writes
    std::function<QStringList()> rows;  // what the reader has written, in a fixed order
    std::function<ReaderRun(const QString& path)> run;
};

// Runs the reader on its good file and on every hostile variant, in `folder`, with
// GoogleTest expectations.
void checkHostileFiles(const HostileReader& reader, const QString& folder);

}  // namespace tamvex::test
