// "Show" of the FIFO screen as plain data: the matched parcels of this connection's last
// matching run (LONGTERMTEMP_M) with their jobbing, long- and short-term profit, the stock
// still held at cost, the summary figures and the client's charges of the period. Also the
// screen's period start and the names of its two export files.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "platform/db/numbers/Decimal8.h"

namespace tamvex {
class Session;
}

namespace tamvex::gains {

struct ParcelReportOptions {
    QString client;  // empty: every client of the run
    QDate from, to;  // the period: the heading and the charges
    bool showNegativeStock = false;  // "Show Negative Stock": the sales no purchase covered, in the stock grid
};

// One grid row: the cells of columns 1 on (plain numbers, dates "dd-MM-yyyy"), bold or not,
// kept as one tab-joined text (a tab in a cell becomes a blank, as in the grid), so that a
// Show of every client stays small.
struct ReportGridRow {
    ReportGridRow(const QStringList& cells = {}, bool bold = false);
    QString text;
    bool bold = false;
    QStringList cells() const;
};

struct ParcelReport {
    QString title;   // the company name
    QString period;  // "Date Fr : <from> to <to>"
    std::vector<ReportGridRow> parcels;  // Grid1 below its three fixed rows: 12 cells a row
    std::vector<ReportGridRow> stock;    // Grid2 below its heading row: 7 cells a row
    Decimal8 jobbing, longTerm, shortTerm, stockValuation;
    Decimal8 net() const { return longTerm + shortTerm + jobbing; }
    Decimal8 taxes;  // the fourteen charges of the client's bills of the period
};

// Grid1's and Grid2's headings, columns 1 on.
const QStringList& parcelHeadings();
const QStringList& stockHeadings();

// Makes sure of the work table of this connection and the owner's copy of the last run.
void ensureFifoTables(Session& session);

// The report of the last run. A parcel held more than 365 days is long term, any other
// delivery parcel short term; jobbing rows ("NN") go to jobbing. Totals per client and scrip.
ParcelReport buildParcelReport(Session& session, const ParcelReportOptions& options);

// The client's charges and taxes from the bills (DELV100) dated in the period; 0 for an
// empty client.
Decimal8 fifoTaxes(Session& session, const QString& client, const QDate& from, const QDate& to);

// "Date From : " at start: the earliest PERIODFROM of the NSE settlements (NN, NG) whose
// pay-in is on or after the start of the financial year, else that start.
QDate fifoPeriodStart(Session& session);

// A period box's date: ten characters "dd-mm-yyyy" naming a date; none otherwise.
std::optional<QDate> fifoBoxDate(const QString& text);

// Export's two files in `folder`: <client>.xlsx and <client>_stk.xlsx, "longterm1" for an
// empty client; the client code passes safeFileName.
struct FifoExportFiles {
    QString parcels, stock;
};
FifoExportFiles fifoExportFiles(const QString& folder, const QString& client);

}  // namespace tamvex::gains
