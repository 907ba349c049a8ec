#include "firms/FirmsScreens.h"

#include "core/shell/MenuRegistry.h"
#include "firms/zarvo/collateral/CollateralScreens.h"
#include "firms/zarvo/deposit/DepositScreens.h"
#include "firms/zarvo/masters/MastersScreens.h"

namespace tamvex {

void registerFirmsScreens(MenuRegistry& registry)
{
    // Zarvo
    registry.add(QStringLiteral("plg_imp"), openZrvPledge);
    registry.add(QStringLiteral("dep_exp"), openDepositZrv);
    registry.add(QStringLiteral("per_mst"), openPerZrv);
    registry.add(QStringLiteral("Mar_pos"), openMarginZrv);

    // QZE
}

}  // namespace tamvex
