#include "peak_margin/PeakMarginScreens.h"

#include "core/shell/MenuRegistry.h"
#include "peak_margin/PeakImportScreens.h"

namespace tamvex {

void registerPeakMarginScreens(MenuRegistry& registry)
{
    registry.add(QString::fromLatin1(peak::kPeakImportMenu), peak::openPeakImport);
}

}  // namespace tamvex
