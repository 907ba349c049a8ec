// The STPI return: the summary rows of one exchange placed into the sheet "STPI" of a copy of
// the template STPI.xlsx, saved in the program folder as <member id>_STPI_<MMMyyyy>.xlsx.
#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <vector>

#include "turnover/stpi/StpiSummary.h"

namespace tamvex {
class Session;
}

namespace tamvex::stpi {

inline constexpr const char* kStpiTemplate = "STPI.xlsx";
inline constexpr const char* kStpiSheet = "STPI";

// What Show put into the grid, and for which dates.
struct StpiShown {
    bool shown = false;
    QDate from, to;
    std::vector<StpiRow> rows;
};

// The boxes at the time of the export.
struct StpiExportOptions {
    QString exchange;  // "NSE" or "BSE"
    QDate from, to;
};

struct StpiCell {
    int row = 0, column = 0;  // 1-based
    QVariant value;           // a number, or null for an empty amount
};

// The cells the rows of the exchange fill. A later row that maps to the same cells replaces
// the earlier one. The custodial charges row ("CLIENT_CUST") has no cell and is left out.
std::vector<StpiCell> stpiCells(const std::vector<StpiRow>& rows, const QString& exchange);

// "Apr-Jun2024" for 01-04-2024 to 30-06-2024.
QString stpiPeriodText(const QDate& from, const QDate& to);
// "12345_STPI_Jun2024.xlsx".
QString stpiFileName(const QString& memberId, const QDate& to);

// Writes the return and says so; the path, or empty text when it refused (a "Validate"
// message: nothing shown for these dates, no member id, no template).
QString exportStpi(Session& session, const StpiShown& shown, const StpiExportOptions& now);

}  // namespace tamvex::stpi
