#include "peak_margin/PeakMarginScreens.h"

#include "core/shell/MenuRegistry.h"
#include "peak_margin/latest_margin/CollateralFrames.h"
#include "peak_margin/latest_margin/LatestExchangeFrame.h"
#include "peak_margin/peak_import/PeakImportScreens.h"
#include "peak_margin/short_penalty/PeakShortScreen.h"
#include "peak_margin/short_penalty/PenaltyLoginStep.h"
#include "peak_margin/allocation_files/AllocationReportScreen.h"

namespace tamvex {

void registerPeakMarginScreens(MenuRegistry& registry)
{
    registry.add(QString::fromLatin1(peak::kPeakImportMenu), peak::openPeakImport);
    registry.add(QString::fromLatin1(peak::kPeakPenaltyMenu), peak::openPeakShortPenalty);
    peak::addPenaltyLoginStep();
    peak::addLatestExchangeFrame();
    peak::addCollateralFrames();
    registry.add(QString::fromLatin1(allocation::kAllocationFileMenu), allocation::openAllocationReportFile);
}

}  // namespace tamvex
