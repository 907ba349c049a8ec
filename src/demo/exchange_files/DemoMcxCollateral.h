// The MCX client collateral and margin files that the NMASS COMM screen imports in the demo
// firm: some clients with cash and non-cash collateral, their margins, and the firm's own
// account line.
#pragma once

#include <QDate>
#include <QString>

namespace tamvex {

class Db;

// Writes mcx_collateral/MCX_CASH_NONCASH_ddmmyyyy.csv and MCX_MRG_ddmmyyyy.csv under
// `folder`; returns the files written.
int writeMcxCollateralSamples(Db& db, const QString& owner, const QString& folder, const QDate& date);

}  // namespace tamvex
