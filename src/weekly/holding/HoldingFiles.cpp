#include "weekly/holding/HoldingFiles.h"

#include "weekly/exports/ExportText.h"
#include "weekly/holding/ExchangeFiles.h"
#include "weekly/holding/HoldingReports.h"
#include "weekly/holding/StatementFiles.h"

namespace tamvex::holding {

QString quantityText(double q) { return exports::plainNumber(q, 6); }

QString dayText(const QDate& d) { return d.toString(QStringLiteral("dd-MM-yyyy")); }

QString compactDay(const QDate& d) { return d.toString(QStringLiteral("ddMMyyyy")); }

LineWriter::LineWriter(const QString& path) : file_(path) {}

void LineWriter::line(const QString& text)
{
    buffer_ += text;
    buffer_ += QLatin1Char('\n');
    if (buffer_.size() > 256 * 1024) flush();
}

void LineWriter::flush()
{
    file_.write(buffer_);
    buffer_.clear();
}

void LineWriter::commit()
{
    flush();
    file_.commit();
}

void toDayRows(std::vector<HoldingLine>& lines, const QString& memberId)
{
    for (HoldingLine& l : lines) {
        if (l.shortNm == QLatin1String("OWN")) l.shortNm = memberId;
        if (l.itaxNo.isEmpty()) l.itaxNo = placeholderPan();
    }
}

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
