#include "daily_collateral/margin_detail/MarginDetailCalc.h"

#include "daily_collateral/margin_detail/MarginDetailOptions.h"
#include "supervision/report/ScreenSupport.h"

namespace tamvex::daily {

void calcMarginDetail(Session&, const MarginDetailOptions&)
{
    // The allocation passes are not in this version yet.
    throw supv::Refusal(QStringLiteral("The margin detail calculation is not available in this version yet: nothing was calculated."));
}

}  // namespace tamvex::daily
