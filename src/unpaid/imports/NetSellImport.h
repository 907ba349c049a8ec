// The net sell quantities of the "IMP" screen's frame "NET SELL QTY": the last file imported,
// kept in DEMAT_ALLO1 (kDematAllo1) for every workstation; the collateral release reads it
// when its "Net Sale Qty" box is ticked.
#pragma once

#include "core/schema/SecuritiesTables.h"

namespace tamvex {

class Session;

namespace unpaid {

// Makes sure DEMAT_ALLO1 has its layout.
void ensureNetSellTable(Session& session);

}  // namespace unpaid
}  // namespace tamvex
