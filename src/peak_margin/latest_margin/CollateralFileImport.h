// The collateral files of the "Latest Margin" screen ("Colleteral Imp") into COLL_MARGIN: one
// file of a segment and date replaces that date's rows of the stored segment, then the date's
// rows without a back-office code are given one from the party master. Layouts (fields from 0;
// the text layouts drop their first line; a line with an empty field 0 is passed over):
//
//   layout           chosen by                 CMCODE TMCODE TMNAME ACTUAL_CODE CASH  (new: MINI_MRG 3,
//   clearing member  none of the others        0      1      2      3           4      CASH_OTH 5,
//   trading member   "TM" ticked               -      0      -      1           2      NON_CASH 6,
//   BSE              segment BSECM/BSEFO       2      3      4      5           11     SHORT_ALLO 7)
//   new              "NEW" ticked              0      1      -      2           4
//   MCX workbook     segment MCX               A      B      -      C           G  (first sheet, every row)
//
// The BSE layout stores "CM" or "FO"; the others the segment chosen. Codes: firms "HES*" by a
// client party's short name, then by its code; other firms by any party's short name, or the
// code of a party without one; the MCX workbook in the commodity back office by the MCX rows of
// PARTYMST_FIXES alike. A party key of two rows that a row looks up refuses the import naming
// it. Every field is read to its COLL_MARGIN column (ACTUAL_CODE never blank; a number after
// the layout's last field, one moved by "1,234.50", refused) before anything is kept: one
// transaction under the date's and segment's lock; a file without a row changes nothing.
#pragma once

#include <QString>

#include "core/import/ImportFrame.h"

namespace tamvex::peak {

enum class CollateralLayout { ClearingMember, TradingMember, Bse, New, McxWorkbook };

// The layout the segment box and the "TM" and "NEW" ticks choose.
CollateralLayout collateralLayout(const QString& segment, bool tm, bool newLayout);

struct CollateralRequest {
    kit::ImportRequest file;  // the date box, the file box, the Records box
    QString segment;     // the segment box
    bool tm = false;
    bool newLayout = false;
};

kit::ImportStatus importCollateralFile(Session& session, const CollateralRequest& request);

}  // namespace tamvex::peak
