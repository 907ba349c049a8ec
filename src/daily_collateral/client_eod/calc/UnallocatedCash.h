// The firm's cash that the client end of day's allocations left per segment (CALC_FINAL): one
// row of the date in ALLOCATION_COLL_PRO_1 for the firm (the NSE station's member id; on the
// commodity database the MCX trading member id), each S_A = the segment's cash of
// CASH_ALLOCATE_COLL (MCX .. SLB: empty counts 0) less the S_A of the date's rows of
// ALLOCATION_COLL_MRG, ALLOCATION_COLL_MRG_1 and ALLOCATION_COLL_PRO; a segment where all of
// them are empty stays empty. Its other columns stay empty.
#pragma once

#include <QDate>

namespace tamvex {
class Session;
}

namespace tamvex::daily {

// Replaces the date's rows of ALLOCATION_COLL_PRO_1 under the date's key lock, inside the
// caller's transaction. Returns 1.
qint64 calcFinal(Session& session, const QDate& date, bool commodity);

}  // namespace tamvex::daily
