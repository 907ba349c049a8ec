// What every file import of the clearing import screens shares: the file check, the lines
// of a Windows-1252 text file with progress every thousand lines, errors that name the
// line, and one transaction per import that is committed only when the file gave rows.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace tamvex {

class Session;
class LineReader;

namespace kit {

// The messages of the imports.
QString fileMissingText();   // "File Name is  Missing or Invalid!"
QString importedText();      // "File imported Successfully"
QString dateMissingText();   // "Date is Missing!"
// The "Validate" message of a file that gave no row: nothing was changed.
QString nothingImportedText(const QString& fileType);

// An import stopped by its file: the text names the line.
class ImportError : public std::runtime_error {
public:
    explicit ImportError(const QString& text, bool namesLine = false);
    QString text() const { return text_; }
    bool namesLine() const { return namesLine_; }

private:
    QString text_;
    bool namesLine_;
};

// How an import ended (the screen moves the focus by it).
enum class ImportStatus {
    Imported,         // rows replaced, "File imported Successfully" shown
    FileMissing,      // no such file: nothing read, nothing changed
    NothingImported,  // the file gave no row: nothing changed, said so
    Refused,          // an input check said why: nothing changed
};

// Where the progress of an import goes besides the Ui: the Records box of the screen.
using RecordsShown = std::function<void(qint64 records)>;

// What a reader takes from its screen.
struct ImportRequest {
    QString dateText;  // the Date box, dd-mm-yyyy
    QString fileName;  // the File Name box
    RecordsShown records = {};
};

// True when the path names a readable file; otherwise shows "File Name is  Missing or
// Invalid!" (title "Validate") and answers false.
bool checkImportFile(Session& session, const QString& path);

// The lines of an import file, read by LineReader: Windows-1252 unless a byte-order mark
// says otherwise, lines ending in LF, CRLF or a lone CR. A line holding a NUL byte or bytes
// its encoding cannot read stops the import naming the line. A "record" is a line handed
// to the reader (after a dropped first line; empty lines only when they are kept); the
// Ui's progress and the records callback are updated every thousand records and at the end.
class ImportLines {
public:
    struct Options {
        bool dropFirst = false;  // the first line is read and discarded, whatever it holds
        bool skipEmpty = true;   // lines of no characters are passed over and not counted
        RecordsShown records;
    };
    ImportLines(Session& session, const QString& path, Options options);
    ~ImportLines();
    ImportLines(const ImportLines&) = delete;
    ImportLines& operator=(const ImportLines&) = delete;

    // Calls `read` with each record until it answers false or the file ends. An error
    // thrown meanwhile (by the reader or the database) becomes an ImportError that names
    // the line. Returns the records read.
    qint64 forEach(const std::function<bool(const QString& line)>& read);

    qint64 lineNumber() const { return lineNumber_; }
    // Throws an ImportError about the current line.
    [[noreturn]] void fail(const QString& reason) const;

private:
    void shown();
    Session& session_;
    QString path_;
    Options options_;
    std::unique_ptr<LineReader> reader_;
    qint64 size_ = 0;
    qint64 lineNumber_ = 0;
    qint64 records_ = 0;
};

// The fields of a line cut at every separator, no quoting (views into the line).
void splitFields(QStringView line, QChar separator, std::vector<QStringView>& fields);
// Field n (from 1) or throws "field n is missing (the line has k fields)".
QStringView field(const std::vector<QStringView>& fields, int n);
// The fields needed are there, or throws as field() does.
void needFields(const std::vector<QStringView>& fields, int count);
// No field after the layout's last: for a layout that ends in a number, where "1,234.5"
// would otherwise give "1" and a field more. Throws "the line has k fields where ...".
void noMoreFields(const std::vector<QStringView>& fields, int count);

// An amount as a file prints it, blanks trimmed: empty gives no value; a plain decimal
// number with an optional sign is read; anything else throws "... is not a number".
std::optional<double> parseAmount(QStringView text);

// A text column's width check before a save: throws "COLUMN ... is longer than n characters".
void checkWidth(const QString& column, const QString& value, int width);

// The date box of an import screen as a date: a Refusal naming the box when it is empty
// ("Date is Missing!") or holds no dd-mm-yyyy date.
QDate importDate(Session& session, const QString& dateText, const QString& caption = QStringLiteral("Date"));

// Runs one import inside one transaction: `body` returns the rows it wrote. With rows the
// transaction is committed and "File imported Successfully" shown; without, it is rolled
// back and nothingImportedText(fileType) shown. An error rolls everything back and reaches
// the caller. `doneText` replaces the success text where a screen words it otherwise.
ImportStatus runImport(Session& session, const QString& fileType, const std::function<qint64()>& body,
                       const QString& doneText = importedText());

}  // namespace kit
}  // namespace tamvex
