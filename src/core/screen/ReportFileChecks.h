// What the report screens check and write beyond the shared report output: a report without
// rows is told ("No Record Found!") and writes nothing, and "report.pdf" in the program folder.
#pragma once

#include <QString>

namespace tamvex {

class Report;
class Session;

namespace kit {

// True when the report has rows; otherwise tells the user.
bool reportHasRows(Session& session, const Report& report);

// "report.txt" (exportReportText) of a report that has rows; empty text when it has none.
QString exportReportTextOfRows(Session& session, const Report& report, double charsPerInch);

// "report.pdf" in the program folder, replacing an earlier file; empty text when the report
// has no rows.
QString exportReportPdfOfRows(Session& session, const Report& report);

}  // namespace kit
}  // namespace tamvex
