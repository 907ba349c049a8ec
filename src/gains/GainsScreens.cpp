#include "gains/GainsScreens.h"

#include "core/shell/MenuRegistry.h"
#include "gains/derivpl/PlRepScreen.h"
#include "gains/fifo/FifoScreen.h"
#include "gains/fifo_new/FifoNewScreen.h"
#include "gains/fifo_new/OpenLots.h"
#include "gains/mtf_posting/MtfPost.h"
#include "gains/mtf_posting/MtfPostScreen.h"
#include "gains/mtf_statement/MtfStatementScreen.h"

namespace tamvex {

void registerGainsScreens(MenuRegistry& registry)
{
    registry.add(QString::fromLatin1(gains::kFifoMenu), gains::openFifoScreen);
    registry.add(QString::fromLatin1(gains::kMtfPostMenu), gains::openMtfPost);
    registerMtfReportScreen(registry);
    registry.add(QString::fromLatin1(gains::kFifoNewMenu), gains::openFifoNew);
    registry.add(QString::fromLatin1(gains::kPlRepMenu), gains::openPlRep);
}

}  // namespace tamvex
