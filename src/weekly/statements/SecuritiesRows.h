// The rows of the statements of securities, for every client of the run in one statement:
// each client's rows of the securities movement table (DEMATLGR_ROS, built for the period)
// in the table's order per ISIN with a closing balance after each ISIN, then the client's
// pending obligations (client-side rows of the period's settlements not yet moved, due
// after the period). The rows come in print order.
#pragma once

#include "platform/db/Db.h"

namespace tamvex::statements {

struct StatementOptions;

// Columns: SEQ, KIND (1 statement, 2 pending), the sort keys K_ISIN and R1, then the 21
// printed columns TRANSACTIONDATE, EXECUTIONDATE, EXCHANGE, CM, UNIQUECLIENTCODE,
// BACKOFFICECLIENTCODE, CLIENTNAME, CLIENTPAN, MEMBERDEMATACCOUNTA, MEMBERDEMATACCOUNTB,
// COUNTERPARTYDEMATACCOUNTA, COUNTERPARTYDEMATACCOUNTB, SETTLEMENTNO, ISINCODE,
// SCRIPNAME, QUANTITYDELIVERED, QUANTITYRECEIVED, BALANCEQTY, TRFREFNO, TRANSACTIONTYPE,
// PURPOSE. The clients are those of STMT_CLIENTS.
inline constexpr int kFirstPrinted = 4;
inline constexpr int kPrintedColumns = 21;
struct SecuritiesQuery {
    QString sql;
    Binds binds;
};
// The clients up to number `lastSeq`.
SecuritiesQuery securitiesRowsQuery(const StatementOptions& o, qint64 lastSeq);

}  // namespace tamvex::statements
