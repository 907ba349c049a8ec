// What the MTF statement reads in the demo firm on the MTF day: the funded stock of the
// clients that hold MTF positions that day (MTF_DETAIL with scrips and funded values),
// collateral stock in the clients' collateral accounts, the exchange's VaR margins of the
// scrips and a rate of the day for each of them.
#pragma once

#include <QDate>
#include <QString>

namespace tamvex {

class Db;

// Rows written. The stock movement's MTF positions of the day must be there.
qint64 addMtfStatementDemoRows(Db& db, const QString& owner, const QDate& mtfDay);

}  // namespace tamvex
