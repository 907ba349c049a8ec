#include "movement/MovementScreens.h"

#include "core/shell/MenuRegistry.h"
#include "movement/holding_block/FrmHoldingBlock.h"

namespace tamvex {

void registerMovementScreens(MenuRegistry& registry)
{
    registry.add(QString::fromLatin1(movement::kStockMovementMenu), movement::openHoldingBlock);
}

}  // namespace tamvex
