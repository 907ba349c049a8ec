// The clearing corporations' and the clearing member's collateral statements, read into
// the date's collateral lines of SUPERVISION. Each reader replaces the lines of its own ORD
// values for the date, in one transaction; a file that gives no line changes nothing.
#pragma once

#include "core/import/ImportFrame.h"

namespace tamvex {

// "MG01": the NSE collateral statement (ORD 1 cash component, ORD 3 balance deposits available).
kit::ImportStatus NseMarginImp(Session& session, const kit::ImportRequest& request);
// "MG05": the NSE collateral file of coded records (ORD 8 bank guarantees, ORD 1 cash total).
kit::ImportStatus MG05Imp(Session& session, const kit::ImportRequest& request);
// "MG11": the F&O ("F_MG11...") or currency ("X_MG11...") collateral statement.
kit::ImportStatus FOImp(Session& session, const kit::ImportRequest& request);
// "VANDU": the clearing member's statement, from its total line (ORD 5, 6, 7).
kit::ImportStatus VanduImp(Session& session, const kit::ImportRequest& request);

}  // namespace tamvex
