// The demo firm's clearing-corporation figures of the client collateral end of day on the day
// the firm is made: per client and segment the collateral and margin the clearing corporation
// reports (EN_NMASS, for "NMASS Calc"), the cash it holds (COLL_MARGIN, beside the allocation
// of "Show" and "Exp(Format)") and its segment-allocation file (EN_SA).
#pragma once

#include <QDate>
#include <QString>

namespace tamvex {
class Db;

// Forty clients with a balance of the date, in CM and most of them in FO; adds nothing when
// the date has rows already. Returns the rows written.
qint64 addClientEodClearingRows(Db& db, const QString& owner, const QDate& date);

}  // namespace tamvex
