#include "firms/FirmsScreens.h"

#include "core/shell/MenuRegistry.h"
#include "firms/zarvo/allocation/AlloZrvScreen.h"
#include "firms/zarvo/rms/RmsExportScreen.h"
#include "firms/zarvo/stock/StockRepScreen.h"
#include "firms/zarvo/stock/StockZrvScreen.h"

namespace tamvex {

void registerFirmsScreens(MenuRegistry& registry)
{
    (void)registry;
    // Zarvo
    registry.add(QString::fromLatin1(zarvo::stock::kStockZrvMenu), zarvo::stock::openStockZrv);
    registry.add(QString::fromLatin1(zarvo::stock::kStockRepMenu), zarvo::stock::openStockRep);
    registry.add(QString::fromLatin1(zarvo::allocation::kAlloZrvMenu), zarvo::allocation::openAlloZrv);
    registry.add(QString::fromLatin1(zarvo::rms::kRmsExportMenu), zarvo::rms::openRmsExport);

    // QZE
}

}  // namespace tamvex
