#include "firms/FirmsScreens.h"

#include "core/shell/MenuRegistry.h"
#include "firms/zarvo/charges/AdhocScreens.h"
#include "firms/zarvo/daily/DailyScreens.h"

namespace tamvex {

void registerFirmsScreens(MenuRegistry& registry)
{
    (void)registry;
    // Zarvo
    registry.add(QStringLiteral("dl_act"), openDailyActivity);
    registry.add(QStringLiteral("navexport"), openNavExport);
    registry.add(QStringLiteral("ad_chrg"), openAdhocImp);

    // QZE
}

}  // namespace tamvex
