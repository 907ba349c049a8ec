// What the MTF posting screen reads in the demo firm: the risk system's MTF figures of the
// clients short of MTF funds (RMS_PCR) and their cash component of the day (RMS_MTF). Some
// need funds moved into their MTF account, the others have a surplus to move back.
#pragma once

#include <QDate>
#include <QString>

namespace tamvex {

class Db;

// Rows written or filled. The stock movement's RMS_PCR rows must be there.
qint64 addMtfPostingDemoData(Db& db, const QString& owner, const QDate& mtfDay);

}  // namespace tamvex
