// The MTF statement of one date: for each client the collateral stock held in its
// collateral account (valued at the day's rate less a haircut), the stock the firm funded
// (cost, funded value, haircut value, mark-to-market) and three balances: the funding
// account up to the date, its entries after the date, and the cash collateral account.
// Two layouts: detailed (per client, collateral then funded lines, with sums) and summary
// (one line per client).
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <vector>

#include "platform/db/Db.h"

namespace tamvex {

class Report;
class Session;

namespace gains {

struct MtfStatementOptions {
    QDate date;
    QString client;        // empty: every client
    bool summary = false;  // one line per client
};

// The statement's columns, in order.
enum MtfColumn {
    MTF_FLAG, MTF_WDATE, MTF_CLIENTCD, MTF_PAR_NAME, MTF_ISIN, MTF_STOCK, MTF_MKTRATE, MTF_SCRIP, MTF_VAR,
    MTF_MARGIN_VALUE, MTF_MARGIN_VALUE2, MTF_COST, MTF_MTFPER, MTF_FUND_VALUE, MTF_MTM, MTF_OP_FUND,
    MTF_PEND_FUND, MTF_CASH_COLL, MTF_COLUMNS
};
const QStringList& mtfStatementFields();

// Collateral lines (FLAG 1) and funded lines (FLAG 2), ordered by client, then flag, then
// scrip. A line whose scrip has no VaR margin row (station "N") of the date is left out.
std::vector<QVariantList> mtfStatementRows(Session& session, const MtfStatementOptions& options);

// The statement's one query (its columns those of the statement without WDATE, then the
// scrip code), for callers that stream it.
struct MtfStatementQuery {
    QString sql;
    Binds binds;
};
MtfStatementQuery mtfStatementQuery(Session& session, const MtfStatementOptions& options);

// The report of the rows in the chosen layout, on the statement's printer and paper.
std::unique_ptr<Report> mtfStatementReport(Session& session, const MtfStatementOptions& options,
                                           const std::vector<QVariantList>& rows);

// Settings: the printer by name ("Printers/MTF Statement"; empty: the default printer) and
// the paper ("Reports/MTF Statement Paper": "A4", "A3", "Legal" or "<width>x<height>" in
// millimetres, default A4; "Reports/MTF Statement Landscape", default "1").
QString mtfStatementPrinter(Session& session);

// The PDF file of the export: <program folder>/MTF.pdf.
QString mtfStatementPdfPath(Session& session);
// Builds the statement and writes it as the PDF file; false (and nothing written) when the
// statement has no line.
bool exportMtfStatement(Session& session, const MtfStatementOptions& options);

// The rate settlements in force at a date, shown beside it: the latest NSE ("NN") settlement
// started by the date that has closing rates, and the latest BSE ("BR") one that has clearing
// rates; empty when none.
struct MtfSettlements {
    QString nse;
    QString bse;
};
MtfSettlements mtfSettlementsAt(Session& session, const QDate& date);

}  // namespace gains
}  // namespace tamvex
