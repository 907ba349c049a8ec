// The reports of the unpaid securities screen beside "Unpaid Selling Qty": which report a
// "Show" runs and under which file "Export(xls)" writes it, and the two holding reports of
// the pool accounts by settlement.
#pragma once

#include <QDate>
#include <QString>

#include "platform/db/Db.h"

namespace tamvex {

class Session;

namespace unpaid {

inline constexpr const char* kSellingQtyReport = "Unpaid Selling Qty";
inline constexpr const char* kReleaseReport = "CM Coll Release Report";
inline constexpr const char* kCusaHoldingReport = "Cusa Holding-Settno WIse";
inline constexpr const char* kT5ScripwiseReport = "T5 Scripwise Detail";
inline constexpr const char* kCuspaHoldingReport = "CUSPA Holding-Settno WIse";

enum class UnpaidReport { None, SellingQty, Release, ReleaseExchWise, ReleaseCuspa, ReleaseClientWise, T5Scripwise, CusaHolding, CuspaHolding };

// The report chosen by the report type and the boxes "Exch Wise", "CUSPA", "ClientWise"
// (the first ticked one picks the release list).
UnpaidReport chooseReport(const QString& reportType, bool exchWise, bool cuspa, bool clientWise);

struct ExportTarget {
    QString fileName;  // in the program folder; empty: the report has no export
    bool excel = true;      // workbook with the heading row; else CSV without it
    bool message = true;    // "File Successfully Exported : <path>" afterwards
};

// The file of a report's export; ddmmyyyy is the pay-in date.
ExportTarget exportTarget(UnpaidReport report, const QDate& payin);

struct HoldingReportOptions {
    QString client;  // pool account (Cusa) or client (CUSPA); all when empty
    QDate today;     // DAYS are counted to it
};

// "Cusa Holding-Settno WIse": the pool accounts' stock per client, scrip and settlement, with
// the settlement's pay-out date and its age in days, oldest first.
Result cusaSettnoReport(Session& session, const HoldingReportOptions& o);

// "CUSPA Holding-Settno WIse": the unpaid pool account's stock per client, scrip and scroll
// number, from its first date, oldest first.
Result cuspaSettnoReport(Session& session, const HoldingReportOptions& o);

}  // namespace unpaid
}  // namespace tamvex
