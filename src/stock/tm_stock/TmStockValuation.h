// The collateral stock of every client valued as on one date, split into four holdings (F&O
// collateral, currency-derivative collateral, capital-market stock in the securities ledger,
// free holding in the client's own demat account), each at the rate of the chosen settlements,
// gross and less two haircuts. For the trading-member branches TM, TMB, TMN, TMC and TMM the
// query also counts each client's stock against the exchange's approved list of its branch,
// cutting the counts down in proportion where the branch together holds more of a scrip than
// the list's member quantity. It only reads.
#pragma once

#include <QDate>
#include <QString>
#include <functional>

#include "platform/db/Db.h"

namespace tamvex::stock {

// The screen's boxes as typed; dates "dd-mm-yyyy", an empty one matching nothing.
struct TmStockInputs {
    QString asOn;          // As On date: cut-off of the ledgers, date of the depository holdings
    QString nseSettNo;     // settlement of the closing rates (RATEFILE.RATE_SETTNO)
    QString bseSettNo;     // settlement of the clearing rates (CLGRATE.CLG_SETTNO)
    QString rateDate;      // shown only
    QString annexureDate;  // date of the approved lists (ANNEXURE_ALL)
    QString illiquidDate;  // date of the illiquid lists (BSE_ILLIQUID)
    QString clearingDate;  // shown only
    QString clientCode;    // when set, the holdings of that client only (not the branch totals)

    bool operator==(const TmStockInputs&) const = default;
};

struct TmStockQuery {
    QString sql;  // a SELECT usable as an inline view
    Binds binds;
};

// The valuation query, one row per branch, client, name, scrip, scrip name and ISIN, with the
// columns WDATE, NSE_SETTNO, BSE_SETTNO, RATE_DATE, ANNEXURE_DATE, ILLIQUID_DATE,
// CLEARING_DATE, BRANCHIND, CLIENTCD, NAME, SCRIPCD, SHNAME, ISINCODE, TM_STK, OQ, MQ,
// UNUSED_QTY, APRVD_QTY, STOCK_FO, STOCK_CM, STOCK_CDS, STOCK_POA, GROSS_VAL_/VAR_VAL_/
// APP_VAR_VAL_ of FO, CM, CDS and POA, RATE, VAR, APP_VAR, NFO_APP, BFO_APP, NCDS_APP,
// BCDS_APP, MCDS_APP, ILIQUID_YN, EXCH_APP, APRVDQTY_APPVAR_VAL, SCRIP_APP. The tables are
// read under the owner SYSADM, the currency client master under CURR. Unordered.
TmStockQuery Getqry_STK_RPT(const TmStockInputs& in);

// Runs the valuation query (or a view over it) and hands its result to `read`, which reads it
// to its end. On PostgreSQL in a transaction of its own, its groupings sorted in memory: a
// hashed grouping of the ledger's exact sums spills to disk and keeps the parallel workers out.
void readTmStock(Db& db, const TmStockQuery& q, const std::function<void(Result&)>& read);

}  // namespace tamvex::stock
