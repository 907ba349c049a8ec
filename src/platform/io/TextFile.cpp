#include "platform/io/TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSysInfo>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__linux__)
#include <fcntl.h>
#endif

#include "platform/io/FileBatch.h"
#include "platform/io/NewFiles.h"
#include "platform/io/LineReader.h"

namespace tamvex {

namespace {

// Unicode of the bytes 0x80..0x9F; the unassigned five keep their own value.
constexpr std::array<char16_t, 32> kHigh1252 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

int byteOf1252(char16_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < 32; ++i)
        if (kHigh1252[size_t(i)] == u)
            return 0x80 + i;
    return -1;
}

QString describe(const QString& text, qsizetype at)
{
    char32_t code = text.at(at).unicode();
    if (text.at(at).isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate())
        code = QChar::surrogateToUcs4(text.at(at), text.at(at + 1));
    const qsizetype len = code > 0xFFFF ? 2 : 1;
    return QStringLiteral("\"%1\" (U+%2)")
        .arg(text.mid(at, len), QString::number(uint(code), 16).toUpper().rightJustified(4, QLatin1Char('0')));
}

constexpr qsizetype kNewline = -2;

// Encodes text into `out` (resized to fit); the position of the first character Windows-1252
// cannot hold, or -1 when every one was encoded. `stopAtNewline`: kNewline at the first LF
// instead of encoding it.
qsizetype encode1252(const QString& text, QByteArray& out, bool stopAtNewline = false)
{
    out.resize(text.size());
    char* p = out.data();
    const char16_t* s = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype n = text.size();
    qsizetype i = 0;
    // Blocks of printable ASCII, the usual text, are narrowed without a look-up.
#if defined(__SSE2__)
    const __m128i control = _mm_set1_epi8(0x1F);
    for (; i + 16 <= n; i += 16) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 8));
        // Saturated to bytes: 0x80..0x7FFF give 0x80..0xFF and 0x8000..0xFFFF give 0, so only
        // printable ASCII is above 0x1F as a signed byte.
        const __m128i narrow = _mm_packus_epi16(low, high);
        if (_mm_movemask_epi8(_mm_cmpgt_epi8(narrow, control)) != 0xFFFF) break;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), narrow);
    }
#else
    for (; i + 16 <= n; i += 16) {
        char16_t block[16];
        std::memcpy(block, s + i, sizeof block);  // p may alias s: a copy lets the loops run wide
        bool outside = false;
        for (const char16_t u : block)
            outside |= char16_t(u - 0x20) >= 0x60;  // below 0x20 or above 0x7F
        if (outside) break;
        char narrow[16];
        for (int k = 0; k < 16; ++k)
            narrow[k] = char(block[k]);
        std::memcpy(p + i, narrow, sizeof narrow);
    }
#endif
    for (; i < n; ++i) {
        const char16_t u = s[i];
        if (u == u'\n' && stopAtNewline) return kNewline;
        if (u < 0x80) {
            p[i] = char(u);
            continue;
        }
        const int b = byteOf1252(u);
        if (b < 0) return i;
        p[i] = char(b);
    }
    return -1;
}

// The UTF-16LE bytes of text, into `out` (resized to fit).
void utf16le(const QString& text, QByteArray& out)
{
    out.resize(text.size() * 2);
    if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        std::memcpy(out.data(), text.utf16(), size_t(out.size()));  // QString holds UTF-16 in the machine's order
        return;
    }
    char* p = out.data();
    for (QChar c : text) {
        *p++ = char(c.unicode() & 0xFF);
        *p++ = char(c.unicode() >> 8);
    }
}

QByteArray utf16le(const QString& text)
{
    QByteArray out;
    utf16le(text, out);
    return out;
}

}  // namespace

TextFileError::TextFileError(const QString& text)
    : std::runtime_error(text.toStdString()), text_(text)
{
}

QByteArray encodeWindows1252(const QString& text)
{
    QByteArray out;
    const qsizetype bad = encode1252(text, out);
    if (bad >= 0)
        throw TextFileError(QStringLiteral("The character %1 cannot be written in Windows-1252").arg(describe(text, bad)));
    return out;
}

