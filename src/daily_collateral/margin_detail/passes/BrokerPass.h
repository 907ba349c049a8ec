// The broker's own pass of a margin detail Calc: the margins and pledges of the broker's own
// accounts summed into one row of the date, its uncovered requirement per segment covered
// from the non-funded guarantee and then the cash of the cash row, written to ALLOCATION_PRO.
#pragma once

#include <optional>

#include "daily_collateral/allocation/RequirementLegs.h"
#include "daily_collateral/margin_detail/passes/BrokerCover.h"
#include "daily_collateral/margin_detail/passes/PassInputs.h"
#include "daily_collateral/tables/BrokerTables.h"

namespace tamvex::daily {
struct MarginDetailOptions;
}

namespace tamvex::daily::margin {

struct BrokerRow {
    QString code;         // the NSE station's member id (commodity: the MCX trading member id)
    SegValues req{};      // NFO .. SLB
    SegValues plg{};      // FO_PLG .. SLB_PLG as stored (NCDEX_PLG 0)
    double comPlg = 0;    // COM_PLG
    SegValues uncovered{};  // NFO_D .. SLB_D
    SegAmounts cash{};      // FO_CASH .. SLB_CASH (FO, CM, CD may stay empty)
    SegAmounts nonFunded{}; // FO_NON_FUNDED .. SLB_NON_FUNDED
    BrokerCover cover;
};

// The broker's row summed from its legs (margins, repledged values, COM_PLG) beside its cash
// row, covered from the non-funded guarantee and then the cash; none when its requirements add
// up to 0. `lessPledges`: the requirement to cover is less the repledged values (and COM_PLG on
// MCX), never below 0; otherwise the whole requirement.
std::optional<BrokerRow> brokerRowOf(const LegMap& legs, const BrokerCash& brokerCash, const QString& code, bool lessPledges);

// The broker's row of the date; none without a cash row or when its requirements add up to 0.
std::optional<BrokerRow> stageBroker(Session& session, const MarginDetailOptions& options,
                                     const std::optional<BrokerCash>& brokerCash);

// Inserts the row for `date` into `table` (ALLOCATION_PRO's layout; the caller has removed the
// date's rows). Returns 1.
qint64 writeBrokerRow(Session& session, const QDate& date, const BrokerRow& row, const OwnTable& table = kAllocationPro);

// PROID of every SELFCC row that has one; for the firm Zembo (`zembo`) the short name of each
// PROID's party instead (the PROID itself when the party has none; nothing when there is no
// party). A list of no code at all holds one empty code, which matches no ledger row.
QStringList proTradingCodes(Session& session, bool zembo);

// The cash left after the broker's own accounts per segment (X_CASH_B), as the client staging
// takes it; empty where the broker's row left none.
allo::SegAmounts brokerCashLeft(const std::optional<BrokerRow>& row);

}  // namespace tamvex::daily::margin
