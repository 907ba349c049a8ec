// The ASM/OTM margin file of the "Latest Margin" screen's "NMASS files" area into EN_ASMOTM:
// an additional F&O margin per client, which the client collateral end of day adds to the
// client's FO margin. The first line is dropped; empty lines and lines whose field 0 is empty
// are passed over; each other line is a client: field 5 the code (never blank), field 9 the
// margin (blank: none), a number after it (one moved by "1,234.50") refused. The
// date's "FO" rows are replaced in one transaction under the date's and segment's lock; the
// segment box is not read. Every line is checked (fields, number, widths); a file without a
// client changes nothing.
#pragma once

#include "peak_margin/latest_margin/ClientMarginImport.h"

namespace tamvex::peak {

NmassImportResult importAsmOtmMargin(Session& session, const kit::ImportRequest& request);

// Shared by the two imports of the area: "Date is Missing!" for an empty date box; the count
// of lines taken in the Records box, every thousand and at the end (none while none is taken).
bool refuseMissingDate(Session& session, const kit::ImportRequest& request);
void showTaken(const kit::ImportRequest& request, qint64 taken, bool last);

}  // namespace tamvex::peak
