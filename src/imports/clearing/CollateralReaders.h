// The clearing corporations' and the clearing member's collateral statements, read into
// the date's collateral lines of SUPERVISION. Each reader replaces the lines of its own ORD
// values for the date, in one transaction; a file that gives no line changes nothing.
#pragma once

#include "imports/frame/ImportFrame.h"

namespace tamvex {

// "MG01": the NSE collateral statement (ORD 1 cash component, ORD 3 balance deposits available).
ImportStatus NseMarginImp(Session& session, const ImportRequest& request);
// "MG05": the NSE collateral file of coded records (ORD 8 bank guarantees, ORD 1 cash total).
ImportStatus MG05Imp(Session& session, const ImportRequest& request);
// "MG11": the F&O ("F_MG11...") or currency ("X_MG11...") collateral statement.
ImportStatus FOImp(Session& session, const ImportRequest& request);
// "VANDU": the clearing member's statement, from its total line (ORD 5, 6, 7).
ImportStatus VanduImp(Session& session, const ImportRequest& request);

}  // namespace tamvex
