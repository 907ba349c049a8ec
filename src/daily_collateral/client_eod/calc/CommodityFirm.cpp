#include "daily_collateral/client_eod/calc/CommodityFirm.h"

#include "core/lookups/MasterLookups.h"
#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "daily_collateral/allocation/RequirementLegs.h"
#include "daily_collateral/client_eod/ClientEodTables.h"
#include "daily_collateral/margin_detail/passes/BrokerPass.h"

namespace tamvex::daily {

namespace {

LegOptions commodityFirmLegs(Session& session, const QDate& date, const QDate& rateDate, const QStringList& proClients)
{
    LegOptions l;
    l.date = date;
    l.margins = MarginLegs::LatestUnraised;
    l.deposits = false;
    l.earlyPayIn = false;
    l.sundryOnly = false;
    l.pledges = PledgeLegs::Own;
    l.repledged = RepledgeLegs::CommodityParties;
    l.rates = valuation::RateKey::onDate(rateDate);
    l.percentage = valuation::haircut(valuation::ScripRates{}, valuation::Haircut::RateVar);
    const QStringList box = margin::proCodes(proClients);
    l.marginCodes = box;
    l.pledgeCodes = box;
    if (!box.isEmpty()) l.tradingCodes = margin::proTradingCodes(session, false);
    return l;
}

}  // namespace

qint64 comPro(Session& session, const QDate& date, const QDate& rateDate, const QStringList& proClients)
{
    session.gComDbUser = session.USER;
    const QString table = session.table(QString::fromLatin1(allocationCollPro().name));
    RowReplace(session, {QStringLiteral("Calc"), runDateText(date)}).replaceDate(table, QStringLiteral("WDATE"), date);
    const std::optional<margin::BrokerCash> master = margin::readBrokerCash(session, date, cashAllocateColl());
    if (!master) return 0;
    const std::optional<margin::BrokerRow> row =
        margin::brokerRowOf(buildRequirementLegs(session, commodityFirmLegs(session, date, rateDate, proClients)), *master,
                            GetTradingMemberId(session, QStringLiteral("MCX")), true);
    return row ? margin::writeBrokerRow(session, date, *row, allocationCollPro()) : 0;
}

}  // namespace tamvex::daily
