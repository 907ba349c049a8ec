// The holding reports: with price and value, one file per date; and the trading member's
// report of its collateral account to its clearing member, one file per run.
#pragma once

#include "weekly/holding/files/HoldingFiles.h"

namespace tamvex::holding {

std::unique_ptr<HoldingWriter> makeValuedReport(Session& session, const HoldingRunOptions& o, const HoldingContext& context);
std::unique_ptr<HoldingWriter> makeTradingMemberReport(Session& session, const HoldingRunOptions& o, const HoldingContext& context);

}  // namespace tamvex::holding
