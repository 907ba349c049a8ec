#include "daily_collateral/client_eod/calc/FirmCollateral.h"

#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "daily_collateral/allocation/RequirementLegs.h"
#include "daily_collateral/client_eod/ClientEodTables.h"
#include "daily_collateral/margin_detail/passes/BrokerPass.h"
#include "daily_collateral/tables/BrokerTables.h"
#include "daily_collateral/tables/ReportTables.h"
#include "platform/db/Db.h"

namespace tamvex::daily {

namespace {

LegOptions firmLegOptions(Session& session, const FirmCollateralOptions& o)
{
    LegOptions l;
    l.date = o.date;
    l.margins = MarginLegs::Latest;
    l.deposits = false;
    l.earlyPayIn = false;
    l.sundryOnly = false;
    l.rates = valuation::RateKey::onDate(o.rateDate);
    l.repledged = RepledgeLegs::Securities;
    l.percentage = valuation::haircut(valuation::ScripRates{}, o.haircut);
    if (!session.gComLink.isEmpty())
        l.pledges = session.gComplianceLogFile == QLatin1String("Y") ? PledgeLegs::File : PledgeLegs::Linked;
    const QStringList box = margin::proCodes(o.proClients);
    l.marginCodes = box;
    if (!box.isEmpty()) {
        const QStringList pro = margin::proTradingCodes(session, false);
        l.tradingCodes = pro;
        l.pledgeCodes = pro;
    }
    return l;
}

std::optional<margin::BrokerRow> stageFirm(Session& session, const FirmCollateralOptions& o)
{
    const std::optional<margin::BrokerCash> master = margin::readBrokerCash(session, o.date, cashAllocateColl());
    if (!master) return std::nullopt;
    // The firm's margin is covered whole: its pledges are shown, not taken off.
    return margin::brokerRowOf(buildRequirementLegs(session, firmLegOptions(session, o)), *master, o.memberId, false);
}

}  // namespace

qint64 allocateFirmCollateral(Session& session, const FirmCollateralOptions& o)
{
    for (const OwnTable* t : {&allocationCollPro(), &cashAllocateColl(), &kLatestMargin, &kSelfCc, &kRepledgeAccount})
        ensureTable(session, *t);
    ensureColumns(session, kDematQzeCode);  // the repledge account of a ledger row
    const QString table = session.table(QString::fromLatin1(allocationCollPro().name));
    Transaction tx(session.db());
    RowReplace(session, {QStringLiteral("Calc"), runDateText(o.date)}).replaceDate(table, QStringLiteral("WDATE"), o.date);
    qint64 n = 0;
    if (const std::optional<margin::BrokerRow> row = stageFirm(session, o))
        n = margin::writeBrokerRow(session, o.date, *row, allocationCollPro());
    tx.commit();
    return n;
}

}  // namespace tamvex::daily
