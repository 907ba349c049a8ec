// What the Zarvo pledge and deposit screens read in the demo firm: the clearing
// corporation's F&O collateral report and securities file of the last trading day and of
// today (from the clients' margin pledges), the derivatives positions of those days (from
// the trade book) and the mail master's recipients.
#pragma once

#include <QDate>
#include <QString>

namespace tamvex {

class Db;

// Rows written.
qint64 addZarvoDepositDemoRows(Db& db, const QString& owner, const QDate& lastDay, const QDate& today);

}  // namespace tamvex
