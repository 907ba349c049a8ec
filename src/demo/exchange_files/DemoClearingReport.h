// The clearing report's inputs in the demo firm: delivery margins and gross premiums in the
// margin files and bills, and sample clearing files (collateral holding, option-value summary
// and detail) for a few clients.
#pragma once

#include <QDate>
#include <QString>

namespace tamvex {

class Db;

// The gross premium of the bills, the delivery margin of every other margined client of the
// last trading day, and, when the currency back office (CURR) is there, its bills' gross
// premium and a few clients' margins of that day. Returns the rows written.
qint64 addClearingReportDemoRows(Db& db, const QString& owner, const QDate& lastDay);

// SEC_PLG_<ddmmyyyy>.csv, OPTVAL_SUMM_<ddmmyyyy>.csv and OPTVAL_DETAIL_<ddmmyyyy>.csv in the folder.
void writeClearingReportSamples(Db& db, const QString& owner, const QString& folder, const QDate& today);

}  // namespace tamvex
