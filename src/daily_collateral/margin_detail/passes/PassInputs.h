// What the margin detail passes read besides the staged clients, each read once per run: the
// broker's cash row of the date, the segment order, the date's active registrations (with
// UCC_CODE.ACTIVE_COUNT rewritten in one statement), the balance-table deposits of codes
// without a requirement row and the clients' exchange codes.
#pragma once

#include <QDate>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <optional>
#include <vector>

#include "daily_collateral/chain/CalcRun.h"
#include "daily_collateral/margin_detail/passes/RemainingDeposit.h"
#include "daily_collateral/tables/BrokerTables.h"

namespace tamvex {
class Session;
}

namespace tamvex::daily::margin {

// The "PRO Client" codes as typed, empty entries dropped.
QStringList proCodes(const QStringList& box);

// The broker's cash row of a date (CASH_ALLOCATE), empty columns kept empty.
struct BrokerCash {
    SegAmounts cash, fd, fundedBg, nonFundedBg;
    Amount bank;
};
// `table`: CASH_ALLOCATE's layout (the end of day's CASH_ALLOCATE_COLL).
std::optional<BrokerCash> readBrokerCash(Session& session, const QDate& date, const OwnTable& table = kCashAllocate);

// ALLOCATION_SEQ's segments by SEQ (equal SEQ by SEG); a SEG that names none of the nine
// segments is skipped.
std::vector<Seg> readSegmentOrder(Session& session);

// Sets ACTIVE_COUNT on the date's active UCC_CODE rows (the code's active rows of the date)
// and returns the date's active registrations per code.
Registrations refreshRegistrations(Session& session, const QDate& date);

// Codes of the balance table with a balance above 0 on the date, other than "M-"/"C-" codes
// (unless `memberCodes`), `staged` codes and `proCodes`, with that balance.
std::vector<RemainingClient> readBalanceSeeds(Session& session, const QDate& date, BalanceTable table,
                                              const QSet<QString>& staged, const QStringList& proCodes,
                                              bool memberCodes = false);

// The exchange code per client: PARTYMST.SHORTNM by PAR_CODE; on the commodity database
// PARTYMST_FIXES.SHORTCODE of the MCX row by PARTY_CD. Codes without one are absent.
QHash<QString, QString> readShortNames(Session& session, bool commodity);

}  // namespace tamvex::daily::margin
