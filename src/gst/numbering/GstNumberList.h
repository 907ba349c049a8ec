// "Show" of the GST number update screen: the ledger rows of the range with their state codes
// and numbers, as the grid's columns 1 to 13 show them.
#pragma once

#include <QStringList>
#include <vector>

#include "gst/numbering/GstNumberingOptions.h"

namespace tamvex {
class Session;
}

namespace tamvex::gst {

// The headings of the grid's columns 1 to 13.
QStringList gstListHeadings();

// "Other" and "Separate": the rows of the scheme's bills by value date (none before a kind
// was chosen: supv::Refusal).
std::vector<QStringList> SHOWDATA(Session& session, const GstNumberingOptions& options);
// The other posting types, with the currency ledger's rows when the link is set.
std::vector<QStringList> SHOWDATA_COMBINE(Session& session, const GstNumberingOptions& options);

}  // namespace tamvex::gst
