// "Export" of the screen "Financial and Bank Book Export": the grid that "Show" filled, as
// the exchange's file in the program folder, only while the boxes still say what "Show" was
// given.
#pragma once

#include <QString>
#include <optional>

#include "weekly/fin_bank/FinBankRequest.h"

namespace tamvex {
class ReportGrid;
class Session;
}

namespace tamvex::finbank {

struct LedgerFile;

// Lays the file out in the grid: its captions in row 0 from column 1, one row per file row
// (the grid takes the rows of `file` over and reads them as it draws and exports), the
// columns fitted, one redraw.
void showInGrid(ReportGrid& grid, LedgerFile& file);

// What a Show or an export is of, for the "No data ..." messages: "Fin Ledger NSE 07-02-2022
// to 14-02-2022".
QString shownText(const FinBankRequest& request);

// Writes the grid under the name of Export's rules (FinBankDispatch.h) and reports the path.
// Refuses with a "Validate" message when nothing was shown or the boxes now differ from
// those of the last "Show" (`shown`), and when the name needs the member PAN of a missing
// HOLD_PARA; writes nothing when the grid has no data rows, and replaces an existing file
// only when the user agrees (FileExport.h). The path written, or nullopt. Errors of the
// write are thrown.
std::optional<QString> exportShown(Session& session, const std::optional<FinBankRequest>& shown, const FinBankRequest& now,
                                   const FinBankParameters& parameters, const ReportGrid& grid);

}  // namespace tamvex::finbank
