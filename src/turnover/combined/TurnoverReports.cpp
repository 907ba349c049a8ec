// The reports View runs: one builder per report kind.
#include "turnover/combined/TurnoverFrame.h"
#include "turnover/combined/VerticalTurnover.h"

namespace tamvex::turnover {

namespace {

enum class ReportKind { WithCharges, Vertical, Horizontal };

ReportKind kindOf(const TurnoverOptions& o)
{
    if (o.combine) return ReportKind::WithCharges;
    return o.horizontal ? ReportKind::Horizontal : ReportKind::Vertical;
}

}  // namespace

TurnoverReportBuilder turnoverReportBuilder(const TurnoverOptions& o)
{
    switch (kindOf(o)) {
    case ReportKind::WithCharges:
        return nullptr;
    case ReportKind::Vertical:
        return verticalTurnover;
    case ReportKind::Horizontal:
        return nullptr;
    }
    return nullptr;
}

}  // namespace tamvex::turnover
