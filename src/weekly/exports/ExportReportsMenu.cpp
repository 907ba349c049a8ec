#include "weekly/exports/ExportReportsMenu.h"

#include "core/shell/MenuRegistry.h"
#include "weekly/exports/ExportReportsScreen.h"

namespace tamvex {

void registerExportReportsScreens(MenuRegistry& registry)
{
    registry.add(QStringLiteral("payinholdexp"), exports::openExportReports);
}

}  // namespace tamvex
