// What the client collateral end of day ("Client EOD") prepares when it opens: its own tables
// and columns, the latest margin screen's tables it reads, SELFCC, the firm's switches and
// "PRO Client" codes from PARA, the margin increment, the balance table, the haircut rule and
// the firm's member id, all kept with the screen.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/valuation/HoldingValuation.h"
#include "daily_collateral/chain/CalcRun.h"

namespace tamvex {
class Session;
}

namespace tamvex::daily {

struct ClientEodSetup {
    QString proClient;             // PARA.PRO_CLIENT, the "PRO Client" box
    double marginIncrement = 0;    // PARA.MARGIN_INCR_PER, 0 when empty
    BalanceTable balanceTable = BalanceTable::Drcrcode;
    valuation::Haircut haircut = valuation::Haircut::RateVar;
    bool clearWithEpi = false;     // "Clear Bal with EPI" ticked at load (the firm Fenw)
    QStringList exchItems;         // the "Exch" box's list
    QString exchText;
    QString memberId;              // capital market: station "N"'s member id; commodity: SELFCC's MCX MEMID, else "PRO"
};

// The whole load, in order: PARA.MARGIN_INCR_PER and LATEST_MARGIN (with MARGIN_P), PARA's
// switches (gInclCom, gClientPostingDate, gEnVarNew; no PARA row keeps them), the haircut rule,
// the separate databases, SELFCC, the five ALLOCATION_COLL_ tables, the member id.
ClientEodSetup loadClientEod(Session& session);

// The latest bill date strictly before `date` (FOBILL; COBILL on the commodity database);
// none when there is no such bill or no such table.
std::optional<QDate> previousBillDate(Session& session, const QDate& date);

}  // namespace tamvex::daily
