// The margin requirements of a report date per client and segment: ALLO_MRG (the day's
// margins) and ALLO_PEAKMRG (the peak margins), each with the client's early pay-in balance,
// ledger balance, repledged and pledged values, and the uncovered requirement per segment
// that the allocation starts from. Every source is read once, the rows are worked out in
// memory and both tables' rows of the date are replaced in bulk.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include "daily_collateral/allocation/RequirementLegs.h"
#include "daily_collateral/chain/CalcRun.h"

namespace tamvex {
class Session;
}

namespace tamvex::daily {

struct RequirementOptions {
    QDate date;
    // 65-field screen: the repledged scrips are valued at the rates of the "NSE Date" and
    // "BSE Date" (dd-mm-yyyy); 51-field screen: of the "NSE SettNo" and "BSE SettNo".
    bool ratesByDate = true;
    QString nseRate;
    QString bseRate;
    ValuePct valuePct = ValuePct::Ordinary;
    BalanceTable balanceTable = BalanceTable::DrcrcodeReal;
    QStringList proCodes;     // no requirement rows for the firm's own accounts
    bool pledgeFile = false;  // 65-field screen with EN_COMPLG_FILE "Y": pledges from REPLEDGEMCX
};

struct RequirementCounts {
    qint64 day = 0;   // ALLO_MRG rows
    qint64 peak = 0;  // ALLO_PEAKMRG rows
};

// The currency database's margins are read when session.gCurrLink is set, the commodity
// database's when session.gComLink is. Both tables' rows of the date are replaced in one
// transaction: on a DbError (a commodity rated twice is named) both keep their earlier rows.
RequirementCounts rebuildRequirements(Session& session, const RequirementOptions& options);

}  // namespace tamvex::daily
