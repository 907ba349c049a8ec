// The client margin statement of a run date for printing (report "Margin_Stock"): per client
// the margin and collateral of each exchange segment ("A" rows), the securities held as
// collateral ("B") and the fixed deposits running on the date ("C"), with the back office's
// "Margin" footer text. Reads MARGIN_DEPOSIT, EN_DAILY_REPORT_FINAL, EN_STK_ZRV and FDR;
// writes nothing.
#pragma once

#include <QDate>
#include <QString>
#include <memory>

#include "platform/db/Db.h"
#include "platform/ui/Report.h"

namespace tamvex {
class Session;
}

namespace tamvex::dmargin {

// Makes sure of the tables the statements read (the run's, the daily collateral report's and
// staging tables', the deposit register's number and bank columns).
void ensureStatementSources(Session& session);

// REPORTFOOTER of the "Margin" row of REPORTMSGFO; empty when there is none.
QString marginStatementFooter(Session& session);

// The statement's 38 columns (TYPE, FLAG, WDATE, CLIENTCD, PAR_NAME, MARGIN, MTMVALUE,
// DEPOSITMARGIN, INITMARGIN, MTMLOSS, DELVMGN, MARGINCR, DEMVAL, CASHCR, MARG_PLG, PAR_ADD1..3,
// PHNOS, EMAILNO, ADDMAR, REPORTFOOTER, EXCHANGE, FDR, SCRIPCD, SH_NAME, ISIN, RATE, VAR,
// STOCK, STOCKVAL, FDRNO, DATEFR, ENTRYTYPE, AMT, BANKNAME, MATUREDATE, ANY_OTHER), ordered
// by client, then type.
Result marginStatementRows(Session& session, const QDate& runDate);

// The report of those rows: a page per client, a section per row type.
Report marginStatementReport(Result& rows, const QDate& runDate);

// ShowMarginRep: the rows and the report of the date; "View" shows it in FrmMG13.
std::unique_ptr<Report> ShowMarginRep(Session& session, const QDate& runDate);

}  // namespace tamvex::dmargin
