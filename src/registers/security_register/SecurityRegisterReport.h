// The register of securities as a report (the report window, Dos Print): the heading of
// the grid as header lines, a group per client and scrip (Client-Scrip) or per scrip and
// client (Scrip-Client), quantities received and delivered summed, the balance running
// within the inner group; with valuation, the rate, the value of the balance and the value
// after the haircut. No grand total.
#pragma once

#include <QString>
#include <vector>

#include "registers/security_register/SecurityRegisterLayout.h"

namespace tamvex {

class Report;
class Session;

namespace registers {

Report securityRegisterReport(Session& session, std::vector<SecurityRegisterRow> rows, RegisterGrouping grouping,
                              const QString& fromText, const QString& toText);

}  // namespace registers
}  // namespace tamvex
