// The limit message and up/down report of the demo firm: a client margin file of the day in
// the samples folder, a few bills of the day that clients owe, and the clients' real-date
// balances of the clearing date before it (built by the balance run when the supervision runs
// left that date without them).
#pragma once

#include <QDate>
#include <QString>

namespace tamvex {

class Db;
struct ConnectInfo;

// The bills and balances; the sample file when `samplesFolder` is set. Rows added.
qint64 addUpDownDemo(Db& db, const ConnectInfo& info, const QString& owner, const QString& samplesFolder, const QDate& today);

}  // namespace tamvex
