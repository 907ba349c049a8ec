// The register of securities as a report (the report window, Dos Print): the heading of
// the grid as header lines, a group per client and scrip (Client-Scrip) or per scrip and
// client (Scrip-Client), quantities received and delivered summed, the balance running
// within the inner group; with valuation, the rate, the value of the balance and the value
// after the haircut. No grand total.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "registers/security_register/SecurityRegisterLayout.h"

namespace tamvex {

class Report;
class Session;

namespace registers {

Report securityRegisterReport(Session& session, std::vector<SecurityRegisterRow> rows, RegisterGrouping grouping,
                              const QString& fromText, const QString& toText);

// What the report takes from the session (the printer, the heading lines): the same for each
// client's report of a run, so that those can be made without the session, on any thread.
struct SecurityRegisterReportHead {
    QString printerName;
    QStringList headerLines;
};
SecurityRegisterReportHead securityRegisterReportHead(Session& session, RegisterGrouping grouping, const QString& fromText,
                                                      const QString& toText);
Report securityRegisterReport(const SecurityRegisterReportHead& head, std::vector<SecurityRegisterRow> rows,
                              RegisterGrouping grouping);

}  // namespace registers
}  // namespace tamvex
