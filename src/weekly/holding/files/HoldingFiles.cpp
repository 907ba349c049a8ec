#include "weekly/holding/files/HoldingFiles.h"

#include <charconv>
#include <cmath>

#include "weekly/exports/ExportText.h"
#include "weekly/holding/files/ExchangeFiles.h"
#include "weekly/holding/files/HoldingReports.h"
#include "weekly/holding/files/StatementFiles.h"

namespace tamvex::holding {

QString quantityText(double q) { return exports::plainNumber(q, 6); }

void appendQuantity(QString& out, double q)
{
    // Whole quantities, nearly all of them, straight from their digits.
    if (q == std::trunc(q) && std::fabs(q) < 1e9) {
        char digits[16];
        const char* end = std::to_chars(digits, digits + sizeof digits, static_cast<long long>(q)).ptr;
        out.append(QLatin1String(digits, end - digits));
        return;
    }
    out.append(quantityText(q));
}

QString dayText(const QDate& d) { return d.toString(QStringLiteral("dd-MM-yyyy")); }

QString compactDay(const QDate& d) { return d.toString(QStringLiteral("ddMMyyyy")); }

LineWriter::LineWriter(const QString& path) : file_(path) {}

LineWriter::LineWriter(const QString& path, FileBatch& batch) : file_(path, batch) {}

void LineWriter::line(const QString& text)
{
    // A text ending in CR ends the line with it, as a line end would.
    if (text.endsWith(QLatin1Char('\r'))) file_.write(text + QLatin1Char('\n'));
    else file_.writeLine(text);
}

void LineWriter::commit() { file_.commit(); }

void toDayRows(std::vector<HoldingLine>& lines, const QString& memberId)
{
    for (HoldingLine& l : lines) {
        if (l.shortNm == QLatin1String("OWN")) l.shortNm = memberId;
        if (l.itaxNo.isEmpty()) l.itaxNo = placeholderPan();
    }
}

void DayWriter::beginDay(const QDate& day)
{
    day_ = day;
    lines_.clear();
}

void DayWriter::writeLines(std::vector<HoldingLine>& piece)
{
    if (lines_.empty()) lines_.swap(piece);
    else lines_.insert(lines_.end(), std::make_move_iterator(piece.begin()), std::make_move_iterator(piece.end()));
}

void DayWriter::endDay()
{
    writeDay(day_, lines_);
    lines_.clear();
}

void DayWriter::dropDay() { lines_.clear(); }

std::unique_ptr<HoldingWriter> makeHoldingWriter(Session& session, const HoldingRunOptions& o, Layout layout,
                                                 const HoldingContext& context)
{
    switch (layout) {
    case Layout::Exchange: return makeExchangeFiles(session, context);
    case Layout::Report: return makeValuedReport(session, o, context);
    case Layout::TradingMember: return makeTradingMemberReport(session, o, context);
    case Layout::NewFormat:
    case Layout::Layout16012021: break;
    }
    return makeStatementFiles(session, o, layout == Layout::Layout16012021, context);
}

}  // namespace tamvex::holding
