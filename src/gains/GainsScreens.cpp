#include "gains/GainsScreens.h"

#include "core/shell/MenuRegistry.h"
#include "gains/fifo/FifoScreen.h"

namespace tamvex {

void registerGainsScreens(MenuRegistry& registry)
{
    registry.add(QString::fromLatin1(gains::kFifoMenu), gains::openFifoScreen);
}

}  // namespace tamvex
