// The firm's own margin file of the "Latest Margin" screen into LATEST_MARGIN: a comma-split
// text file without heading, one line per client: code, then its margin in CM, FO, CD, MCX,
// NCDEX, ICEX, NCOM, BCOM and SLB (fields after the tenth ignored). Each line gives nine rows
// of the date, one per segment (an empty field an empty margin); lines that are empty, whose
// code is empty or whose code is "Total" (the file's total) are passed over and counted.
// Every line is checked (ten fields, numbers, a code of at most 20 characters given once)
// before the date's rows are replaced: a bad line is named with its file and field and
// nothing changes; a file without a client line says it has no data lines and changes
// nothing either. The same run
// copies the new margins into the total margin of the date's EN_NMASS rows of the same client
// and segment. One transaction under the date's lock.
#pragma once

#include "core/import/ImportFrame.h"

namespace tamvex::daily {

// `request.dateText` is the date box (dd-mm-yyyy); the Records box gets the lines read.
kit::ImportStatus importOwnMarginFile(Session& session, const kit::ImportRequest& request);

}  // namespace tamvex::daily
