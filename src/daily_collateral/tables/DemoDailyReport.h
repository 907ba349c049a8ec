// The daily collateral report of the demo firm for its last margin date, so that Show,
// Export and the views have rows before a first Calc; and the member's PAN in the holding
// parameters, which names the upload file.
#pragma once

#include <QDate>
#include <QString>

namespace tamvex {
class Db;
}

namespace tamvex::daily {

struct DemoDailyReportSummary {
    QDate date;        // the report date (invalid when the demo has no margins)
    qint64 rows = 0;   // EN_DAILY_REPORT_FINAL rows of that date
};

// One transaction, set-based; replaces the date's final rows.
DemoDailyReportSummary createDemoDailyReport(Db& db, const QString& owner = QStringLiteral("SYSADM"));

}  // namespace tamvex::daily
