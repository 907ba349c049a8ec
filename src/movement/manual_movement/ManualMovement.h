// "Manual Movement": every free demat holding of one client on the holding date, across its
// CDSL and NSDL accounts, valued at the close-rate date's settlements; the user picks what to
// move, and the save records each pick as a "POA-BEN" / "PB" move into the target account.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

#include "movement/holding_block/HoldingBlock.h"

namespace tamvex {
class Session;
}

namespace tamvex::movement {

inline constexpr const char* kManualMovement = "Manual Movement";

struct ManualOptions {
    QString client;
    QDate holdingDate;
    QDate closeRateDate;
};

struct ManualHolding {
    QString client, clientName, scrip, scripName, dpId, clientId, isin;
    double holding = 0;  // shares in that account
    double value = 0;    // holding x rate x haircut % / 100, rounded by the database
};

// One row per client, scrip and account, largest value first (then scrip and account).
std::vector<ManualHolding> manualHoldings(Session& session, const ManualOptions& options);
// Columns 1 to 11 of the manual grid: the holding ("Holding" and "Value" with two decimals), "Trf. Qty"
// "0", "Flag" "0".
QStringList manualCells(const ManualHolding& h);

struct ManualMove {
    QString client, scrip, dpId, clientId, isin;
    double qty = 0;
};

struct ManualSaveOptions {
    QDate holdingDate;   // DDATE
    QDate execDate;      // SCROLLDATE
    Beneficiary target;  // the account the moves go to
};

// Records the moves above 0 shares, one control number each, in one transaction. Returns the
// moves written (0: nothing written).
qint64 saveManualMoves(Session& session, const ManualSaveOptions& options, const std::vector<ManualMove>& moves);

}  // namespace tamvex::movement
