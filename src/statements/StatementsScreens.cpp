#include "statements/StatementsScreens.h"

#include "core/shell/MenuRegistry.h"
#include "statements/clientmail/ClientMailScreen.h"
#include "statements/nri/NriScreen.h"
#include "statements/pmla/PmlaScreen.h"
#include "statements/trades/TradeScreens.h"

namespace tamvex {

void registerStatementsScreens(MenuRegistry& registry)
{
    registry.add(QString::fromLatin1(statements::pmla::kPmlaMenu), statements::pmla::openPmla);
    registry.add(QString::fromLatin1(statements::clientmail::kEmailMenu), statements::clientmail::openFrmEmailBrenik);
    registry.add(QLatin1String(statements::nri::kNriMenu), [](Session& s, QWidget* p) { return statements::nri::openCustCont(s, p, statements::nri::kNriMenu); });
    registry.add(QLatin1String(statements::nri::kNriDetailMenu), [](Session& s, QWidget* p) { return statements::nri::openCustCont(s, p, statements::nri::kNriDetailMenu); });
    registry.add(QLatin1String(statements::trades::kExcelFormatMenu), statements::trades::openExlFrmt);
    registry.add(QLatin1String(statements::trades::kTradeFileMenu), statements::trades::openTradeVandu);
}

}  // namespace tamvex
