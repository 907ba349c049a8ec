// Demo rows that the daily collateral runs read beyond the demo back office: margin pledges and
// repledges in the securities ledger, the broker's masters ("Master": repledge accounts,
// self-clearing rows, the segment order of the remaining deposits) and, for the last margin
// dates, the broker's cash, deposits and guarantees and the firm's own account's margins,
// which the margin detail Calc ("Detail Calculation", DemoMarginDetail) allocates.
#pragma once

#include <QString>

namespace tamvex {
class Db;

// One transaction, set-based; adds nothing that is there already. Returns the rows written.
qint64 addDemoCollectorSources(Db& db, const QString& owner = QStringLiteral("SYSADM"), int marginDays = 5);

}  // namespace tamvex
