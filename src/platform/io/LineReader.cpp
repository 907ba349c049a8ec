#include "platform/io/LineReader.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>

#include "platform/io/TextFile.h"

namespace tamvex {

namespace {

constexpr qsizetype kChunk = 1 << 20;

// One pass over a line, eight bytes at a time: a NUL byte? a byte above 0x7F?
void scanLine(const char* p, qsizetype n, bool& nul, bool& high)
{
    constexpr quint64 kOnes = 0x0101010101010101ULL, kHighs = 0x8080808080808080ULL;
    quint64 any = 0, zero = 0;
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 w;
        memcpy(&w, p + i, 8);
        any |= w;
        zero |= (w - kOnes) & ~w & kHighs;
    }
    for (; i < n; ++i) {
        const auto c = static_cast<unsigned char>(p[i]);
        any |= c;
        zero |= c == 0;
    }
    nul = zero != 0;
    high = (any & kHighs) != 0;
}

// Where the first byte that is not part of UTF-8 text stands; -1 when all are.
qsizetype badUtf8At(const char* p, qsizetype n)
{
    const auto* s = reinterpret_cast<const unsigned char*>(p);
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra;
        char32_t min;
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            min = 0x10000;
        } else {
            return i;
        }
        char32_t u = c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= n || (s[i + k] & 0xC0) != 0x80)
                return i;
            u = (u << 6) | (s[i + k] & 0x3F);
        }
        if (u < min || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF))
            return i;
        i += extra + 1;
    }
    return -1;
}

void appendUtf8(QByteArray& out, char32_t u)
{
    if (u < 0x80) {
        out += char(u);
    } else if (u < 0x800) {
        out += char(0xC0 | (u >> 6));
        out += char(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        out += char(0xE0 | (u >> 12));
        out += char(0x80 | ((u >> 6) & 0x3F));
        out += char(0x80 | (u & 0x3F));
    } else {
        out += char(0xF0 | (u >> 18));
        out += char(0x80 | ((u >> 12) & 0x3F));
        out += char(0x80 | ((u >> 6) & 0x3F));
        out += char(0x80 | (u & 0x3F));
    }
}

// A half of a surrogate pair without its other half: a byte that no UTF-8 text holds, so
// that its line is faulty.
constexpr char kUnpaired = char(0xFF);

}  // namespace

LineReader::LineReader(const QString& path, FileText text) : path_(path), file_(std::make_unique<QFile>(path))
{
    if (!file_->open(QIODevice::ReadOnly))
        throw TextFileError(QStringLiteral("Cannot read %1: %2").arg(path, file_->errorString()));
    const QByteArray head = file_->peek(4);
    auto zeroAt = [&](int i) { return head.size() > i && head[i] == 0; };
    const bool marked16 = head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF");
    if (head.startsWith("\xEF\xBB\xBF")) {
        file_->skip(3);
        mode_ = Mode::Utf8;
    } else if (marked16) {
        file_->skip(2);
        utf16_ = true;
        bigEndian_ = head[0] == '\xFE';
    } else if (head.size() == 4 && !zeroAt(0) && zeroAt(1) && !zeroAt(2) && zeroAt(3)) {
        utf16_ = true;  // "C\0O\0": UTF-16LE without its mark
    } else if (head.size() == 4 && zeroAt(0) && !zeroAt(1) && zeroAt(2) && !zeroAt(3)) {
        utf16_ = bigEndian_ = true;
    } else {
        switch (text) {
        case FileText::Windows1252: mode_ = Mode::Windows1252; break;
        case FileText::Utf8: mode_ = Mode::Utf8; break;
        case FileText::Utf8Else1252: mode_ = Mode::Utf8Else1252; break;
        case FileText::Utf16LE: utf16_ = true; break;
        }
    }
    if (utf16_)
        mode_ = Mode::Utf8;  // as turned into UTF-8
    fileRead_ = file_->pos();
    buf_.resize(kChunk);
}

LineReader::~LineReader() = default;

qint64 LineReader::position() const
{
    const qint64 unread = end_ - begin_;
    return std::max<qint64>(0, fileRead_ - (utf16_ ? unread * 2 : unread));
}

qsizetype LineReader::seek(char c, Seek& s)
{
    if (s.at >= begin_)
        return s.at;
    const qsizetype from = std::max(s.from, begin_);
    const void* hit = from < end_ ? memchr(buf_.constData() + from, c, size_t(end_ - from)) : nullptr;
    if (hit) {
        s.at = static_cast<const char*>(hit) - buf_.constData();
        return s.at;
    }
    s.at = -1;
    s.from = end_;
    return -1;
}

