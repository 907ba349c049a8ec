// An outside system's holding and financial files, stored column for column in API_HOLD
// (A to N) and API_FIN (A to Z). Each import replaces the rows whose B (the date text)
// equals the Date, in one transaction.
#pragma once

#include "core/import/ImportFrame.h"
#include "core/schema/OwnTable.h"

namespace tamvex {

extern const OwnTable kApiHold;
extern const OwnTable kApiFin;

void ensureApiTables(Session& session);

// The Date is required ("Date is Missing!"). Fields are read as RFC 4180 CSV, each to its
// column's width; the client (A) is required and the date (B) must be the Date. A line
// needs the layout's fields (14 or 26); fields after the last column are ignored, and an
// empty line is skipped. A line of the other layout's field count (14 for a holding file,
// 26 for a financial one) is refused as a file of that kind; a shorter line is refused
// naming its field count.
kit::ImportStatus HOLD(Session& session, const kit::ImportRequest& request);
kit::ImportStatus FIN(Session& session, const kit::ImportRequest& request);

}  // namespace tamvex
