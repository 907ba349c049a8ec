#include "margin/MarginScreens.h"

#include "core/shell/MenuRegistry.h"
#include "margin/branch/Margin_Rep.h"
#include "margin/import/MG02Imp.h"
#include "margin/posting/MG02POST.h"
#include "margin/statement/MG02Frm.h"

namespace tamvex {

void registerMarginScreens(MenuRegistry& registry)
{
    registry.add(QString::fromLatin1(kMg02ImpMenu), openMg02Imp);
    registry.add(QString::fromLatin1(kMg02FrmMenu), openMg02Frm);
    registry.add(QString::fromLatin1(kMg02PostMenu), openMg02Post);
    registry.add(QString::fromLatin1(kMarginRepMenu), openMarginRep);
}

}  // namespace tamvex
