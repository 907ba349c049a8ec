// One "Calc" of the client collateral end of day for a date, in this order and in one
// transaction: the date's latest margins raised by the firm's increment and the registrations
// outside UCC_SEGMENT made inactive; then either the NMASS calculation, or on the capital
// market the clients' net balances, the firm's own collateral and the client allocation, or
// on the commodity database its variant. A run that fails (DbError, LockTimeout, a refusal)
// leaves every table as it was.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include "core/valuation/HoldingValuation.h"
#include "daily_collateral/chain/CalcRun.h"

namespace tamvex {
class Session;
}

namespace tamvex::daily {

struct ClientEodOptions {
    QDate date;
    QDate rateDate;                 // the rate date the screen looked up for the date
    QStringList proClients;         // "PRO Client" codes as typed
    BalanceTable balanceTable = BalanceTable::Drcrcode;
    valuation::Haircut haircut = valuation::Haircut::RateVar;
    double marginIncrement = 0;     // percent
    bool clearWithEpi = false;      // "Clear Bal with EPI"
    bool nmass = false;             // "NMASS Calc"
    bool commodity = false;         // the commodity database
    QString memberId;               // the firm's member id kept by the screen
};

struct ClientEodCounts {
    qint64 netBalance = 0;  // EN_COLL_NETBAL rows
    qint64 firm = 0;        // ALLOCATION_COLL_PRO rows
    qint64 clients = 0;     // ALLOCATION_COLL_MRG rows
    qint64 nmassClients = 0;  // EN_COLREP rows
};

// Refuses (supv::Refusal) before changing anything when a table the path reads holds no row of
// the date, naming the run that fills it.
ClientEodCounts runClientEodCalc(Session& session, const ClientEodOptions& options);

}  // namespace tamvex::daily
