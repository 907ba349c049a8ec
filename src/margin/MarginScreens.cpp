#include "margin/MarginScreens.h"

#include "core/shell/MenuRegistry.h"
#include "margin/branch/BranchMarginScreen.h"
#include "margin/import/MarginFileImportScreen.h"
#include "margin/posting/MarginPostingScreen.h"
#include "margin/statement/ClientMarginReportScreen.h"

namespace tamvex {

void registerMarginScreens(MenuRegistry& registry)
{
    registry.add(QString::fromLatin1(kMg02ImpMenu), openMg02Imp);
    registry.add(QString::fromLatin1(kMg02FrmMenu), openMg02Frm);
    registry.add(QString::fromLatin1(kMg02PostMenu), openMg02Post);
    registry.add(QString::fromLatin1(kMarginRepMenu), openMarginRep);
}

}  // namespace tamvex
