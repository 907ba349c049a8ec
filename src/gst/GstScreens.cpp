#include "gst/GstScreens.h"

#include "core/shell/MenuRegistry.h"
#include "gst/numbering/GstUpdateScreen.h"

namespace tamvex {

void registerGstScreens(MenuRegistry& registry)
{
    registry.add(QLatin1String(gst::kGstUpdateMenu), gst::openGstUpdate);
}

}  // namespace tamvex
