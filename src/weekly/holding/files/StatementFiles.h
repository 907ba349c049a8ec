// The holding statement files that gather a run: the new format and the 16012021 layout
// (standard, serial-numbered, custodian), each with its no-holding list, and each date's
// rows kept in HOLD_EXP_RANGE and NHOLD_EXP_RANGE.
#pragma once

#include "weekly/holding/files/HoldingFiles.h"

namespace tamvex::holding {

std::unique_ptr<HoldingWriter> makeStatementFiles(Session& session, const HoldingRunOptions& o, bool layout16012021,
                                                  const HoldingContext& context);

}  // namespace tamvex::holding
