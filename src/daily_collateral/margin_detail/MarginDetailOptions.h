// What one "Calc" of the margin detail screen runs with: the business date, the rate date the
// screen keeps (the day before's NSE settlement start, or the business date), the firm's own
// accounts and the balance table and haircut rule chosen when the screen loaded.
#pragma once

#include <QDate>
#include <QStringList>

#include "core/valuation/HoldingValuation.h"
#include "daily_collateral/chain/CalcRun.h"

namespace tamvex::daily {

struct MarginDetailOptions {
    QDate businessDate;
    QDate rateDate;                // pledged securities valued at this date's rates
    QStringList proClients;        // "PRO Client" codes as typed; empty filters nothing
    BalanceTable balanceTable = BalanceTable::Drcrcode;
    valuation::Haircut haircut = valuation::Haircut::RateVar;
    bool commodity = false;        // commodity database: COM_Pro, MAR_calc_COM
};

}  // namespace tamvex::daily
