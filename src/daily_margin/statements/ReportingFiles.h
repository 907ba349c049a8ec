// MARGIN_EXP: the exchange's client margin reporting file of a day, one line per client row
// of MARGIN_DEPOSIT in the exchange's layout (NFO and NCOM, NSE, NSESX, MCX, NCDEX), written
// Windows-1252 with CRLF through TextFile.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/db/numbers/Decimal8.h"

namespace tamvex {
class Session;
struct OwnColumns;
}  // namespace tamvex

namespace tamvex::dmargin {

// The commodity margin columns the MCX and NCDEX layouts read, added when missing.
extern const OwnColumns kFoMarginMcAllocation;
extern const OwnColumns kFoMarginNcReport;

enum class ReportingLayout { None, NfoNcom, Nse, Nsesx, Mcx, Ncdex };

// The layout of the exchange text, compared exactly; None for "BCOM", "ICEX" and any other
// (and for "NCOM" on the earlier screen).
ReportingLayout reportingLayout(const QString& exchange, bool earlierScreen = false);

// An amount as the database holds it: nullopt is empty.
using Amount = std::optional<Decimal8>;

// The collected (_C) and shortfall (_D) reporting amounts of a row from its SPANMARGIN,
// DELVMGN, MTMLOSS and DEPOSIT_FINAL, empty values propagating as in SQL.
struct ReportingAmounts {
    Amount initC, othC, mtmC, initD, othD, mtmD;
};
// The earlier screen's INIT and MTM amounts follow older rules.
ReportingAmounts reportingAmounts(const Amount& span, const Amount& delv, const Amount& mtmLoss, const Amount& deposit,
                                  bool earlierScreen = false);

struct ReportingFileOptions {
    QDate day;         // "Date"
    QString exchange;  // "Exchange"
    QString path;      // where to write (resolved from "Export File")
    // The earlier Margin Detail screen: NCOM has no layout, the MCX and NCDEX rows without
    // requirement are left out, the older amounts.
    bool earlierScreen = false;
};

// The file's lines (the NCDEX header first) for the day and exchange; an exchange without a
// layout gives none. For MCX and NCDEX the member id (NSETRDID of the commodity PARA row of
// the exchange) goes into gMemberId first; a supv::Refusal when it is empty or missing.
QStringList reportingFileLines(Session& session, const ReportingFileOptions& options);

// The path the "Export File" box stands for: a legacy Windows path ("C:\F_MRG_TM_..CSV") is
// its file name in the program folder; any other path keeps its folder. The file name
// passes safeFileName. Empty when the box names no file.
QString reportingFilePath(Session& session, const QString& boxText);

// Writes the lines to the path, Windows-1252 with CRLF, replacing a file that exists; a
// failure leaves no partial file.
void writeReportingFile(const QString& path, const QStringList& lines);

// The lines, written to options.path; the number of lines. Nothing is written when the day
// has no rows for the exchange (0).
int MARGIN_EXP(Session& session, const ReportingFileOptions& options);

}  // namespace tamvex::dmargin
