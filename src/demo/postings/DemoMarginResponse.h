// What the fund voucher screen reads in the demo firm: three QZE clients with margin accounts
// ending "BMC" and mandatory bank accounts, their pending deposit and withdrawal vouchers in
// QZE_VOU for the day, and the bank's answer to the day's deposits as a sample response file.
#pragma once

#include <QDate>
#include <QString>

namespace tamvex {

class Db;

// Rows written; nothing when the clients exist already.
qint64 addMarginResponseDemoRows(Db& db, const QString& owner, const QDate& today);
// The deposit response file "QZE7<ddMM>.csv" for the day's first two deposits, in the folder;
// its name.
QString writeMarginResponseSample(const QString& folder, const QDate& today);

}  // namespace tamvex
