// The MG13 file (end-of-day client margin) of the "Latest Margin" screen's "NMASS files" area,
// for one date and segment. Each client line gives a LATEST_MARGIN row (the date's rows of the
// segment are replaced) and the client's total margin in EN_NMASS: the rows of the date and
// segment whose client code (ACTUAL_CODE, or CODE where that is empty) is the line's get it, a
// client without such a row gets one (cash and non-cash 0). Afterwards every row of both tables
// of the date and segment that has no party code gets the client account whose short name, else
// whose code, is the file's client code.
//
// Layouts (fields from 0, no header): "CM" code 1, margin 3; "FO" and "CD" code 1, margin
// 2 + 4; "MCX" code 2, margin 3 + 4, every line a client and found by ACTUAL_CODE alone;
// "BSEFO" code 1, margin 4; the MCX file's heading line is passed over. A margin is a number
// or blank (0); for "CM" an empty field 3 empties the total margin of a client that has a row.
// The client code is never blank.
// NSE files ("CM", "FO", "CD") are named "C_MG13", "F_MG13" or "X_MG13"..., the last 12
// characters beginning with the date as ddmmyyyy; no other segment passes that check.
//
// Every line is checked first (fields, numbers, widths): one transaction under the date's and
// segment's lock; a file without a client line changes nothing.
#pragma once

#include <QDate>
#include <QString>

#include "core/import/ImportFrame.h"
#include "peak_margin/latest_margin/ClientMarginImport.h"

namespace tamvex::peak {

// Whether an NSE MG13 file name (without folder) fits the segment and the date.
NmassFileFit mg13FileFit(const QString& name, const QString& segment, const QDate& date);

NmassImportResult importMg13File(Session& session, const kit::ImportRequest& request, const QString& segment);

}  // namespace tamvex::peak
