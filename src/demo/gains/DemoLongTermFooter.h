// The back office's footer of the long-term report ("View" of the FIFO screen): one
// REPORTMSG row of type "Long Term".
#pragma once

#include <QString>

namespace tamvex {

class Db;

// Rows written (none when the firm already has a "Long Term" footer).
qint64 addLongTermFooterDemoRows(Db& db, const QString& owner);

}  // namespace tamvex
