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

// The Date is required ("Date is Missing!"); fields missing at the end of a line are
// stored empty (NULL), fields after the last column are ignored, and an empty line is
// skipped (it would give a row of nothing that no later import of a date replaces).
kit::ImportStatus HOLD(Session& session, const kit::ImportRequest& request);
kit::ImportStatus FIN(Session& session, const kit::ImportRequest& request);

}  // namespace tamvex
