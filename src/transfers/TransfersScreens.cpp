#include "transfers/TransfersScreens.h"

#include "core/shell/MenuRegistry.h"
#include "transfers/benetoclient/BeneficiaryToClientScreen.h"
#include "transfers/bulk/BulkTransferScreen.h"

namespace tamvex {

void registerTransfersScreens(MenuRegistry& registry)
{
    registry.add(QString::fromLatin1(kBeneToClientMenu), openBeneToClntTrf);
    registry.add(QString::fromLatin1(transfers::bulk::kBulkTransferMenu), openFrmBulkTrf);
}

}  // namespace tamvex
