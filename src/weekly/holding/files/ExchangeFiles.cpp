#include "weekly/holding/files/ExchangeFiles.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/session/Session.h"
#include "platform/io/FileBatch.h"
#include "platform/io/TextFile.h"
#include "platform/io/SafeFileName.h"

namespace tamvex::holding {

namespace exchange_files {

const QString kNseHeader = QStringLiteral(
    "Member's Demat Account No.,Member Account Type,Unique Client Code (UCC),Client Name,Client PAN,ISIN Code,Scrip Name,"
    "Security Type,Pledged Balance (Qty.),Free Balance (Qty.),Total (Qty.)");
const QString kBseHeader = QStringLiteral(
    "Demat Account No.,Account Type,Unique Client Code,Client Name,PAN,ISIN Code,Scrip Name,Security Type,"
    "Pledged Balance (Qty.),Free Balance (Qty.),Total (Qty.),Action");

// Bytes of lines gathered for a file: printable ASCII is copied straight, the rest is
// encoded as TextFile would, line ends included.
class LineBytes {
public:
    qsizetype size() const { return size_; }
    void truncate(qsizetype size) { size_ = size; }
    // The bytes gathered; the room beyond them is kept for the next file.
    const QByteArray& bytes()
    {
        buffer_.resize(size_);
        return buffer_;
    }

    // Room for `size` more bytes, filled from the pointer returned; end() takes the end.
    char* begin(qsizetype size)
    {
        if (size_ + size > buffer_.size()) buffer_.resize(std::max(size_ + size, 2 * buffer_.size() + 4096));
        return buffer_.data() + size_;
    }
    void end(const char* p) { size_ = p - buffer_.constData(); }

    // A line as LineWriter writes it: the file lines it makes (more than one when the text
    // holds line breaks), 0 when a character cannot be written.
    int line(const QString& text)
    {
        QString t = text;
        if (t.endsWith(QLatin1Char('\r'))) t.chop(1);
        buffer_.resize(size_);
        const QStringList parts = t.split(QLatin1Char('\n'));
        try {
            for (qsizetype i = 0; i < parts.size(); ++i) {
                QString part = parts[i];
                if (i + 1 < parts.size() && part.endsWith(QLatin1Char('\r'))) part.chop(1);
                buffer_.append(encodeWindows1252(part)).append("\r\n", 2);
            }
        } catch (const TextFileError&) {
            size_ = buffer_.size();
            return 0;
        }
        size_ = buffer_.size();
        return int(parts.size());
    }

private:
    QByteArray buffer_;
    qsizetype size_ = 0;
};

// Copies text as bytes; false when it holds a character outside printable ASCII.
__attribute__((always_inline)) inline bool copyAscii(char*& p, const QString& text)
{
    const char16_t* s = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype n = text.size();
    qsizetype i = 0;
    char16_t outside = 0;
#if defined(__SSE2__)
    // Eight characters at a time: those above 0x7F or below 0x20 leave a unit past 0x5F
    // once 0x20 is taken off.
    const __m128i low = _mm_set1_epi16(0x20), top = _mm_set1_epi16(0x5F);
    __m128i over = _mm_setzero_si128();
    for (; i + 8 <= n; i += 8) {
        const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        over = _mm_or_si128(over, _mm_subs_epu16(_mm_sub_epi16(u, low), top));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p + i), _mm_packus_epi16(u, u));
    }
    outside = _mm_movemask_epi8(_mm_cmpeq_epi16(over, _mm_setzero_si128())) != 0xFFFF ? 1 : 0;
#endif
    for (; i < n; ++i) {
        const char16_t u = s[i];
        outside |= char16_t(u - 0x20) >= 0x60 ? 1 : 0;
        p[i] = char(u);
    }
    p += n;
    return outside == 0;
}

// Room a quantity's digits may need: whole ones are copied straight, others as text.
inline qsizetype quantityRoom(double q, QString& text)
{
    if (q == std::trunc(q) && std::fabs(q) < 1e9) return 24;
    text = quantityText(q);
    return text.size();
}

inline bool copyQuantity(char*& p, double q, const QString& text)
{
    if (q == std::trunc(q) && std::fabs(q) < 1e9) {
        p = std::to_chars(p, p + 24, static_cast<long long>(q)).ptr;
        return true;
    }
    return copyAscii(p, text);
}

class Writer final : public HoldingWriter {
public:
    Writer(Session& session, const HoldingContext& context) : session_(session), context_(context) {}

    void prepare(const QDate& from, const QDate& to) override
    {
        from_ = from;
        to_ = to;
    }

    // The day's three files are opened at its first line and written a piece at a time: the
    // NSE file's piece from the lines, the BSE and MSEI files' from its bytes.
    void beginDay(const QDate& day) override
    {
        day_ = day;
        files_.clear();
    }

    void writeLines(std::vector<HoldingLine>& lines) override
    {
        if (lines.empty()) return;
        if (files_.empty()) open();
        for (int kind = 0; kind < 3; ++kind) {
            // A character no file can hold: the error a text file gives, naming the line.
            if (!(kind == 0 ? gather(lines) : derive(lines, kind))) cannotWrite(lines);
            files_[size_t(kind)]->write(kind == 0 ? bytes_.bytes() : other_.bytes());
            lines_[kind] += qint64(lines.size()) + breaks_;
        }
    }

