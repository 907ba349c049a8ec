#include "firms/FirmsScreens.h"

#include "core/shell/MenuRegistry.h"
#include "firms/zarvo/collateral/CollateralScreens.h"

namespace tamvex {

void registerFirmsScreens(MenuRegistry& registry)
{
    (void)registry;
    // Zarvo
    registry.add(QStringLiteral("plg_imp"), openZrvPledge);

    // QZE
}

}  // namespace tamvex
