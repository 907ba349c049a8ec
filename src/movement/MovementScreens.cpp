#include "movement/MovementScreens.h"

#include "core/shell/MenuRegistry.h"
#include "movement/holding_block/HoldingBlockScreen.h"
#include "movement/mtf_posting/MtfPosting.h"
#include "movement/mtf_posting/MtfPostingScreen.h"

namespace tamvex {

void registerMovementScreens(MenuRegistry& registry)
{
    registry.add(QString::fromLatin1(movement::kStockMovementMenu), movement::openHoldingBlock);
    registry.add(QString::fromLatin1(movement::kMtfPostingMenu), movement::openMtfPosting);
}

}  // namespace tamvex
