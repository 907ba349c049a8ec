#include "securities/depository/NsdlPayinFile.h"

#include <cmath>
#include <algorithm>

#include "securities/depository/DepositoryRecord.h"
#include "securities/depository/NsdlInstructionFile.h"

namespace tamvex::depository {

namespace {

// A text that must be a whole number, written as one of `width` digits.
QString wholeNumber(int row, const char* field, const QString& text, int width)
{
    const QString t = text.trimmed();
    bool digits = !t.isEmpty();
    for (const QChar c : t)
        digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (!digits)
        refuse(rowName(row), QLatin1String(field), QStringLiteral("\"%1\" is not a whole number").arg(text));
    QString n = t;
    while (n.size() > 1 && n.startsWith(QLatin1Char('0')))
        n.remove(0, 1);
    if (n.size() > width)
        refuse(rowName(row), QLatin1String(field), QStringLiteral("%1 does not fit %2 digits").arg(n).arg(width));
    return n.rightJustified(width, QLatin1Char('0'));
}

}  // namespace

QString nsdlSettlementTypeCode(const QString& settlementNo, NsdlPayinContent content, bool consolidated)
{
    const QString prefix = settlementNo.left(2).toUpper();
    struct Code {
        const char* prefix;
        const char* older;
        const char* newerConsolidated;
        const char* newerPerRow;
        const char* early;
    };
    static const Code codes[] = {
        {"NN", "13", "13", "13", "13"}, {"NP", "44", "44", "44", "44"}, {"NQ", "45", "45", "05", "45"},
        {"NW", "22", "22", "22", "22"}, {"NA", "14", "05", "05", "14"}, {"BR", "05", "05", "05", "05"},
        {"BP", "44", "05", "05", ""},   {"BQ", "45", "05", "05", ""},   {"BO", "05", "05", "05", "05"},
        {"BA", "04", "05", "05", "04"},
    };
    for (const Code& c : codes) {
        if (prefix == QLatin1String(c.prefix)) {
            switch (content) {
            case NsdlPayinContent::Older904A: return QLatin1String(c.older);
            case NsdlPayinContent::Newer904A: return QLatin1String(consolidated ? c.newerConsolidated : c.newerPerRow);
            case NsdlPayinContent::Early912A: return QLatin1String(c.early);
            }
        }
    }
    return content == NsdlPayinContent::Newer904A ? QStringLiteral("05") : QString();
}

QStringList nsdlPayinLines(const std::vector<NsdlPayinInstruction>& rows, const NsdlPayinOptions& o)
{
    QStringList lines;
    nsdlPayinLines(rows, o, [&](const QString& line) { lines << line; });
    return lines;
}

void nsdlPayinLines(const std::vector<NsdlPayinInstruction>& rows, const NsdlPayinOptions& o,
                    const std::function<void(const QString&)>& lines)
{
    if (rows.empty())
        return;
    const QString code = nsdlSettlementTypeCode(o.settlementNo, o.content, o.consolidated);
    if (code.isEmpty())
        refuse(rowName(0), QStringLiteral("settlement type code"),
               QStringLiteral("settlement %1 has no settlement type code for this file").arg(o.settlementNo));
    const bool newer = o.content == NsdlPayinContent::Newer904A;
    const bool early = o.content == NsdlPayinContent::Early912A;
    const int count = int(rows.size());
    const QString date = dateText(QStringLiteral("Header"), QStringLiteral("execution date"), o.execDate, QStringLiteral("yyyyMMdd"));

    // Newer content: a line number is the rank of its ISIN among the file's ISINs (1, 1, 3).
    QStringList isins;
    if (newer) {
        for (const NsdlPayinInstruction& r : rows)
            isins << r.isin;
        std::sort(isins.begin(), isins.end());
    }
    auto isinRank = [&](const QString& isin) { return int(std::lower_bound(isins.begin(), isins.end(), isin) - isins.begin()) + 1; };

    lines(nsdlPlainHeader(o.batchNo, o.headerDpId, count, o.execDate));
    const QString typeCode = early ? nsdlTypeCode(NsdlType::T912A) : nsdlTypeCode(NsdlType::T904A) + QStringLiteral("  ");
    qint64 total = 0;
    int line = 0;
    for (const NsdlPayinInstruction& p : rows) {
        ++line;
        const qint64 qty = thousandths(std::fabs(p.quantity), line, QStringLiteral("quantity"));
        total += qty;
        const QString reference = p.refNo.isEmpty() ? o.refText : p.refNo;
        FixedRecord r(line, early ? 368 : 350);
        r.zeros("batch number", o.batchNo, 8).text(QStringLiteral("02"));
        if (early) {
            r.zeros("line number", line, 6)
                .text(typeCode)
                .blanks(14)
                .right("station DP code", p.stationDpCode, 8)
                .exact("ISIN", p.isin, 12)
                .quantity("quantity", qty, 15)
                .blanks(10)
                .text(code)
                .exact("exchange settlement number", p.exchangeSettNo, 7)
                .blanks(7)
                .text(date)
                .blanks(6)
                .right("DP id", p.dpId, 8)
                .zeroRun(10)
                .exact("business partner id", p.businessPartnerId, 8)
                .blanks(35)
                .right("reference", reference, 35)
                .blanks(135)
                .text(QStringLiteral("1"))
                .blanks(24);
            lines(r.str());
            continue;
        }
        r.zeros("line number", newer ? isinRank(p.isin) : line, 6).text(typeCode);
        if (!newer)
            r.zeroFilled("Ref No", o.refText, 10);
        else if (o.consolidated)
            r.text(wholeNumber(line, "REFNO", p.refNo, 10));
        else
            r.text(wholeNumber(line, "Ref No", o.refText, 10));
        r.text(newer ? QStringLiteral("N1") : QStringLiteral("Y1"))
            .right("client id", p.clientId, 8)
            .exact("ISIN", p.isin, 12)
            .quantity("quantity", qty, 15)
            .text(newer ? QStringLiteral("2") : QStringLiteral("1"))
            .blanks(9)
            .text(code)
            .exact("exchange settlement number", p.exchangeSettNo, 7);
        if (newer)
            r.blanks(7);
        else
            r.zeros("number of records", count, 6).blanks(1);
        r.text(date)
            .blanks(6)
            .right("DP id", p.dpId, 8)
            .zeroRun(10)
            .exact("business partner id", p.businessPartnerId, 8)
            .blanks(17)
            .right("reference", newer && o.consolidated && p.refNo.isEmpty() ? QStringLiteral("12345") : reference, 35)
            .blanks(135)
            .text(QStringLiteral("1"))
            .blanks(24);
        lines(r.str());
    }
    lines(nsdlPlainTrailer(o.batchNo, early ? NsdlType::T912A : NsdlType::T904A, total, true));
}

}  // namespace tamvex::depository
