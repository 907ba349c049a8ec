// Show: the date's report rows as grid rows, one text per row with the cells of columns 1
// to the last joined by tabs. The capital-market screens list the final table with the firm
// rules of the display; the clearing-member firms and the commodity database list the rows
// of their own runs.
#pragma once

#include <QDate>
#include <QString>
#include <functional>

#include "daily_collateral/chain/CalcRun.h"

namespace tamvex {
class Session;
}

namespace tamvex::daily {

// Firm rules of the display and the file name (company name prefixes).
bool isIlvar(const Session& session);   // "ILV"
bool isJaxmor(const Session& session);  // "JAXM"

enum class ReportListing {
    Final,           // EN_DAILY_REPORT_FINAL (plain, Ilvar or Jaxmor rules)
    ClearingMember,  // EN_DAILY_REP, or EN_DAILY_REPORT with "New" ticked
    Commodity,       // EN_DAILY_REP of the commodity database
};

struct ShowRequest {
    ReportScreen screen = ReportScreen::Daily65;
    QDate date;         // Text1
    QString segments;   // Text4: the stored EXCH must be one of its comma-separated codes
    bool newBox = false;  // Check1
    QString tmPan;      // mTmPan
};

// Which rows Show lists: the clearing-member firms first (the firm test of Calc), then the
// commodity database; Report New always lists the final table.
ReportListing listingFor(const Session& session, ReportScreen screen);

using RowSink = std::function<void(const QString& tabbed)>;

// The number of rows that listReportRows would list.
qint64 countReportRows(Session& session, const ShowRequest& request);

// Lists the date's rows by party code; returns the count. Values
// are plain text: dates dd-mm-yyyy, numbers plain decimals with ".", Null empty.
qint64 listReportRows(Session& session, const ShowRequest& request, const RowSink& addRow);

}  // namespace tamvex::daily
