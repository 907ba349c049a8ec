// The collateral response file of the "Latest Margin" screen's "NMASS files" area into EN_RESP,
// then the cash of EN_NMASS. Every line is read (no heading); a line is taken when its field 15
// is "01050100": field 1 the segment ("CM", "FO", "CD"), 5 the client code (never blank), 7
// the cash; a number after field 15 (one moved by "1,234.50") is refused. The
// date's rows of EN_RESP are replaced, all segments. Then, per client and segment, the
// response cash + the client's cash value at the clearing corporation (EN_STOCKRPLG, its
// segment names "NFO", "NSE", "NSE-SX" read as "FO", "CM", "CD") + on "FO" the client's option
// MTM of the date (EN_OPTMTM) is summed into this connection's EN_CASHUPD, and becomes the CASH
// of the date's EN_NMASS rows whose client and segment the response file names (rows are never
// added there). All of it one transaction, under the date's locks of EN_RESP and EN_NMASS; a
// file without a taken line changes nothing.
#pragma once

#include "core/schema/OwnTable.h"
#include "core/schema/work_tables/TempTable.h"
#include "peak_margin/latest_margin/AsmOtmImport.h"

namespace tamvex::peak {

// WDATE, ACTUAL_CODE (never written), CODE, CASH, FILENAME, SEGMENT; read only by the import.
extern const OwnTable kEnResp;
// WDATE, CODE, SEGMENT, CASH: the summed cash of the last response run on this connection;
// NAMED 1 where the response file names the client and segment.
extern const TempTable kEnCashUpd;

NmassImportResult importCollateralResponse(Session& session, const kit::ImportRequest& request);

}  // namespace tamvex::peak
