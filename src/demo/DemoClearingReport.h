// The clearing report's inputs in the demo firm: the day's F&O margins with delivery margin and
// bills with gross premium for a few clients, and sample clearing files (collateral holding,
// option-value summary and detail) for them.
#pragma once

#include <QDate>
#include <QString>

namespace tamvex {

class Db;

// Margin and bill rows of `today` for the first clients of the client group (none when the
// day has margin rows already), and the gross premium of the bills that lack it. Returns rows.
qint64 addClearingReportDemoRows(Db& db, const QString& owner, const QDate& today);

// SEC_PLG_<ddmmyyyy>.csv, OPTVAL_SUMM_<ddmmyyyy>.csv and OPTVAL_DETAIL_<ddmmyyyy>.csv in the folder.
void writeClearingReportSamples(Db& db, const QString& owner, const QString& folder, const QDate& today);

}  // namespace tamvex
