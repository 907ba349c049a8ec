// The segment allocation file of the "Latest Margin" screen ("SA files") into EN_SA: one file
// of a segment and date replaces that date's rows of the segment (the segment box's text as it
// stands, so "BSECM" rows are apart from "CM" rows). CSV lines without heading; a line whose
// field 0 is empty is passed over; fields 1-8 are the serial number, client code (not mapped,
// never blank), minimum margin, cash, non-cash, excess collateral, total value and short
// allocation, each to its EN_SA column; a number after field 8 (one moved by "1,234.50") is
// refused. Every line is checked before anything is kept: one transaction under the date's
// and segment's lock; a file without a row changes nothing.
#pragma once

#include <QString>

#include "core/import/ImportFrame.h"

namespace tamvex::peak {

kit::ImportStatus importSegmentAllocation(Session& session, const kit::ImportRequest& request, const QString& segment);

}  // namespace tamvex::peak
