#include "imports/ImportScreens.h"

#include "core/shell/MenuRegistry.h"
#include "imports/screens/ApiImportScreen.h"
#include "imports/screens/ClearingImportScreen.h"

namespace tamvex {

void registerImportScreens(MenuRegistry& registry)
{
    registry.add(QString::fromLatin1(kMg01Menu), openMg01);
    registry.add(QString::fromLatin1(kImpApiMenu), openImpApi);
}

}  // namespace tamvex
