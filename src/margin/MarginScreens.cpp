#include "margin/MarginScreens.h"

#include "core/shell/MenuRegistry.h"
#include "margin/import/MG02Imp.h"
#include "margin/statement/MG02Frm.h"

namespace tamvex {

void registerMarginScreens(MenuRegistry& registry)
{
    registry.add(QString::fromLatin1(kMg02ImpMenu), openMg02Imp);
    registry.add(QString::fromLatin1(kMg02FrmMenu), openMg02Frm);
}

}  // namespace tamvex
