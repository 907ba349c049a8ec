// The margin detail "Calc" ("Detail Calculation") of the demo's margin dates: the broker's own
// row, the clients' staging, remaining deposits and FD/guarantee split that the daily
// collateral reports of those dates read, made by the program's own run from the demo's inputs
// (the broker's cash rows, segment order, guarantees, margins, balances and repledges).
#pragma once

#include <QDate>
#include <QString>
#include <vector>

namespace tamvex {
struct ConnectInfo;

// Over a session of its own, in the capital-market or commodity mode, as the screen runs it
// after its load with each date typed in. `dates` empty: every date of the broker's cash rows
// (CASH_ALLOCATE) for which the client balances are built. Returns the dates run.
int runDemoMarginDetail(const ConnectInfo& info, const QString& owner, bool commodity, const QDate& today,
                        const std::vector<QDate>& dates = {});

}  // namespace tamvex