bool Windows1252Lines::add(const QString& line)
{
    if (encode1252(line, line_, true) != -1 || line_.endsWith('\r')) return false;
    bytes_.append(line_);
    bytes_.append("\r\n", 2);
    return true;
}

QString decodeWindows1252(const QByteArray& bytes)
{
    QString out;
    out.resize(bytes.size());
    QChar* p = out.data();
    for (char ch : bytes) {
        const auto b = uchar(ch);
        *p++ = (b >= 0x80 && b < 0xA0) ? QChar(kHigh1252[b - 0x80]) : QChar(b);
    }
    return out;
}

QByteArray encodeText(const QString& text, Encoding encoding)
{
    switch (encoding) {
    case Encoding::Windows1252: return encodeWindows1252(text);
    case Encoding::Utf8: return text.toUtf8();
    case Encoding::Utf16LE: return utf16le(text);
    }
    return {};
}

QByteArray windows1252CrLf(const QString& path, const QString& text)
{
    QByteArray bytes;
    try {
        bytes = encodeWindows1252(text);
    } catch (const TextFileError&) {
        TextFile file(path, Encoding::Windows1252, LineEnd::CrLf);
        file.write(text);  // throws, naming the line and the character
        throw;
    }
    // The CRs put in place from the end, so that large text is not held twice.
    const qsizetype size = bytes.size();
    qsizetype added = 0;
    const char* from = bytes.constData();
    for (qsizetype i = 0; i < size; ++i)
        if (from[i] == '\n' && (i == 0 || from[i - 1] != '\r')) ++added;
    if (added == 0) return bytes;
    bytes.resize(size + added);
    char* b = bytes.data();
    for (qsizetype i = size - 1, to = size + added - 1; added > 0; --i) {
        b[to--] = b[i];
        if (b[i] == '\n' && (i == 0 || b[i - 1] != '\r')) {
            b[to--] = '\r';
            --added;
        }
    }
    return bytes;
}

// ---------------------------------------------------------------- TextFile

TextFile::TextFile(const QString& path, Encoding encoding, LineEnd lineEnd)
    : path_(path),
      encoding_(encoding),
      lineEnd_(encodeText(lineEnd == LineEnd::CrLf ? QStringLiteral("\r\n") : QStringLiteral("\n"), encoding)),
      file_(std::make_unique<QSaveFile>(path))
{
    // Unbuffered: the bytes are gathered here and handed over a large block at a time.
    if (!file_->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw TextFileError(QStringLiteral("Cannot create %1: %2").arg(path, file_->errorString()));
    privateWhenNew(*file_, path);
    if (encoding_ == Encoding::Utf16LE)
        buffer_.append("\xFF\xFE", 2);
}

TextFile::TextFile(const QString& path, FileBatch& batch, Encoding encoding, LineEnd lineEnd)
    : path_(path),
      encoding_(encoding),
      lineEnd_(encodeText(lineEnd == LineEnd::CrLf ? QStringLiteral("\r\n") : QStringLiteral("\n"), encoding)),
      batch_(&batch)
{
    if (encoding_ == Encoding::Utf16LE)
        pending_.append("\xFF\xFE", 2);
}

TextFile::~TextFile()
{
    if (!committed_ && file_)
        file_->cancelWriting();  // the temporary file goes with the QSaveFile
}

void TextFile::out(const QByteArray& bytes)
{
    if (batch_) {
        pending_.append(bytes);
        return;
    }
    buffer_.append(bytes);
    if (buffer_.size() >= kBlock)
        send();
}

// Hands the gathered bytes to the file. A large file's written part starts going to the
// disk every few blocks while the rest is made, so that commit() waits for its last part
// only; the sync at commit() is what makes it safe.
void TextFile::send()
{
    if (buffer_.isEmpty())
        return;
    if (file_->write(buffer_) < 0)
        throw TextFileError(QStringLiteral("Cannot write %1: %2").arg(path_, file_->errorString()));
    written_ += buffer_.size();
    buffer_.resize(0);  // keeps its room
#if defined(__linux__)
    if (written_ - sent_ >= kWriteBack && file_->handle() >= 0) {
        ::sync_file_range(file_->handle(), sent_, written_ - sent_, SYNC_FILE_RANGE_WRITE);
        sent_ = written_;
    }
#endif
}

void TextFile::put(const QString& text)
{
    if (encoding_ == Encoding::Windows1252) {
        QByteArray bytes;
        const qsizetype bad = encode1252(text, bytes);
        if (bad >= 0) {
            const int line = lines_ + 1 + int(text.left(bad).count(QLatin1Char('\n')));
            if (file_) file_->cancelWriting();
            pending_.clear();
            buffer_.clear();
            cancelled_ = true;
            throw TextFileError(QStringLiteral("%1, line %2: the character %3 cannot be written in Windows-1252")
                                    .arg(QFileInfo(path_).fileName())
                                    .arg(line)
                                    .arg(describe(text, bad)));
        }
        out(bytes);
        return;
    }
    out(encodeText(text, encoding_));
}

void TextFile::write(const QString& text)
{
    if (committed_)
        throw TextFileError(QStringLiteral("%1 is already complete").arg(path_));
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype nl = text.indexOf(QLatin1Char('\n'), start);
        if (nl < 0) {
            if (start < text.size())
                put(text.mid(start));
            break;
        }
        qsizetype end = nl;
        if (end > start && text.at(end - 1) == QLatin1Char('\r'))
            --end;
        put(text.mid(start, end - start));
        out(lineEnd_);
        ++lines_;
        start = nl + 1;
    }
}

