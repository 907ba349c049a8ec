// Inside an .xlsx file: the zip archive, its parts, and the small XML texts that the
// workbook classes read and write. Used by WorkbookReader and WorkbookTemplate only.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <map>
#include <vector>

class QFile;
struct zip;

namespace tamvex::xlsx {

// The entries of a zip archive, read-only.
class ZipReader {
public:
    explicit ZipReader(const QString& path);  // throws WorkbookError
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    bool has(const QString& name) const;
    QByteArray read(const QString& name) const;  // throws WorkbookError when absent

private:
    QString path_;
    struct zip* za_ = nullptr;
};

// Copies the archive `source` to `target`, with the entries of `replace` written anew
// (from memory, or from the files named in `replaceFromFiles`) and those of `remove`
// left out; the other entries are copied as they are. Writes a temporary file beside the
// target and renames it over the target at the end.
void writeCopy(const QString& source, const QString& target, const std::map<QString, QByteArray>& replace,
               const std::map<QString, QString>& replaceFromFiles, const QStringList& remove);

struct SheetRef {
    QString name;
    QString part;        // "xl/worksheets/sheet1.xml"
    bool worksheet = true;  // false for a chart sheet or dialog sheet
};

struct Package {
    QString workbookPart;  // "xl/workbook.xml"
    QString workbookRelsPart;
    QByteArray workbookXml;
    QByteArray workbookRels;
    std::vector<SheetRef> sheets;  // in the workbook's order
    QString sharedStringsPart;     // empty when none
    QString stylesPart;
    QString calcChainPart;
};

// Reads the workbook part and its relationships; throws WorkbookError.
Package readPackage(const ZipReader& zip);

// The texts of the shared string table, in order (rich text runs joined).
std::vector<QString> readSharedStrings(const QByteArray& xml);

// The cell formats of styles.xml: number format of each cellXfs entry.
struct Styles {
    std::vector<int> xfNumFmt;         // per cellXfs index
    std::map<int, QString> numFmts;    // custom format codes by id
    bool isDateStyle(int xf) const;
};
Styles readStyles(const QByteArray& xml);
bool isDateFormat(int numFmtId, const QString& code);

// Text for XML: & < > (and " in attributes) escaped; characters that XML cannot carry
// written as Excel's _xHHHH_ escape, and an "_x" that would read as one escaped too.
QString escapeText(QStringView text, bool attribute = false);
QString unescapeExcel(const QString& text);  // undoes the _xHHHH_ escapes

// "B12" -> row 12, column 2; false when it is not a cell name.
bool splitCellRef(QByteArrayView ref, int& row, int& column);
// A cell's <v> text as a number; false when it is none.
bool parseNumber(QByteArrayView text, double& value);

// A small, fast pull reader for worksheet parts (XML in UTF-8, as spreadsheet programs
// write them). Names are local names (a prefix is dropped); an empty element gives
// Start then End; comments and processing instructions are passed over. Damage stops
// the reading with an error: a tag cut off, an end tag that does not close the open
// element, a part that ends inside an element or holds none.
class XmlScanner {
public:
    enum Token { Start, End, Text, Eof };
    explicit XmlScanner(const QByteArray& data) : data_(data), p_(data.constData()), end_(p_ + data.size()) {}

    Token next();
    QByteArrayView name() const { return name_; }
    QByteArrayView attribute(const char* name) const;  // raw text of the attribute; empty when absent
    QString text() const { return decode(text_, cdata_); }  // the text of a Text token, entities decoded
    QByteArrayView rawText() const { return text_; }        // as it stands in the part
    static QString decode(QByteArrayView raw, bool cdata = false);
    bool hasError() const { return !error_.isEmpty(); }
    QString errorString() const { return error_; }

private:
    Token fail(const QString& what);
    struct Attr {
        QByteArrayView name, value;
    };
    QByteArray data_;
    const char* p_;
    const char* end_;
    QByteArrayView name_;
    QByteArrayView text_;
    bool cdata_ = false;
    bool pendingEnd_ = false;
    bool rooted_ = false;             // an element was seen
    std::vector<QByteArrayView> open_;  // names of the open elements, as written
    std::vector<Attr> attrs_;
    QString error_;
};

// A number as a cell's <v> text: the shortest text that reads back as the same double.
QByteArray numberText(double value);

// What a value becomes in a cell. An empty text, a null value and a number that is not
// finite leave the cell empty.
enum class Kind { Empty, Text, Number, Bool, Date };
Kind kindOf(const QVariant& value);
// Excel's serial number of a date or date-time value.
double dateNumber(const QVariant& value);

// Buffered UTF-8 output into a file.
class XmlOut {
public:
    explicit XmlOut(QFile& f) : f_(f) { buf_.reserve(1 << 20); }
    void add(QStringView s) { buf_ += s.toUtf8(); check(); }
    void add(const QByteArray& s) { buf_ += s; check(); }
    void add(const char* s) { buf_ += s; check(); }
    void addInt(qint64 n);
    void addCellRef(int row, int column);
    void flush();  // throws WorkbookError

private:
    void check()
    {
        if (buf_.size() > (1 << 20))
            flush();
    }
    QFile& f_;
    QByteArray buf_;
};

// One <c> element of a worksheet part for a value of kind `kind` (not Empty): text inline,
// numbers and dates as numberText, `style` the cell's xf (0: none), every element name
// after `prefix` ("" or "x:").
void appendCell(XmlOut& out, const QByteArray& prefix, int row, int column, const QVariant& value, Kind kind, int style);

// Writes a new archive from its parts (in memory, or in the files named) under a temporary
// name beside `target` and puts it in place (NewFiles.h); throws WorkbookError.
void writeNew(const QString& target, const std::map<QString, QByteArray>& parts,
              const std::map<QString, QString>& partsFromFiles);

}  // namespace tamvex::xlsx
