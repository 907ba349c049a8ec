// The pay-in instruction report of a settlement (detail, consolidated per ISIN, or pre-payin)
// in one of its three layouts, its text export "report.txt" and "Dos Print", and the
// beneficiary holding report. Each report is one query whose rows go into the report layer.
// The layouts are built in: the report layer reads no replacement layout file (PAYINRP.RPT and
// the like); a replacement layout would be a definition in this program's own report format.
#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "platform/db/Db.h"

class QWidget;

namespace tamvex {

class Report;
class Session;

namespace payin_reports {

enum class PayinOrder { None, ClientScrip, ScripNameClient, BranchClientScrip, Isin };

struct PayinReportOptions {
    QString settNo{};            // "Sett No"
    QDate execDate{};            // "Exec. Date", printed on every row
    QString client{};            // "Client": one client, or every client when empty
    bool consolidate = true;   // "Consolidate ISIN"
    bool prePayin = false;     // "Pre Payin": overrides the other options
    QString prePayinRefNo{};     // "Ref No(PP)"
    int layout = 1;            // "1" or "2"
    bool cdsl = false;         // "CDSL" (else NSDL): the clearing ids of the consolidated report
    bool pageBreak = false;    // "Page Break"
    PayinOrder order = PayinOrder::ClientScrip;
};

enum class PayinQuery { Detail, Consolidated, PrePayin };
PayinQuery queryKind(const PayinReportOptions& options);

// The report's query and its binds (the station's clearing ids read first).
struct PayinReportSql {
    QString sql{};
    Binds binds{};
};
PayinReportSql payinReportSql(Session& session, const PayinReportOptions& options);

// ShowSTTRep: the query run and its rows in the chosen layout ("PayinRP" for layout 1,
// "PAYINRP2" for layout 2, "PayinRP1" for the pre-payin report).
Report ShowSTTRep(Session& session, const PayinReportOptions& options);

// STTExport: the report as paginated text, 60 lines a page at 15 characters an inch, into
// "report.txt" of the program folder. The path.
QString STTExport(Session& session, const PayinReportOptions& options);
// "Dos Print(F12)": STTExport, then the installation's print command.
bool payinDosPrint(Session& session, const PayinReportOptions& options);

// The printer setting of the pay-in reports.
inline constexpr const char* kPayinPrinterReport = "Payin";

// "Ben Holding": each client's settlement and beneficiary balance per scrip of the settlement
// ("BenHold_PayinRP"). Empty settlement: "Settlement No is Missing" and no report.
std::optional<Report> ShowBenHoldReport(Session& session, const QString& settNo);

// The report window of both reports, caption "Payin Report ".
void viewPayinReport(Session& session, const Report& report, QWidget* parent);

}  // namespace payin_reports
}  // namespace tamvex
