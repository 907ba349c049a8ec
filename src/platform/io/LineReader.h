// The one way the program reads a text file line by line: the imports, TextReader and the
// bulk loader all read through it, so a file reads the same everywhere and on both engines.
//
// - A line ends at LF, at CR LF or at a lone CR; the end is not part of the line, and the
//   last line needs none.
// - A byte-order mark (UTF-8, UTF-16LE, UTF-16BE) decides the encoding, and so does text
//   of one-byte characters written as UTF-16 without a mark (every other byte zero);
//   otherwise the file type's encoding does. UTF-16 is turned into UTF-8 as it is read.
// - A line that holds a NUL byte, or bytes that its encoding cannot read, is faulty:
//   fault() says why, and the caller refuses the line by its number.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <memory>

class QFile;

namespace tamvex {

// How a file without a byte-order mark is read.
enum class FileText {
    Windows1252,   // exchange and bank files: every byte is a character
    Utf8,          // a line that is not UTF-8 is faulty
    Utf8Else1252,  // a line that is not UTF-8 is read as Windows-1252
    Utf16LE,
};

class LineReader {
public:
    // Opens the file; throws TextFileError when it cannot be read.
    LineReader(const QString& path, FileText text);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // Moves to the next line; false at the end of the file. Throws TextFileError when the
    // file cannot be read.
    bool next();

    qint64 number() const { return number_; }  // the current line's number, from 1
    // The current line's bytes without its end (UTF-8 or Windows-1252, see isUtf8()),
    // valid until next().
    QByteArrayView bytes() const { return {line_, lineSize_}; }
    bool isEmpty() const { return lineSize_ == 0; }
    bool isAscii() const { return !high_; }  // no byte above 0x7F
    // Why the current line cannot be read ("the line holds a NUL byte", ...); empty when it can.
    QString fault() const;
    bool isUtf8() const;  // the current line's bytes are UTF-8 (else Windows-1252)
    QString text() const;  // the current line as text (a faulty line's text is not to be used)
    // The current line as UTF-8: its own bytes, or their conversion kept in `scratch`.
    QByteArrayView utf8(QByteArray& scratch) const;

    qint64 position() const;  // bytes of the file read so far, for progress
    QString path() const { return path_; }

private:
    enum class Mode { Windows1252, Utf8, Utf8Else1252 };
    struct Seek {
        qsizetype at = -1;   // the next such byte at or after the line's start; -1: not known
        qsizetype from = 0;  // searched without a hit up to here
    };
    qsizetype seek(char c, Seek& s);
    void refill();
    void take(qsizetype end, qsizetype next);

    QString path_;
    std::unique_ptr<QFile> file_;
    Mode mode_ = Mode::Windows1252;
    bool utf16_ = false, bigEndian_ = false;
    int oddByte_ = -1;        // UTF-16: a byte waiting for its pair
    char16_t highHalf_ = 0;   // UTF-16: a high surrogate waiting for its low one
    QByteArray buf_, raw_;
    qsizetype begin_ = 0, end_ = 0;  // unread bytes of buf_
    Seek lf_, cr_;
    bool eof_ = false;
    qint64 fileRead_ = 0;
    const char* line_ = nullptr;
    qsizetype lineSize_ = 0;
    bool nul_ = false, high_ = false;  // the line holds a NUL byte, a byte above 0x7F
    qint64 number_ = 0;
};

}  // namespace tamvex
