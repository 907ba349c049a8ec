// The own tables of the Export Reports screen: the imported shortage list, and the
// holding statement's work and history tables that the screen makes when it opens.
#pragma once

#include "core/schema/OwnTable.h"

namespace tamvex::exports {

// The pay-in/pay-out shortage list of the last import.
extern const OwnTable kPayinPayoutImp;
// The per-client holding work table of the holding statement (emptied for each date).
extern const OwnTable kDematHoldingN;
// The columns of a holding statement row as the holding tables keep it (the history per date,
// and the day's tables of the holding statement run).
inline constexpr const char* kHoldingRowLayout =
    "MEM_PAN VARCHAR2(150), TDATE DATE, MEMBERACNO VARCHAR2(150), TYPE VARCHAR2(50),"
    " SHORTNM VARCHAR2(50), PAR_NAME VARCHAR2(150), ITAXNO VARCHAR2(150),"
    " ISINCODE VARCHAR2(150), SEC_TYPE VARCHAR2(250), PLEDGE NUMBER, FREEBAL NUMBER,"
    " TOTAL NUMBER";
// The holding statement rows kept per date, and the clients without holdings per date.
extern const OwnTable kHoldExpRange;
extern const OwnTable kNholdExpRange;
// The column the screen adds to the client demat accounts.
extern const OwnColumns kSubClientType;

// Makes sure the screen's tables and columns exist in the owner's schema (the holding
// parameters included), completing older layouts.
void ensureExportReportsTables(Session& session);

}  // namespace tamvex::exports
