#include "firms/FirmsScreens.h"

#include "core/shell/MenuRegistry.h"
#include "firms/zarvo/collateral/CollateralScreens.h"
#include "firms/zarvo/deposit/DepositScreens.h"

namespace tamvex {

void registerFirmsScreens(MenuRegistry& registry)
{
    (void)registry;
    // Zarvo
    registry.add(QStringLiteral("plg_imp"), openZrvPledge);
    registry.add(QStringLiteral("dep_exp"), openDepositZrv);

    // QZE
}

}  // namespace tamvex
