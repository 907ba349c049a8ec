#include "balance_report/BalanceReportScreens.h"

#include "balance_report/screens/BalanceReportScreen.h"
#include "core/shell/MenuRegistry.h"

namespace tamvex {

void registerBalanceReportScreens(MenuRegistry& registry)
{
    registry.add(QString::fromLatin1(balance::kBalanceReportMenu), balance::openBalanceReport);
}

}  // namespace tamvex
