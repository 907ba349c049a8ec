#include "weekly/holding/ExchangeFiles.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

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
    QByteArray bytes;

    // Room for `size` more bytes, filled from the pointer returned; end() takes the end.
    char* begin(qsizetype size)
    {
        start_ = bytes.size();
        bytes.resize(start_ + size);
        return bytes.data() + start_;
    }
    void end(const char* p) { bytes.resize(p - bytes.constData()); }

    // A line as LineWriter writes it; false when a character cannot be written.
    bool line(const QString& text)
    {
        QString t = text;
        if (t.endsWith(QLatin1Char('\r'))) t.chop(1);
        try {
            const QStringList parts = t.split(QLatin1Char('\n'));
            for (qsizetype i = 0; i < parts.size(); ++i) {
                QString part = parts[i];
                if (i + 1 < parts.size() && part.endsWith(QLatin1Char('\r'))) part.chop(1);
                bytes.append(encodeWindows1252(part)).append("\r\n", 2);
            }
        } catch (const TextFileError&) {
            return false;
        }
        return true;
    }

private:
    qsizetype start_ = 0;
};

// Copies text as bytes; false when it holds a character outside printable ASCII.
inline bool copyAscii(char*& p, const QString& text)
{
    const char16_t* s = reinterpret_cast<const char16_t*>(text.constData());
    char16_t outside = 0;
    for (qsizetype i = 0, n = text.size(); i < n; ++i) {
        const char16_t u = s[i];
        outside |= char16_t(u - 0x20) >= 0x60 ? 1 : 0;
        p[i] = char(u);
    }
    p += text.size();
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

    void writeDay(const QDate& day, std::vector<HoldingLine>& lines) override
    {
        if (lines.empty()) return;
        const QString folder = session_.programFolder();
        const QStringList names = namesOn(day);
        // One file at a time: only its bytes are held.
        for (int kind = 0; kind < 3; ++kind) {
            if (!gather(lines, kind)) {
                // A character no file can hold: written through the text files, which name
                // the line that cannot be written.
                writeLines(folder, names, lines);
                return;
            }
            batch_.add(safeFilePath(folder, names[kind]), bytes_.bytes);
        }
    }

    // The dates' files are put in place together, those of a failed date left out.
    void finish(bool) override { batch_.commit(); }

    QString mainFile() const override { return namesOn(from_).first(); }

    QStringList files() const override
    {
        QStringList all;
        for (QDate day = from_; day.isValid() && day <= to_; day = day.addDays(1)) all << namesOn(day);
        return all;
    }

private:
    // One of the day's NSE (0), BSE (1) and MSEI (2) files into bytes_; false when a line
    // needs the text files.
    bool gather(const std::vector<HoldingLine>& lines, int kind)
    {
        LineBytes& f = bytes_;
        f.bytes.resize(0);
        if (!f.line(kind == 1 ? kBseHeader : kNseHeader)) return false;
        QString pledge, free, total;
        for (const HoldingLine& l : lines) {
            const QString& code = kind == 1 ? bseCode(l) : nseCode(l);
            const QString& pan = l.itaxNo.isEmpty() ? none_ : l.itaxNo;
            const qsizetype room = quantityRoom(l.pledge, pledge) + quantityRoom(l.free, free) + quantityRoom(l.total, total);
            const qsizetype start = f.bytes.size();
            char* p = f.begin(16 + l.memberAcNo.size() + l.type.size() + code.size() + l.parName.size() + pan.size() + l.isin.size()
                              + l.shName.size() + l.secType.size() + room);
            bool ascii = true;
            if (kind == 2) *p++ = '"';
            ascii &= copyAscii(p, l.memberAcNo);
            if (kind == 2) *p++ = '"';
            *p++ = ',';
            ascii &= copyAscii(p, l.type);
            *p++ = ',';
            ascii &= copyAscii(p, code);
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
            if (kind == 1) {
                *p++ = ',';
                *p++ = 'A';
            }
            *p++ = '\r';
            *p++ = '\n';
            f.end(p);
            if (ascii) continue;
            // Other characters than printable ASCII: the line again as a text, encoded as the
            // text files would.
            f.bytes.resize(start);
            if (!f.line(lineText(l, code, kind))) return false;
            // The other files' lines hold no other characters than this one's: when these can
            // be written, no file's line fails and no date is left with some of its files.
            if (kind == 0) {
                LineBytes check;
                if (!check.line(lineText(l, bseCode(l), 1)) || !check.line(lineText(l, code, 2))) return false;
            }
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

    void writeLines(const QString& folder, const QStringList& names, const std::vector<HoldingLine>& lines)
    {
        LineWriter nse(safeFilePath(folder, names[0]), batch_);
        LineWriter bse(safeFilePath(folder, names[1]), batch_);
        LineWriter msei(safeFilePath(folder, names[2]), batch_);
        nse.line(kNseHeader);
        bse.line(kBseHeader);
        msei.line(kNseHeader);
        const QChar c = QLatin1Char(',');
        for (const HoldingLine& l : lines) {
            nse.line(lineText(l, nseCode(l), 0));
            bse.line(lineText(l, bseCode(l), 1));
            msei.line(lineText(l, nseCode(l), 2));
        }
        nse.commit();
        bse.commit();
        msei.commit();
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
    LineBytes bytes_;  // a file's, its room kept from file to file
};

}  // namespace exchange_files

std::unique_ptr<HoldingWriter> makeExchangeFiles(Session& session, const HoldingContext& context)
{
    return std::make_unique<exchange_files::Writer>(session, context);
}

}  // namespace tamvex::holding
