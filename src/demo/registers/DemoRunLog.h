// What the Run Log screen lists in the demo firm: the runs of the day it is made (its last
// trading day), the administrator's postings and the clerk's imports, one of which failed.
#pragma once

#include <QDate>
#include <QString>

namespace tamvex {

class Db;

// Rows written.
qint64 addRunLogDemoRows(Db& db, const QString& owner, const QDate& day);

}  // namespace tamvex