    void endDay() override
    {
        for (auto& f : files_) f->close();
        written_ += int(files_.size());
        files_.clear();
    }

    void dropDay() override { files_.clear(); }

    // The dates' files are put in place together, those of a failed date left out.
    void finish(bool) override { batch_.commit(); }

    QString mainFile() const override { return namesOn(from_).first(); }
    int filesWritten() const override { return written_; }

    QStringList files() const override
    {
        QStringList all;
        for (QDate day = from_; day.isValid() && day <= to_; day = day.addDays(1)) all << namesOn(day);
        return all;
    }

private:
    // A piece of the day's NSE file into bytes_, with each line's marks; false when a line
    // cannot be written.
    bool gather(const std::vector<HoldingLine>& lines)
    {
        LineBytes& f = bytes_;
        f.truncate(0);
        breaks_ = 0;
        marks_.resize(lines.size());
        QString pledge, free, total;
        for (size_t n = 0; n < lines.size(); ++n) {
            const HoldingLine& l = lines[n];
            const QString& code = nseCode(l);
            const QString& pan = l.itaxNo.isEmpty() ? none_ : l.itaxNo;
            const qsizetype room = quantityRoom(l.pledge, pledge) + quantityRoom(l.free, free) + quantityRoom(l.total, total);
            const qsizetype start = f.size();
            char* p = f.begin(16 + l.memberAcNo.size() + l.type.size() + code.size() + l.parName.size() + pan.size() + l.isin.size()
                              + l.shName.size() + l.secType.size() + room);
            char* const first = p;
            Mark& m = marks_[n];
            m.start = start;
            bool ascii = true;
            ascii &= copyAscii(p, l.memberAcNo);
            m.account = qint32(p - first);
            *p++ = ',';
            ascii &= copyAscii(p, l.type);
            *p++ = ',';
            m.code = qint32(p - first);
            ascii &= copyAscii(p, code);
            m.rest = qint32(p - first);
            *p++ = ',';
            ascii &= copyAscii(p, l.parName);
            *p++ = ',';
            ascii &= copyAscii(p, pan);
            *p++ = ',';
            ascii &= copyAscii(p, l.isin);
            *p++ = ',';
            char* name = p;
            ascii &= copyAscii(p, l.shName);
            p = std::remove(name, p, ',');
            *p++ = ',';
            ascii &= copyAscii(p, l.secType);
            *p++ = ',';
            ascii &= copyQuantity(p, l.pledge, pledge);
            *p++ = ',';
            ascii &= copyQuantity(p, l.free, free);
            *p++ = ',';
            ascii &= copyQuantity(p, l.total, total);
            *p++ = '\r';
            *p++ = '\n';
            m.size = qint32(p - first);
            f.end(p);
            m.ascii = ascii;
            if (ascii) continue;
            // Other characters than printable ASCII: the line again as a text, encoded as the
            // text files would.
            f.truncate(start);
            const int made = f.line(lineText(l, code, 0));
            if (made == 0) return false;
            breaks_ += made - 1;
        }
        return true;
    }

    // The piece of the day's BSE (1) or MSEI (2) file into other_ from the NSE file's bytes:
    // the MSEI line is the NSE line with its account in quotes, the BSE line has its own
    // client code and ends in ",A". False when a line cannot be written.
    bool derive(const std::vector<HoldingLine>& lines, int kind)
    {
        LineBytes& f = other_;
        f.truncate(0);
        breaks_ = 0;
        const char* const nse = bytes_.bytes().constData();
        for (size_t n = 0; n < lines.size(); ++n) {
            const HoldingLine& l = lines[n];
            const Mark& m = marks_[n];
            const qsizetype start = f.size();
            if (m.ascii) {
                const char* line = nse + m.start;
                if (kind == 2) {
                    char* p = f.begin(m.size + 2);
                    *p++ = '"';
                    std::memcpy(p, line, size_t(m.account));
                    p += m.account;
                    *p++ = '"';
                    std::memcpy(p, line + m.account, size_t(m.size - m.account));
                    f.end(p + (m.size - m.account));
                    continue;
                }
                const QString& code = bseCode(l);
                char* p = f.begin(m.code + code.size() + (m.size - m.rest) + 2);
                std::memcpy(p, line, size_t(m.code));
                p += m.code;
                if (copyAscii(p, code)) {
                    const qsizetype rest = m.size - m.rest - 2;  // without the line end
                    std::memcpy(p, line + m.rest, size_t(rest));
                    p += rest;
                    std::memcpy(p, ",A\r\n", 4);
                    f.end(p + 4);
                    continue;
                }
                f.truncate(start);
            }
            const int made = f.line(lineText(l, kind == 1 ? bseCode(l) : nseCode(l), kind));
            if (made == 0) return false;
            breaks_ += made - 1;
        }
        return true;
    }

