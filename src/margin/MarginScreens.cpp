#include "margin/MarginScreens.h"

#include "core/shell/MenuRegistry.h"
#include "margin/import/MG02Imp.h"

namespace tamvex {

void registerMarginScreens(MenuRegistry& registry)
{
    registry.add(QString::fromLatin1(kMg02ImpMenu), openMg02Imp);
}

}  // namespace tamvex
