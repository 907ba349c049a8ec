// The supervision statements of the demo firm's last Fridays, calculated, saved and stored as
// the statement screen does, so that the history has rows before a first calculation.
#pragma once

#include <QDate>
#include <QString>

namespace tamvex {
struct ConnectInfo;
}

namespace tamvex::supv {

struct DemoHistorySummary {
    int statements = 0;
    QDate last;  // the last statement's date (invalid when the ledger is empty)
};

// Runs "Calc Data", "Save Calc Data" and "Show Save Data" for the last `fridays` Fridays on
// or before the last ledger date, over a connection of its own.
DemoHistorySummary createDemoSupervisionHistory(const ConnectInfo& info, const QString& owner = QStringLiteral("SYSADM"),
                                                int fridays = 4);

}  // namespace tamvex::supv
