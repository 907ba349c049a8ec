// The demo rows of the pay-in pledge release: open obligations of the last "NN" settlement
// for a few clients, some beneficiary stock, and margin pledges of the same securities, so
// that the release lists what to unpledge. The pledge valuation and the stock pledge
// statement read the pledge pairs, deposits and holdings the demo already has.
#pragma once

#include <QDate>
#include <QString>
#include <vector>

namespace tamvex {
class Db;

// After the securities ledger, the settlements and the scrips are in.
qint64 addPledgeStatementDemoRows(Db& db, const QString& owner, const std::vector<QDate>& days);

}  // namespace tamvex
