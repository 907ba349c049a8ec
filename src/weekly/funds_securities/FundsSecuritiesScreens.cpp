#include "weekly/funds_securities/FundsSecuritiesScreens.h"

#include "core/shell/MenuRegistry.h"
#include "weekly/funds_securities/BalanceScreen.h"

namespace tamvex {

void registerFundsSecuritiesScreens(MenuRegistry& registry)
{
    registry.add(QStringLiteral("finsec"), openFundsSecuritiesScreen);
}

}  // namespace tamvex
