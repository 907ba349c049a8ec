#include "statements/StatementsScreens.h"

#include "core/shell/MenuRegistry.h"
#include "statements/clientmail/FrmEmail_brenik.h"
#include "statements/pmla/PmlaScreen.h"

namespace tamvex {

void registerStatementsScreens(MenuRegistry& registry)
{
    registry.add(QString::fromLatin1(statements::pmla::kPmlaMenu), statements::pmla::openPmla);
    registry.add(QString::fromLatin1(statements::clientmail::kEmailMenu), statements::clientmail::openFrmEmailBrenik);
}

}  // namespace tamvex
