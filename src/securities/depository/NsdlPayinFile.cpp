#include "securities/depository/NsdlPayinFile.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <system_error>
#include <thread>
#include <utility>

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

// Hands the records of rows 0 .. count-1, made by `make(row, total)`, to `sink` in row order.
// A large file makes its records on other threads, a window of rows at a time, while the
// window before goes to the sink; a refusal is that of the first row refused, as when the
// records are made one by one.
template <typename Make>
void forEachRecord(int count, const Make& make, const std::function<void(const QString&)>& sink, qint64& total)
{
    constexpr int kChunk = 4096;
    const int threads = int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    if (threads == 1 || count < 2 * kChunk) {
        for (int i = 0; i < count; ++i)
            sink(make(i, total));
        return;
    }
    struct Chunk {
        qint64 total = 0;
        std::exception_ptr error;
    };
    // One window of rows: its records, made chunk by chunk on its own threads.
    struct Window {
        int first = 0, last = 0;
        std::vector<QString> made;
        std::vector<Chunk> done;
        std::atomic<int> next{0};
        std::vector<std::thread> workers;
    };
    const int window = threads * kChunk;
    const auto work = [&make](Window& w) {
        const int chunks = int(w.done.size());
        for (int c = w.next++; c < chunks; c = w.next++) {
            Chunk& chunk = w.done[size_t(c)];
            const int to = std::min(w.last, w.first + (c + 1) * kChunk);
            try {
                for (int i = w.first + c * kChunk; i < to; ++i)
                    w.made[size_t(i - w.first)] = make(i, chunk.total);
            } catch (...) {
                chunk.error = std::current_exception();
            }
        }
    };
    const auto start = [&](Window& w, int first) {
        w.first = first;
        w.last = std::min(count, first + window);
        w.made.resize(size_t(w.last - w.first));
        w.done.assign(size_t((w.last - w.first + kChunk - 1) / kChunk), Chunk());
        w.next = 0;
        for (int t = 0; t < threads; ++t) {
            try {
                w.workers.emplace_back(work, std::ref(w));
            } catch (const std::system_error&) {
                break;  // no more threads to be had: the ones running, or the caller, do the rest
            }
        }
    };
    const auto finish = [&](Window& w) {
        work(w);  // the chunks no thread took
        for (std::thread& t : w.workers)
            t.join();
        w.workers.clear();
    };
    Window windows[2];
    // Threads still running when a refusal or the sink throws are joined first.
    struct Joiner {
        Window* w;
        ~Joiner()
        {
            for (int k = 0; k < 2; ++k)
                for (std::thread& t : w[k].workers)
                    if (t.joinable()) t.join();
        }
    } joiner{windows};
    start(windows[0], 0);
    for (int k = 0, first = 0; first < count; ++k, first += window) {
        Window& w = windows[k % 2];
        finish(w);
        if (first + window < count)
            start(windows[(k + 1) % 2], first + window);
        for (size_t c = 0; c < w.done.size(); ++c) {
            if (w.done[c].error)
                std::rethrow_exception(w.done[c].error);
            total += w.done[c].total;
            const int to = std::min(w.last, w.first + int(c + 1) * kChunk);
            for (int i = w.first + int(c) * kChunk; i < to; ++i)
                sink(w.made[size_t(i - w.first)]);
        }
    }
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
    auto isinRank = [&](const QString& isin) {
        return int(std::lower_bound(isins.cbegin(), isins.cend(), isin) - isins.cbegin()) + 1;
    };

    const QString typeCode = early ? nsdlTypeCode(NsdlType::T912A) : nsdlTypeCode(NsdlType::T904A) + QStringLiteral("  ");
    // The detail record of row `line` (from 1); its quantity in thousandths is added to `total`.
    const auto detail = [&](const NsdlPayinInstruction& p, int line, qint64& total) {
        const qint64 qty = thousandths(std::fabs(p.quantity), line, QStringLiteral("quantity"));
        total += qty;
        const QString& reference = p.refNo.isEmpty() ? o.refText : p.refNo;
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
            return r.str();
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
        return r.str();
    };

    lines(nsdlPlainHeader(o.batchNo, o.headerDpId, count, o.execDate));
    qint64 total = 0;
    forEachRecord(count, [&](int i, qint64& sum) { return detail(rows[size_t(i)], i + 1, sum); }, lines, total);
    lines(nsdlPlainTrailer(o.batchNo, early ? NsdlType::T912A : NsdlType::T904A, total, true));
}

}  // namespace tamvex::depository
