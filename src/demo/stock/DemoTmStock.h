// The demo rows of the trading-member stock report: clients of the trading-member branches
// (derivatives in the owner's client master, currency in CURR's) with collateral stock in
// the derivatives securities ledger, the exchanges' approved lists with member caps (one of
// them exceeded), an illiquid scrip, the daily-limit date, the rates of the settlements the
// screen picks, and free own-account holdings of one ordinary client.
#pragma once

#include <QDate>
#include <QString>
#include <vector>

namespace tamvex {
class Db;

// After the scrips, settlements, rates and clients are in; `days` the demo's trading days,
// `today` the day the firm is made (the screen's As On date). Returns the rows added.
qint64 addTmStockDemoRows(Db& db, const QString& owner, const std::vector<QDate>& days, const QDate& today);

}  // namespace tamvex
