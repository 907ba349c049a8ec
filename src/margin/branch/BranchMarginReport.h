// The branch margin report: per client and branch, the detail margin of a margin date (and
// the MTM loss of those rows) set against the client's collateral: credit cash balance, CUSA
// stock, stock held under power of attorney at the firm's NSDL and CDSL participants, and
// pool stock of the rate settlement. One statement; nothing is written.
#pragma once

#include <QDate>
#include <QString>

#include "core/schema/OwnTable.h"
#include "platform/db/Db.h"

namespace tamvex {

class Session;

namespace margin {

// DEMATLGR.MKTFROM, which the pool stock reads.
extern const OwnColumns kDematLgrMktFrom;

struct BranchMarginOptions {
    QDate marginDate;  // "Margin Date": the margin file, the cut-off of cash and CUSA stock
    QDate reportDate;  // "Report Date": the day of the pool stock
    QString branch;    // BRANCHIND; empty: every branch
    QString rateSettlement;      // closing rates and the pool stock
    QString clearingSettlement;  // clearing rates where a scrip has no closing rate
};

struct BranchSettlements {
    QString rate;      // latest "NN" settlement with closing rates begun on or before the date
    QString clearing;  // latest "BR" settlement with clearing rates begun on or before the date
};
BranchSettlements branchReportSettlements(Session& session, const QDate& marginDate);

// The rows, in the order CLIENTCD, BRANCH, BAL_CM, MTM_LOSS, MARGIN, TOTAL_MARGIN, STOCK_CUSA,
// STOCK_FULLVALUE_CUSA, STOCK_VALUE_VAR_CUSA, STOCK_DP_POA, STOCK_FULLVALUE_DP_POA,
// STOCK_VALUE_VAR_DP_POA, STOCK_POOL, STOCK_FULLVALUE_POOL, STOCK_VALUE_VAR_POOL,
// TOTAL_COLLATRAL, MARGIN_SHORT_EXCESS; only clients with margin. The depositories are those
// the session's links name (SYSTEM.DBMAST "DP" and "DPC"); a depository without a link adds
// nothing.
Result branchMarginRows(Session& session, const BranchMarginOptions& o);

}  // namespace margin
}  // namespace tamvex
