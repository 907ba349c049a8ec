#include "transfers/TransfersScreens.h"

#include "core/shell/MenuRegistry.h"
#include "transfers/benetoclient/BeneToClntTrf_New.h"

namespace tamvex {

void registerTransfersScreens(MenuRegistry& registry)
{
    registry.add(QString::fromLatin1(kBeneToClientMenu), openBeneToClntTrf);
}

}  // namespace tamvex
