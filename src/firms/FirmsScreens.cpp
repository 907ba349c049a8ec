#include "firms/FirmsScreens.h"

#include "core/shell/MenuRegistry.h"
#include "firms/zarvo/conc/ConcScreens.h"
#include "firms/zarvo/reports/CrystalScreen.h"
#include "firms/zarvo/reports/DealMasterScreen.h"
#include "firms/zarvo/reports/DebitScreen.h"
#include "firms/zarvo/reports/RegisterScreens.h"

namespace tamvex {

void registerFirmsScreens(MenuRegistry& registry)
{
    (void)registry;
    // Zarvo
    registry.add(QLatin1String(kConcImpMenu), openConcImp);
    registry.add(QLatin1String(kDealMenu), openDeal);
    registry.add(QLatin1String(kCrystalMenu), openCrystalWeekly);
    registry.add(QLatin1String(kDebitMenu), openDebitZrv);
    registry.add(QLatin1String(kSebiMfMenu), openSebiMf);
    registry.add(QLatin1String(kVouZrvMenu), openVouZrv);

    // QZE
}

}  // namespace tamvex
