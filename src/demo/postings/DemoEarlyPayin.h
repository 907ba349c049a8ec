// What the early pay-in screen reads in the demo firm besides the early deliveries of the
// securities ledger: the early pay-in settings of PARA, its control account, and the last
// trading day's early deliveries as imported exchange-file rows (for "File Import").
#pragma once

#include <QDate>
#include <QString>

namespace tamvex {

class Db;

// Rows written or filled.
qint64 addEarlyPayinDemoRows(Db& db, const QString& owner, const QDate& day);

}  // namespace tamvex