    // The client's code in the NSE and MSEI files, and in the BSE file.
    const QString& nseCode(const HoldingLine& l) const { return l.shortNm == QLatin1String("OWN") ? context_.memberId : l.shortNm; }
    const QString& bseCode(const HoldingLine& l) const
    {
        return !context_.memberId.isEmpty() && l.shortNm == context_.memberId ? ownCode_ : l.shortNm;
    }

    // The line of one file as a text.
    QString lineText(const HoldingLine& l, const QString& code, int kind) const
    {
        const QChar c = QLatin1Char(',');
        const QString rest = restOf(l);
        if (kind == 1) return l.memberAcNo + c + l.type + c + code + rest + QLatin1String(",A");
        if (kind == 2) return QLatin1Char('"') + l.memberAcNo + QLatin1Char('"') + c + l.type + c + code + rest;
        return l.memberAcNo + c + l.type + c + code + rest;
    }

    QString restOf(const HoldingLine& l) const
    {
        const QChar c = QLatin1Char(',');
        QString rest;
        rest.append(c).append(l.parName).append(c).append(l.itaxNo.isEmpty() ? none_ : l.itaxNo);
        rest.append(c).append(l.isin).append(c);
        for (const QChar ch : l.shName)
            if (ch != c) rest.append(ch);
        rest.append(c).append(l.secType).append(c);
        appendQuantity(rest, l.pledge);
        rest.append(c);
        appendQuantity(rest, l.free);
        rest.append(c);
        appendQuantity(rest, l.total);
        return rest;
    }

    // The day's files, each begun with its header.
    void open()
    {
        const QString folder = session_.programFolder();
        const QStringList names = namesOn(day_);
        for (int kind = 0; kind < 3; ++kind) {
            files_.push_back(std::make_unique<BatchFile>(batch_, safeFilePath(folder, names[kind])));
            LineBytes header;
            header.line(kind == 1 ? kBseHeader : kNseHeader);
            files_.back()->write(header.bytes());
            lines_[kind] = 1;
        }
    }

    // Throws the error a text file gives for the piece's first line that cannot be written
    // (in the order the lines are written, each line in the NSE, BSE and MSEI files): the
    // file, its line and the character.
    [[noreturn]] void cannotWrite(const std::vector<HoldingLine>& lines)
    {
        const QStringList names = namesOn(day_);
        std::array<qint64, 3> at = lines_;
        for (const HoldingLine& l : lines)
            for (int kind = 0; kind < 3; ++kind) {
                QString text = lineText(l, kind == 1 ? bseCode(l) : nseCode(l), kind);
                if (text.endsWith(QLatin1Char('\r'))) text.chop(1);
                const QStringList parts = text.split(QLatin1Char('\n'));
                for (qsizetype i = 0; i < parts.size(); ++i) {
                    QString part = parts[i];
                    if (i + 1 < parts.size() && part.endsWith(QLatin1Char('\r'))) part.chop(1);
                    try {
                        encodeWindows1252(part);
                    } catch (const TextFileError& e) {
                        const QString why = e.text();  // "The character ... cannot be written ..."
                        throw TextFileError(QStringLiteral("%1, line %2: %3")
                                                .arg(names[kind])
                                                .arg(at[size_t(kind)] + 1 + i)
                                                .arg(why.left(1).toLower() + why.mid(1)));
                    }
                }
                at[size_t(kind)] += parts.size();
            }
        throw TextFileError(QStringLiteral("Cannot write %1").arg(names[0]));
    }

    // The NSE, BSE and MSEI files of a day.
    QStringList namesOn(const QDate& day) const
    {
        const QString date = compactDay(day);
        return {context_.memberId + QStringLiteral("_HS_") + date + QStringLiteral("_01.csv"),
                context_.bseMemberId + QStringLiteral("_HS_") + date + QStringLiteral(".csv"),
                QStringLiteral("MSEI_HS_") + date + QStringLiteral("_01.csv")};
    }

    Session& session_;
    HoldingContext context_;
    QDate from_, to_;
    const QString ownCode_ = QStringLiteral("OWN");
    const QString none_ = QStringLiteral("NNNNN1111N");
    FileBatch batch_;
    QDate day_;
    std::vector<std::unique_ptr<BatchFile>> files_;  // the day's NSE, BSE and MSEI files, once open
    int written_ = 0;  // files of the dates ended
    std::array<qint64, 3> lines_{};                   // the lines written into each
    int breaks_ = 0;  // line ends of the piece's texts beyond one a line
    // Where each line of the NSE piece lies in bytes_: its start, and from there the end of the
    // account, the start and end of the client code, the line's size with its end; whether
    // it was copied as printable ASCII.
    struct Mark {
        qsizetype start = 0;
        qint32 account = 0, code = 0, rest = 0, size = 0;
        bool ascii = false;
    };
    std::vector<Mark> marks_;
    LineBytes bytes_, other_;  // the NSE file's piece, and the piece made from it; their room kept
};

}  // namespace exchange_files

std::unique_ptr<HoldingWriter> makeExchangeFiles(Session& session, const HoldingContext& context)
{
    return std::make_unique<exchange_files::Writer>(session, context);
}

}  // namespace tamvex::holding
