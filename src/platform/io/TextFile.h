// Text files in the encoding and line ends a peer expects.
//
// TextFile writes to a temporary file in the target's folder and renames it over the
// target at commit(); a TextFile destroyed without commit() removes the temporary file,
// so a failed run never leaves a partial file (an existing target stays as it was).
// A TextFile of a FileBatch keeps its bytes until commit() hands them to the batch, which
// puts them in place with the batch's other files.
//
// Windows-1252 is strict: a character it cannot hold (such as U+20B9 "₹") throws
// TextFileError naming the character and the line, and nothing is written. A peer that
// reads Windows-1252 would otherwise receive a silently altered value.
//
// TextReader reads line by line through LineReader: a byte-order mark (UTF-8, UTF-16LE,
// UTF-16BE) overrides the encoding asked for; lines may end in LF, CRLF or a lone CR, and
// the line end is not part of the line. A line holding a NUL byte or bytes that are not
// text in its encoding is refused with TextFileError naming the line.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <stdexcept>
#include <utility>

class QSaveFile;

namespace tamvex {

enum class Encoding {
    Windows1252,  // exchange uploads unless a peer says otherwise
    Utf8,         // written without a byte-order mark
    Utf16LE,      // written with a byte-order mark (FF FE)
};

enum class LineEnd { CrLf, Lf };

class FileBatch;
class LineReader;

class TextFileError : public std::runtime_error {
public:
    explicit TextFileError(const QString& text);
    QString text() const { return text_; }

private:
    QString text_;
};

// Windows-1252 per the standard table (0x80 is "€"; the five unassigned bytes 0x81,
// 0x8D, 0x8F, 0x90, 0x9D map to the C1 controls of the same value, both ways).
// encode throws TextFileError at the first character outside the table.
QByteArray encodeWindows1252(const QString& text);
QString decodeWindows1252(const QByteArray& bytes);

// The bytes of text in an encoding (no byte-order mark); throws as above.
QByteArray encodeText(const QString& text, Encoding encoding);

// The bytes a TextFile of Windows-1252 with CR LF line ends at `path` writes of text (each
// "\n", or "\r\n", a CR LF), made in memory for a FileBatch; held once, however large. A
// character outside Windows-1252 throws TextFileError as TextFile::write does, naming the
// file, the line and the character.
QByteArray windows1252CrLf(const QString& path, const QString& text);

// The bytes of a TextFile of Windows-1252 with CR LF line ends, gathered line by line in
// memory (on any thread) for a FileBatch: add(line) appends what write(line + "\n") would.
// A line it cannot take as it stands (a character outside Windows-1252, a line end of its
// own, a CR at its end) makes add() false and leaves the bytes as they were: TextFile::write
// of the whole text then writes it, or names the character and its line.
class Windows1252Lines {
public:
    bool add(const QString& line);
    QByteArray take() { return std::move(bytes_); }

private:
    QByteArray bytes_, line_;
};

class TextFile {
public:
    // Opens the temporary file; throws TextFileError when it cannot be created.
    explicit TextFile(const QString& path, Encoding encoding = Encoding::Windows1252,
                      LineEnd lineEnd = LineEnd::CrLf);
    // A file of the batch: commit() adds it to the batch, whose commit() puts it in place.
    TextFile(const QString& path, FileBatch& batch, Encoding encoding = Encoding::Windows1252,
             LineEnd lineEnd = LineEnd::CrLf);
    ~TextFile();  // removes the temporary file unless committed
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    // Writes text; each "\n" (or "\r\n") in it becomes the file's line end.
    void write(const QString& text);
    // Writes text and a line end.
    void writeLine(const QString& text);
    void writeLines(const QStringList& lines);

    // Flushes and renames the temporary file over the target; throws on failure.
    void commit();

    QString path() const { return path_; }
    int linesWritten() const { return lines_; }

private:
    void put(const QString& text);
    void out(const QByteArray& bytes);
    void send();
    static constexpr qsizetype kBlock = 1 << 20;  // bytes gathered before they go to the file
    static constexpr qint64 kWriteBack = 4 << 20;  // bytes written before their write-back starts

    QString path_;
    Encoding encoding_;
    QByteArray lineEnd_;
    std::unique_ptr<QSaveFile> file_;  // null in a batch
    FileBatch* batch_ = nullptr;
    QByteArray pending_;  // a batch file's bytes
    QByteArray line_;     // the line being written
    bool cancelled_ = false;
    int lines_ = 0;
    bool committed_ = false;
    QByteArray buffer_;   // bytes not yet handed to the file
    qint64 written_ = 0;  // bytes handed to the file
    qint64 sent_ = 0;     // of those, the bytes whose write-back has started
};

class TextReader {
public:
    // Opens the file; throws TextFileError when it cannot be read.
    explicit TextReader(const QString& path, Encoding encoding = Encoding::Utf8);
    ~TextReader();
    TextReader(const TextReader&) = delete;
    TextReader& operator=(const TextReader&) = delete;

    // The next line without its line end; false at the end of the file.
    bool readLine(QString& line);
    int lineNumber() const { return lineNumber_; }  // lines read so far

    // Every line of a file.
    static QStringList readAll(const QString& path, Encoding encoding = Encoding::Utf8);

private:
    std::unique_ptr<LineReader> reader_;
    int lineNumber_ = 0;
};

}  // namespace tamvex
