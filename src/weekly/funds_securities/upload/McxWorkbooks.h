// The MCX upload workbooks, filled from templates of the program folder:
//   COM_MCX_EXPORT      sheet "Upload" of "Supervision_Sec_Com.xlsx", saved as "Upload.xlsx"
//   COM_MCX_EXPORT_NEW  sheet "Upload" and the ISIN-wise sheet "details" of
//                       "Supervision_Com_N.xlsx", saved as "MCX_<ddmmyyyy as on>.xlsx"
//   export_isin         the sheet "details" alone (no control of the screen runs it)
//
// "Upload" takes grid rows 2 onwards (columns 1 to 14, the cells' texts) from row 3, under
// two heading rows; "details" one row per client and ISIN from row 3 (export_isin: row 2).
// The written block covers the sheet from row 1 to row 100,000, or further when there are
// more rows; more rows than a sheet holds stop with a "Validate" message and no file.
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "platform/db/Db.h"

namespace tamvex {
class Session;
}

namespace tamvex::fundsec {

struct BalanceResult;

inline constexpr const char* kMcxTemplate = "Supervision_Sec_Com.xlsx";
inline constexpr const char* kMcxNewTemplate = "Supervision_Com_N.xlsx";

// The written path, or nullopt when nothing was written (the user was told why). Errors of
// the workbook layer and of the details query are thrown.
std::optional<QString> COM_MCX_EXPORT(Session& session, const BalanceResult& shown);
std::optional<QString> COM_MCX_EXPORT_NEW(Session& session, const BalanceResult& shown);
std::optional<QString> export_isin(Session& session, const QString& asOnText, const std::vector<Row>& details);

// True when the shown grid has data rows; otherwise tells the user "No data to export for
// <exchange> as on <date>" and nothing is written.
bool hasRowsToExport(Session& session, const BalanceResult& shown);

// The rows a block of `dataRows` rows under `headingRows` rows takes: at least 100,000;
// nullopt (after a "Validate" message) when a sheet cannot hold them.
std::optional<int> blockRows(Session& session, int headingRows, qint64 dataRows);

}  // namespace tamvex::fundsec
