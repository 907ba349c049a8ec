// The own tables of the Export Reports screen: the imported shortage list, and the
// holding statement's work and history tables that the screen makes when it opens.
#pragma once

#include "core/tables/OwnTable.h"

namespace tamvex::exports {

// The pay-in/pay-out shortage list of the last import.
extern const OwnTable kPayinPayoutImp;
// The per-client holding work table of the holding statement (emptied for each date).
extern const OwnTable kDematHoldingN;
// The holding statement rows kept per date, and the clients without holdings per date.
extern const OwnTable kHoldExpRange;
extern const OwnTable kNholdExpRange;
// The column the screen adds to the client demat accounts.
extern const OwnColumns kSubClientType;

// Makes sure the screen's tables and columns exist in the owner's schema (the holding
// parameters included), completing older layouts.
void ensureExportReportsTables(Session& session);

}  // namespace tamvex::exports
