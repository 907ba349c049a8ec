// The walk both older fills make over their rows, ordered by client and scrip: a scrip is
// closed before the first row of the next one and after the last row of all.
#pragma once

#include <functional>

#include "platform/db/Db.h"

namespace tamvex::gains {

// Calls `each` for every row of `rs`, `closeScrip(false)` before each row whose TRN_CLIENTCD
// or TRN_SCRIP differs from the row before, and `closeScrip(true)` after the last row. False
// when `rs` held no row (and nothing was called).
bool eachRowByScrip(Result& rs, const std::function<void(const Row&)>& each, const std::function<void(bool last)>& closeScrip);

}  // namespace tamvex::gains
