#include "daily_collateral/margin_detail/MarginDetailCalc.h"

#include "daily_collateral/margin_detail/MarginDetailOptions.h"
#include "daily_collateral/margin_detail/MarginDetailRun.h"

namespace tamvex::daily {

void calcMarginDetail(Session& session, const MarginDetailOptions& options) { runMarginDetailCalc(session, options); }

}  // namespace tamvex::daily
