#include "gains/GainsScreens.h"

#include "core/shell/MenuRegistry.h"
#include "gains/mtf_statement/MTFREPORT.h"

namespace tamvex {

void registerGainsScreens(MenuRegistry& registry)
{
    (void)registry;
    registerMtfReportScreen(registry);
}

}  // namespace tamvex