void LineReader::refill()
{
    if (begin_ > 0) {
        memmove(buf_.data(), buf_.constData() + begin_, size_t(end_ - begin_));
        for (Seek* s : {&lf_, &cr_}) {
            s->at = s->at >= begin_ ? s->at - begin_ : -1;
            s->from = std::max<qsizetype>(0, s->from - begin_);
        }
        end_ -= begin_;
        begin_ = 0;
    }
    if (!utf16_) {
        if (buf_.size() < end_ + kChunk)
            buf_.resize(std::max(buf_.size() * 2, end_ + kChunk));
        const qint64 got = file_->read(buf_.data() + end_, kChunk);
        if (got < 0)
            throw TextFileError(QStringLiteral("Cannot read %1: %2").arg(path_, file_->errorString()));
        fileRead_ += got;
        end_ += got;
        eof_ = got == 0;
        return;
    }
    raw_.resize(kChunk);
    const qint64 got = file_->read(raw_.data(), kChunk);
    if (got < 0)
        throw TextFileError(QStringLiteral("Cannot read %1: %2").arg(path_, file_->errorString()));
    fileRead_ += got;
    eof_ = got == 0;
    // Each unit becomes up to three bytes (a pair of units four): room for it all.
    QByteArray out;
    out.reserve(got / 2 * 3 + 8);
    auto unit = [&](char16_t u) {
        if (highHalf_) {
            if (u >= 0xDC00 && u <= 0xDFFF) {
                appendUtf8(out, QChar::surrogateToUcs4(highHalf_, u));
                highHalf_ = 0;
                return;
            }
            out += kUnpaired;
            highHalf_ = 0;
        }
        if (u >= 0xD800 && u <= 0xDBFF)
            highHalf_ = u;
        else if (u >= 0xDC00 && u <= 0xDFFF)
            out += kUnpaired;
        else
            appendUtf8(out, u);
    };
    const auto* p = reinterpret_cast<const unsigned char*>(raw_.constData());
    for (qint64 i = 0; i < got; ++i) {
        if (oddByte_ < 0) {
            oddByte_ = p[i];
            continue;
        }
        const unsigned first = unsigned(oddByte_), second = p[i];
        oddByte_ = -1;
        unit(char16_t(bigEndian_ ? (first << 8 | second) : (second << 8 | first)));
    }
    if (eof_ && (oddByte_ >= 0 || highHalf_)) {
        out += kUnpaired;
        oddByte_ = -1;
        highHalf_ = 0;
    }
    if (buf_.size() < end_ + out.size())
        buf_.resize(std::max(buf_.size() * 2, end_ + out.size()));
    memcpy(buf_.data() + end_, out.constData(), size_t(out.size()));
    end_ += out.size();
}

void LineReader::take(qsizetype end, qsizetype next)
{
    line_ = buf_.constData() + begin_;
    lineSize_ = end - begin_;
    begin_ = next;
    ++number_;
    scanLine(line_, lineSize_, nul_, high_);
}

bool LineReader::next()
{
    for (;;) {
        const qsizetype lf = seek('\n', lf_);
        const qsizetype cr = seek('\r', cr_);
        const qsizetype stop = lf < 0 ? cr : cr < 0 ? lf : std::min(lf, cr);
        if (stop >= 0) {
            if (stop == cr) {
                if (stop + 1 == end_ && !eof_) {  // a CR LF may be cut here: read on
                    refill();
                    continue;
                }
                take(stop, stop + 1 < end_ && buf_[stop + 1] == '\n' ? stop + 2 : stop + 1);
            } else {
                take(stop, stop + 1);
            }
            return true;
        }
        if (eof_) {
            if (begin_ >= end_) {
                line_ = nullptr;
                lineSize_ = 0;
                return false;
            }
            take(end_, end_);
            return true;
        }
        refill();
    }
}

bool LineReader::isUtf8() const
{
    switch (mode_) {
    case Mode::Utf8: return true;
    case Mode::Windows1252: return !high_;
    case Mode::Utf8Else1252: return !high_ || badUtf8At(line_, lineSize_) < 0;
    }
    return true;
}

QString LineReader::fault() const
{
    if (nul_)
        return QStringLiteral("the line holds a NUL byte");
    if (mode_ == Mode::Utf8 && high_) {
        const qsizetype bad = badUtf8At(line_, lineSize_);
        if (bad >= 0)
            return QStringLiteral("byte %1 of the line (0x%2) is not UTF-8 text")
                .arg(bad + 1)
                .arg(uint(static_cast<unsigned char>(line_[bad])), 2, 16, QLatin1Char('0'));
    }
    return {};
}

QString LineReader::text() const
{
    const QByteArray bytes = QByteArray::fromRawData(line_, lineSize_);
    return isUtf8() ? QString::fromUtf8(bytes) : decodeWindows1252(bytes);
}

QByteArrayView LineReader::utf8(QByteArray& scratch) const
{
    if (isUtf8())
        return bytes();
    scratch = decodeWindows1252(QByteArray::fromRawData(line_, lineSize_)).toUtf8();
    return scratch;
}

}  // namespace tamvex
