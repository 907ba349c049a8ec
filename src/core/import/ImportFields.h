// The fields of an outside file read by its layout: amounts and quantities to the precision
// and scale of their column, integers, dates in the layout's formats, codes and free texts
// to their column's width. A field that does not read is refused here, in C++, before the
// database sees it, so that both engines answer alike; the refusal names the file, the line
// (or sheet and cell), the field's caption and the value.
//
//   kit::FieldLine f(place, kit::csvFields(line));
//   const QString client = f.code(1, kit::codeField("Client Code", 10).key());
//   const double margin = f.amount(4, kit::amountField("Margin", 14, 2));
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>
#include <stdexcept>

#include "core/screen/Refusal.h"

namespace tamvex {
struct OwnTable;
}

namespace tamvex::kit {

// Where a field stands: the file's name, and its line, or its sheet and cell.
struct FieldPlace {
    QString file;
    qint64 line = 0;
    QString sheet = {};
    QString cell = {};  // "B3"; with a sheet, the place is a workbook cell

    static FieldPlace ofLine(const QString& path, qint64 line);
    static FieldPlace ofCell(const QString& path, const QString& sheet, int row, int column);
    QString text() const;  // "in.csv, line 12" or "in.xlsx, sheet Margin, cell D7"
};

// A refused field, a line or a file: the text names the place, the field and the value.
class FieldRefusal : public Refusal {
public:
    FieldRefusal(const FieldPlace& place, const QString& caption, const QString& reason);
    FieldRefusal(const FieldPlace& place, const QString& reason);  // of the whole line
    FieldPlace place() const { return place_; }

private:
    FieldPlace place_;
};

enum class FieldKind { Number, Integer, Date, Code, Text };

// One field of a layout.
struct FieldSpec {
    QString caption;
    FieldKind kind = FieldKind::Text;
    int precision = 15;  // Number: digits in all (at most 15 before the point); Integer: digits
    int scale = 0;       // Number: decimals kept, 0 to 10 (more are rounded half away from zero)
    int width = 0;       // Code, Text: characters; 0 for no limit
    bool upper = false;       // Code: read upper-cased
    bool required = false;    // a blank field is refused
    bool thousands = false;   // the layout writes "1,234.50": commas between groups are stripped
    bool exponent = false;    // the layout writes "1.5E+3"
    bool positive = false;    // Number, Integer: zero and below are refused
    QStringList formats = {}; // Date: the layout's forms, QDate::fromString's syntax

    FieldSpec key() const;             // required (a code that is the row's key)
    FieldSpec needed() const;          // required
    FieldSpec upperCased() const;
    FieldSpec withThousands() const;
    FieldSpec withExponent() const;
    FieldSpec abovePositive() const;   // positive
};

FieldSpec amountField(const QString& caption, int precision = 14, int scale = 2);
FieldSpec quantityField(const QString& caption, int precision = 15, int scale = 3);
FieldSpec integerField(const QString& caption, int digits = 9);
FieldSpec dateField(const QString& caption, const QStringList& formats);
FieldSpec codeField(const QString& caption, int width);
FieldSpec textField(const QString& caption, int width);
// The field of a column of the program's own table: its width, or its precision and scale
// (a NUMBER without them reads 12 digits before the point and keeps 6 decimals); DATE columns read dd-mm-yyyy.
FieldSpec columnField(const OwnTable& table, const QString& column, const QString& caption);

// The value cut to 40 characters, as refusals quote it.
QString quotedValue(QStringView value);

// One field's text read by its field rule; blanks around it are trimmed. Throws FieldRefusal.
std::optional<double> readNumber(const FieldPlace& place, const FieldSpec& rule, QStringView text);
std::optional<qint64> readInteger(const FieldPlace& place, const FieldSpec& rule, QStringView text);
QDate readDate(const FieldPlace& place, const FieldSpec& rule, QStringView text);  // null when blank
QString readText(const FieldPlace& place, const FieldSpec& rule, QStringView text);  // Code and Text

// A CSV line's fields as RFC 4180 reads them: a field in double quotes may hold the
// separator and writes a quote as two; text after a closing quote, or a quote left open,
// is refused. Without a quote the line is cut at each separator.
QStringList csvFields(const FieldPlace& place, QStringView line, QChar separator = QLatin1Char(','));
// The line cut at every separator, no quoting (for layouts that have none).
QStringList plainFields(QStringView line, QChar separator);
// A field of such a layout that opens a quote and never closes it ("abc): the half of a quoted
// text cut at a separator, refused naming the field as csvFields refuses it; "abc" passes.
void refuseOpenQuote(const FieldPlace& place, const QString& caption, QStringView text);

// The fields of one line, read by number (from 1) and field rule.
class FieldLine {
public:
    // Fields cut without quoting keep their quotes as they stand: a field read that opens a
    // quote and never closes it ("abc) is refused, as csvFields refuses it; "abc" is read.
    enum class Quotes { Read, AsTheyStand };
    FieldLine(FieldPlace place, QStringList fields, Quotes quotes = Quotes::Read);
    // The line cut at every separator (plainFields), its quotes as they stand.
    FieldLine(FieldPlace place, QStringView line, QChar separator);

    const FieldPlace& place() const { return place_; }
    int count() const { return int(fields_.size()); }
    // The line has at least `count` fields, or exactly that many; otherwise refused naming
    // how many it has (a line of another layout, or a number written "1,234.5").
    void needAtLeast(int count) const;
    void needExactly(int count) const;
    // The layout's `count` fields; fields past them are ignored. On a longer line every number
    // field read afterwards is looked at for a number written "1,234.50", which moves the
    // fields after it: refuseSplitNumber(n, rule, count).
    void needLayout(int count) const;
    // Refuses the line when field n and the one after it read as "1" and "234.50" (1 to 999,
    // then three digits): a number written with a thousands comma in a layout that takes
    // fields after it. With
    // `layoutFields`, only a line longer than that is looked at; a field rule that takes
    // thousands separators is never refused.
    void refuseSplitNumber(int n, const FieldSpec& rule, int layoutFields = 0) const;

    QString raw(int n) const;  // the field as it stands; refused when the line lacks it
    std::optional<double> number(int n, const FieldSpec& rule) const;
    double amount(int n, const FieldSpec& rule) const;  // blank reads 0 unless required
    std::optional<qint64> integer(int n, const FieldSpec& rule) const;
    QDate date(int n, const FieldSpec& rule) const;
    QString text(int n, const FieldSpec& rule) const;
    QString code(int n, const FieldSpec& rule) const { return text(n, rule); }
    // A Code or Text field untrimmed, for layouts that store it as it stands; refused as text() refuses.
    QString asItStands(int n, const FieldSpec& rule) const;

    [[noreturn]] void refuse(const QString& reason) const;

private:
    QStringView at(int n, const FieldSpec& rule) const;
    QStringView numberAt(int n, const FieldSpec& rule) const;
    FieldPlace place_;
    QStringList fields_;
    bool plain_ = false;            // cut at every separator, no quoting
    mutable int layoutFields_ = 0;  // set by needLayout
};

// A database error met while the line at `place` was stored, in the user's words: "<place>:
// the database could not store this line; nothing of this file was stored". The database's
// own text goes to the program's log, never to a message box. A lost connection is no
// fault of the line: its DbError is thrown on as it stands, for the error routine to show.
QString storeFailedText(const FieldPlace& place, const std::exception& error);
QString storeFailedReason(const std::exception& error);  // the same without the place

// The one text of a file that gave no data line: "<file> has no data lines: nothing was
// imported".
QString noDataLinesText(const QString& path);

}  // namespace tamvex::kit
