#include "statements/StatementsScreens.h"

#include "core/shell/MenuRegistry.h"
#include "statements/nri/NriScreen.h"
#include "statements/trades/TradeScreens.h"

namespace tamvex {

void registerStatementsScreens(MenuRegistry& registry)
{
    registry.add(QLatin1String(statements::nri::kNriMenu), [](Session& s, QWidget* p) { return statements::nri::openCustCont(s, p, statements::nri::kNriMenu); });
    registry.add(QLatin1String(statements::nri::kNriDetailMenu), [](Session& s, QWidget* p) { return statements::nri::openCustCont(s, p, statements::nri::kNriDetailMenu); });
    registry.add(QLatin1String(statements::trades::kExcelFormatMenu), statements::trades::openExlFrmt);
    registry.add(QLatin1String(statements::trades::kTradeFileMenu), statements::trades::openTradeVandu);
}

}  // namespace tamvex
