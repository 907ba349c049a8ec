// Demo rows that the staging collectors read beyond the demo back office: margin pledges and
// repledges in the securities ledger, the broker's repledge accounts and self-clearing rows, and
// for the last margin dates the broker's collateral and the margin detail allocation.
#pragma once

#include <QString>

namespace tamvex {
class Db;
}

namespace tamvex::daily {

// One transaction, set-based; adds nothing that is there already. Returns the rows written.
qint64 addDemoCollectorSources(Db& db, const QString& owner = QStringLiteral("SYSADM"), int marginDays = 5);

}  // namespace tamvex::daily
