// The compliance ledger: per client and day, the figures the PCR run stored in DORVAPCR
// (holding value, total margin, financial balance, security value and balance) and the
// short or excess they leave; the grid's lines, the report, and its files "report.txt"
// (15 characters an inch) and "report.pdf" in the program folder.
#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace tamvex {

class Report;
class Session;

namespace registers {

struct ComplianceOptions {
    QString fromText, toText;  // "dd-mm-yyyy" as typed; a box without a date lists nothing
    QString client;            // empty: every client
    bool marginOnly = false;   // only days with a margin (the grid and the report test differently)
    bool pdf = false;          // Export writes "report.pdf"
};

// One grid line; an amount is empty when a figure it adds up is null.
struct ComplianceLine {
    QString code, name;
    QDate date;
    std::optional<double> holding, totalMargin, finBal, secValue, secBal, net;
    bool isShort() const { return net && *net < 0; }
};

// The grid's lines by code and date: net = financial balance + holding + security value -
// total margin + security balance; "Margin Only" keeps the days whose total margin
// (initial margin plus mark-to-market) is not 0.
std::vector<ComplianceLine> complianceLines(Session& session, const ComplianceOptions& o);

// The report: its net value takes the mark-to-market off once more, and "Margin Only" keeps
// the days whose initial margin alone is not 0.
Report complianceReport(Session& session, const ComplianceOptions& o);

// Writes the report to "report.pdf" (o.pdf) or "report.txt" in the program folder; the path,
// or empty text when the report has no rows (the user is told, nothing is written).
QString exportComplianceLedger(Session& session, const ComplianceOptions& o);

}  // namespace registers
}  // namespace tamvex
