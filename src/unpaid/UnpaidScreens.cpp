#include "unpaid/UnpaidScreens.h"

#include "core/shell/MenuRegistry.h"
#include "unpaid/allocation/DematAllocationScreen.h"

namespace tamvex {

void registerUnpaidScreens(MenuRegistry& registry)
{
    registry.add(QLatin1String(unpaid::kUnpaidSellMenu), unpaid::openDematAllocation);
}

}  // namespace tamvex
