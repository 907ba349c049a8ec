#include "gains/GainsScreens.h"

#include "core/shell/MenuRegistry.h"
#include "gains/derivpl/PlRepScreen.h"
#include "gains/fifo/FifoScreen.h"
#include "gains/mtf_posting/MtfPost.h"
#include "gains/mtf_posting/MtfPostScreen.h"

namespace tamvex {

void registerGainsScreens(MenuRegistry& registry)
{
    registry.add(QString::fromLatin1(gains::kFifoMenu), gains::openFifoScreen);
    registry.add(QString::fromLatin1(gains::kMtfPostMenu), gains::openMtfPost);
    registry.add(QString::fromLatin1(gains::kPlRepMenu), gains::openPlRep);
}

}  // namespace tamvex
