// What the stock screens repeat: the window a screen opens in, and "Dos Print" and "Export"
// of the report just shown, as "report.txt" at the stock reports' pitch.
#pragma once

#include <QString>

class QVBoxLayout;
class QWidget;

namespace tamvex {

class Report;
class Session;

namespace stock {

// "Dos Print": the report's "report.txt" (when it has rows) handed to the print command.
void printShownReport(Session& session, const Report& report);

// "Export": the report's "report.txt" (when it has rows), then "Report Exported Successfully".
void exportShownReport(Session& session, const Report& report);

}  // namespace stock
}  // namespace tamvex
