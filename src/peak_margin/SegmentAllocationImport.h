// The segment allocation file of the "Latest Margin" screen ("SA files") into EN_SA: one file
// of a segment and date replaces that date's rows of the segment (the segment box's text as it
// stands, so "BSECM" rows are apart from "CM" rows). Comma-split lines without heading; a line
// whose field 0 is empty is passed over; fields 1-8 are the serial number, client code (not
// mapped), minimum margin, cash, non-cash, excess collateral, total value and short allocation.
// Every line is checked (fields, numbers, widths) before anything is kept: one transaction
// under the date's and segment's lock; a file without a row changes nothing.
#pragma once

#include <QString>

#include "core/import/ImportFrame.h"

namespace tamvex::peak {

kit::ImportStatus importSegmentAllocation(Session& session, const kit::ImportRequest& request, const QString& segment);

}  // namespace tamvex::peak
