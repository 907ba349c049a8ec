#include "daily_margin/DailyMarginScreens.h"

#include "core/shell/MenuRegistry.h"
#include "daily_margin/DailyMarginScreen.h"

namespace tamvex {

void registerDailyMarginScreens(MenuRegistry& registry)
{
    registry.add(QString::fromLatin1(dmargin::kDailyMarginMenu), [](Session& session, QWidget* parent) {
        return dmargin::openDailyMargin(session, QString::fromLatin1(dmargin::kDailyMarginMenu), parent);
    });
}

}  // namespace tamvex
