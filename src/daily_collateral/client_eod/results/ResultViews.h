// "Show" and "E&xport " of the client end of day. Show rebuilds the date's CLIENT_COLL from
// the Calc's allocation tables and the clearing corporation's cash (or, with NMASS, the
// date's EN_COLREP_FINAL from EN_COLREP_ALLO) in one transaction, then gives the view the grid
// is filled from. Export writes the SA file or the view as a workbook, from the date's rows.
#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "daily_collateral/client_eod/results/EodQuery.h"

namespace tamvex {
class Session;
class RowReplace;
}  // namespace tamvex

namespace tamvex::daily {

struct ResultViewOptions {
    QDate date;          // Text1
    QDate previousBill;  // Text9; invalid when empty
    bool shortage = false;  // Check1 "Shortage Report"
    bool balance = false;   // Check3 "Balance Report"
    bool saFile = false;    // Check7 "SA File"
    bool notFund = false;   // Check8 "Not Fund Allocated"
    bool nmass = false;     // Check4 "NMASS Calc"
    bool bod = false;       // Check5 "BOD": CLIENT_COLL adds the previous bill date's cash-market margin in CM
};

// What the grid shows: "SA File", else "Not Fund Allocated", else (after the rebuild)
// "Shortage Report", "Balance Report", the NMASS rows, or CLIENT_COLL.
enum class EodView { Sa, Fund, Shortage, Balance, Nmass, ClientColl };
EodView eodViewOf(const ResultViewOptions& o);

// The rebuilds, inside the caller's transaction; each returns the rows written.
qint64 rebuildClientColl(Session& session, RowReplace& replace, const ResultViewOptions& o);
qint64 rebuildColrepFinal(Session& session, RowReplace& replace, const QDate& date);

// The view's query for the date (no rebuild).
EodQuery eodViewQuery(Session& session, const ResultViewOptions& o);

// showdata_p: the rebuild of the mode in one transaction, then the view.
EodQuery showdata_p(Session& session, const ResultViewOptions& o);
// The SA file's rows of the date whose clients hold early pay-in: DD-MON-YY date, SN_NO,
// CODE, MIN_MRG, TOTAL_CASH, TOTOAL_NONCASH, EXCESS_COLL, TOT_VAL, SHORT_ALLO, E (the least of
// SHORT_ALLO and the early pay-in), E1 "02", E2 empty.
EodQuery showdata_SA(Session& session, const QDate& date);
// Undistributed deposits of ALLOCATION_COLL_MRG_1, once per active registration of the day.
EodQuery showdata_FUND(Session& session, const QDate& date);
// "Show": the procedure the options pick; a view without a row says "No data found for
// <the view> of <date>".
EodQuery showEodView(Session& session, const ResultViewOptions& o);
// "the SA file of 05-12-2026", "the client collateral of 05-12-2026", ...
QString eodViewName(const ResultViewOptions& o);

// "C_SA_TM_<ddmmyyyy>_01.csv" and "Margin_<ddmmyyyy>.xlsx".
QString saFileName(const QDate& date);
QString eodWorkbookName(const QDate& date);

// "E&xport ": with "SA File" the SA file (no header, twelve comma-separated fields, amounts
// with two decimals), else the view as a workbook with its column names. Written into
// `folder` through a temporary file; without a row nothing is written, the user is told and
// the answer is nullopt.
std::optional<QString> exportEodView(Session& session, const ResultViewOptions& o, const QString& folder);

}  // namespace tamvex::daily
