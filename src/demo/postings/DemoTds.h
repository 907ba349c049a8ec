// What the TDS voucher screen reads in the demo firm: two TDS accounts with their rates (the
// section code in the name) and the PAN of a few clients to post them against.
#pragma once

#include <QString>

namespace tamvex {

class Db;

// Rows written or filled.
qint64 addTdsDemoRows(Db& db, const QString& owner);

}  // namespace tamvex
