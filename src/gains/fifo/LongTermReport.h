// The long-term report of the FIFO screen: every row of this connection's work table
// LONGTERMTEMP_M (all clients of the last flagging run, whatever the screen's client box),
// grouped into realised parcels, held purchases and uncovered sales with their jobbing,
// short-term and long-term profit, and the back office's "Long Term" footer. Writes nothing.
#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace tamvex {
class Report;
class Session;
}

namespace tamvex::gains {

struct LongTermReportOptions {
    QString fromText;  // the period boxes as typed; printed, never used to select rows
    QString toText;
};

// One group of work-table rows (client, scrip, ISIN, name, both dates, days, brokerage type,
// flag). Empty sums and differences stay nullopt.
struct LongTermReportRow {
    int ord = 1;  // 3: no purchase date (uncovered sale); 2: no sale date (held); 1: otherwise
    QString trn_clientcd;
    QString trn_scrip;
    QString ISINCODE;
    QString trn_symbol;  // SH_NAME of the scrip
    QDate pur_date;      // TRN_SDATE
    QDate sale_date;     // TRN_DATE
    std::optional<double> pur_qty;     // sum of TRN_BALQTY
    std::optional<double> pur_value;   // sum of TRN_BALQTY x BADLA_RATE
    std::optional<double> sale_qty;    // sum of TRN_QTY
    std::optional<double> sale_value;  // sum of TRN_QTY x TRN_MKTRATE
    std::optional<qint64> days;
    std::optional<double> jobb;  // "NN": sale_value - pur_value; else 0
    std::optional<double> lt;    // "DL": the profit when days > 365, else 0; other types: none
    std::optional<double> st;    // "DL": the profit when 0 < days < 366, else 0; other types: none
    QString broktype;
    QString trans_flag;  // "X" when empty
    QString ReportMsg;   // the footer, in every row
};

struct LongTermReportResult {
    QString footer;      // REPORTFOOTER of the owner's "Long Term" REPORTMSG row; empty when none
    QString periodLine;  // "From <from> To <to>"
    // By client, scrip, sale date (none last), purchase quantity (none as 0), then the other
    // group columns so that both engines give one order.
    std::vector<LongTermReportRow> rows;
};

// The message for an empty period box ("Enter the Date From", "Enter the Date to"); empty
// when both hold a text.
QString longTermPeriodMissing(const LongTermReportOptions& options);

QString longTermFooter(Session& session);

// The rows, the footer and the period line. The work table is made sure of for this
// connection, so before any flagging run the report has no rows.
LongTermReportResult longTermReportRows(Session& session, const LongTermReportOptions& options);

// The printed layout: A4 portrait, title, the period line, a group per client and per scrip
// with the sums of the quantities, values and profits, the footer at the end.
Report longTermReport(const LongTermReportResult& result);

}  // namespace tamvex::gains
