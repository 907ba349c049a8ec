#include "daily_margin/DailyMarginScreens.h"

#include "core/shell/MenuRegistry.h"
#include "daily_margin/DailyMarginScreen.h"
#include "daily_margin/history/MarginHistoryScreen.h"
#include "daily_margin/short_options/ShortOptionsScreen.h"

namespace tamvex {

void registerDailyMarginScreens(MenuRegistry& registry)
{
    // The earlier Margin Detail screen; its menu "MARGIN Calc" opens the current one.
    registry.add(QString::fromLatin1(dmargin::kDailyMarginMenu), &dmargin::openEarlierMargin);
    registry.add(QString::fromLatin1(dmargin::kShortOptionsMenu), &dmargin::openShortOptions);
    registry.add(QString::fromLatin1(dmargin::kMarginHistoryMenu), &dmargin::openMarginHistory);
}

}  // namespace tamvex
