#include "gst/GstScreens.h"

#include "core/shell/MenuRegistry.h"

namespace tamvex {

void registerGstScreens(MenuRegistry& registry)
{
    (void)registry;
}

}  // namespace tamvex