void TextFile::writeLine(const QString& text)
{
    if (encoding_ == Encoding::Utf8 || (encoding_ == Encoding::Utf16LE && text.contains(QLatin1Char('\n')))) {
        write(text);
        write(QStringLiteral("\n"));
        return;
    }
    // One line: encoded into a buffer kept from line to line, with its line end.
    if (committed_)
        throw TextFileError(QStringLiteral("%1 is already complete").arg(path_));
    if (encoding_ == Encoding::Utf16LE) {
        utf16le(text, line_);
        line_.append(lineEnd_);
        out(line_);
        ++lines_;
        return;
    }
    const qsizetype bad = encode1252(text, line_, true);
    if (bad == kNewline) {
        write(text);
        write(QStringLiteral("\n"));
        return;
    }
    if (bad >= 0)
        put(text);  // names the line and the character, and throws
    line_.append(lineEnd_);
    out(line_);
    ++lines_;
}

void TextFile::writeLines(const QStringList& lines)
{
    for (const QString& line : lines)
        writeLine(line);
}

void TextFile::commit()
{
    if (committed_)
        return;
    if (batch_) {
        if (cancelled_) throw TextFileError(QStringLiteral("Cannot save %1: its text could not be written").arg(path_));
        batch_->add(path_, pending_);
        pending_.clear();
        committed_ = true;
        return;
    }
    send();
    if (!file_->commit())
        throw TextFileError(QStringLiteral("Cannot save %1: %2").arg(path_, file_->errorString()));
    committed_ = true;
}

// ---------------------------------------------------------------- TextReader

TextReader::TextReader(const QString& path, Encoding encoding)
    : reader_(std::make_unique<LineReader>(path, encoding == Encoding::Windows1252 ? FileText::Windows1252
                                                : encoding == Encoding::Utf8         ? FileText::Utf8
                                                                                     : FileText::Utf16LE))
{
}

TextReader::~TextReader() = default;

bool TextReader::readLine(QString& line)
{
    if (!reader_->next())
        return false;
    lineNumber_ = int(reader_->number());
    const QString fault = reader_->fault();
    if (!fault.isEmpty())
        throw TextFileError(QStringLiteral("%1, line %2: %3").arg(QFileInfo(reader_->path()).fileName()).arg(lineNumber_).arg(fault));
    line = reader_->text();
    return true;
}

QStringList TextReader::readAll(const QString& path, Encoding encoding)
{
    TextReader reader(path, encoding);
    QStringList lines;
    QString line;
    while (reader.readLine(line))
        lines << line;
    return lines;
}

}  // namespace tamvex
