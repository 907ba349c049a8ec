#include "firms/FirmsScreens.h"

#include "core/shell/MenuRegistry.h"
#include "firms/qze/collateral/COLL_REP.h"
#include "firms/qze/ledger/fin_lgr.h"
#include "firms/qze/vallan/VALLAN.h"

namespace tamvex {

void registerFirmsScreens(MenuRegistry& registry)
{
    (void)registry;
    // Zarvo

    // QZE
    registry.add(QString::fromLatin1(qze::vallan::kVallanMenu), qze::vallan::openVallan);
    registry.add(QString::fromLatin1(qze::collateral::kCollateralMenu), qze::collateral::openCollRep);
    registry.add(QString::fromLatin1(qze::ledger::kFinLedgerMenu), qze::ledger::openFinLgr);
}

}  // namespace tamvex
