// Demo rows that the balance reporting Calc reads beyond the demo back office: the segment
// percentages and a charge of the masters ("BAL Master"), the member codes of the
// self-clearing rows, and the broker's cash with the clearing corporations on the last
// trading day (the screen's default date) and on the last bill date before it.
#pragma once

#include <QDate>
#include <QString>

namespace tamvex {
class Db;

// Adds nothing that is there already; returns the rows written.
qint64 addBalanceReportDemoData(Db& db, const QString& owner, const QDate& lastDay);

}  // namespace tamvex
