// The second pass: the deposit the first pass left unplaced, placed first with the broker's
// bank balance and then with the segments in the order of ALLOCATION_SEQ, each place serving
// only clients actively registered there on the date (the bank: in any segment). Within a
// segment, clients with fewer active registrations come first, then the larger deposit; the
// bank serves the larger deposit first (the smaller for the firm Klat). Equal keys go by
// client code.
#pragma once

#include <QHash>
#include <QString>
#include <vector>

#include "daily_collateral/margin_detail/passes/RunningAmounts.h"

namespace tamvex::daily::margin {

// A client seeded into ALLOCATION_MRG_1.
struct RemainingClient {
    QString code;
    double depo = 0;    // unplaced when the pass starts
    QString shortnm;    // exchange code from the client master; empty: the client code
    QString exchangeCode() const { return shortnm.isEmpty() ? code : shortnm; }
};

// A code's active registrations of the date.
struct Registration {
    unsigned segments = 0;  // 1 << Seg for each segment with an active row
    int count = 0;          // active rows of the code (ACTIVE_COUNT)
};
using Registrations = QHash<QString, Registration>;

struct Capacities {
    double bank = 0;
    SegValues segments{};
};

// The client's ALLOCATION_MRG_1 row; a place whose step did not serve the client stays empty.
struct RemainingRow {
    SegAmounts a{}, cashA{};   // FO_A .. SLB_A, FO_CASH_A .. SLB_CASH_A
    Amount bankA, bankCashA;   // BANK_A, BANK_CASH_A
    double depoRem = 0;
};

struct RemainingPlan {
    Capacities capacity;
    std::vector<Seg> order;     // ALLOCATION_SEQ's segments, by SEQ; empty: only the seeding
    bool smallerFirstAtBank = false;  // the firm Klat
    bool round15 = false;  // each place's cash lowered as minus15 does (the client end of day)
};

// One row per client, in the clients' order.
std::vector<RemainingRow> runRemainingDeposit(const std::vector<RemainingClient>& clients,
                                              const Registrations& registrations, const RemainingPlan& plan);

}  // namespace tamvex::daily::margin
