// What the LiquidBees screen and the charge slab master read: the fund's scrip held in the
// firm's beneficiary account for twenty clients since a month before the last trading day,
// its daily factors over the last ten trading days, and two slab sets of the head office.
#pragma once

#include <QDate>
#include <QString>
#include <vector>

namespace tamvex {
class Db;

// After addSecuritiesDemoData; returns the rows added.
qint64 addLiquidBeesDemoRows(Db& db, const QString& owner, const std::vector<QDate>& days);

}  // namespace tamvex
