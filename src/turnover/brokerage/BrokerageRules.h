// The brokerage screen's rules on a settlement number: which trade book it runs on at a firm,
// which slab lines price it, which brokerage type it forces and its next settlement number.
#pragma once

#include <QString>

namespace tamvex {
class Session;
}

namespace tamvex::brokerage {

// The firm lists of the trade-book rule: the one of a click on the settlement list, and the
// one of leaving the box (which has "XAN" in place of "XANTOR").
enum class FirmList { Click, LostFocus };

// "TRNMAST_CUST" for a settlement whose second character is "Z" at a listed firm whose
// BROKONCUST is "N"; "TRNMAST" otherwise.
QString tradeTableFor(const QString& companyName, const QString& brokOnCust, const QString& settNo, FirmList list);

// The two-letter SLB_STN code of the slab lines that price the settlement.
QString slabStationCode(const QString& companyName, const QString& settNo);

// Settlement types priced as delivery only ("NW", "NU", "BO", "BU").
bool forcesDelivery(const QString& settNo);

// BR0123 gives BR124: the first two characters, then characters 3 to 6 as a number plus one.
QString nextSettlementNumber(const QString& settNo);

}  // namespace tamvex::brokerage
