// What the early pay-in screen reads in the demo firm: the early pay-in settings of PARA and its
// control account, and the early deliveries of a third of the clients who sold on the last
// trading day, both as EDIS-blocked securities-ledger rows and as imported exchange-file rows.
#pragma once

#include <QDate>
#include <QString>

namespace tamvex {

class Db;

// Rows written or filled.
qint64 addEarlyPayinDemoRows(Db& db, const QString& owner, const QDate& day);

}  // namespace tamvex
