#include "daily_margin/DailyMarginScreens.h"

#include "core/shell/MenuRegistry.h"
#include "daily_margin/DailyMarginScreen.h"
#include "daily_margin/MarginHistoryScreen.h"
#include "daily_margin/ShortOptionsScreen.h"

namespace tamvex {

void registerDailyMarginScreens(MenuRegistry& registry)
{
    registry.add(QString::fromLatin1(dmargin::kDailyMarginMenu), [](Session& session, QWidget* parent) {
        return dmargin::openDailyMargin(session, QString::fromLatin1(dmargin::kDailyMarginMenu), parent);
    });
    registry.add(QString::fromLatin1(dmargin::kShortOptionsMenu), &dmargin::openShortOptions);
    registry.add(QString::fromLatin1(dmargin::kMarginHistoryMenu), &dmargin::openMarginHistory);
}

}  // namespace tamvex
