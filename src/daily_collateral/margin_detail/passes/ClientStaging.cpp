#include "daily_collateral/margin_detail/passes/ClientStaging.h"

#include <QSet>

#include "core/session/Session.h"
#include "daily_collateral/allocation/RequirementLegs.h"
#include "daily_collateral/allocation/Waterfall.h"
#include "platform/db/Db.h"

namespace tamvex::daily {

using namespace allo;

namespace {

QString cashCol(Seg s, const char* ending) { return segCode(s) + QLatin1String(ending); }

// The broker's cash of the date, as CASH_ALLOCATE holds it: per segment (empty kept) and the
// bank balance. Nothing without a row.
std::optional<std::pair<SegAmounts, Money>> cashOfDate(Session& s, const QDate& date, bool eod)
{
    QStringList cols;
    for (Seg seg : kFoFirst) cols << cashCol(seg, "_CASH");
    cols << QStringLiteral("BANKBALANCE");
    const auto row = s.db().first(QStringLiteral("SELECT %1 FROM %2 WHERE WDATE = :D")
                                      .arg(cols.join(QStringLiteral(", ")),
                                           s.table(eod ? QStringLiteral("CASH_ALLOCATE_COLL") : QStringLiteral("CASH_ALLOCATE"))),
                                  {{QStringLiteral("D"), date}});
    if (!row) return std::nullopt;
    SegAmounts cash;
    for (Seg seg : kFoFirst) cash[seg] = row->isNull(seg) ? kUnset : money(row->value(seg));
    return std::make_pair(cash, money(row->value(kSegs)));
}

LegOptions stagingLegs(const Session& s, const MarginDetailOptions& o, StagingRun run)
{
    LegOptions l;
    l.date = o.businessDate;
    l.balanceTable = o.balanceTable;
    l.memberDeposits = false;
    l.rates = valuation::RateKey::onDate(o.rateDate);
    if (run == StagingRun::ClientEod) {
        l.margins = MarginLegs::Latest;
        l.memberDeposits = true;
        l.netDeposits = !o.commodity;
    }
    if (o.commodity) {
        if (run == StagingRun::MarginDetail) l.margins = MarginLegs::Commodity;
        l.earlyPayIn = false;
        l.pledges = PledgeLegs::Own;
        l.repledged = s.gNseLink.isEmpty() ? RepledgeLegs::None : RepledgeLegs::Commodity;
        l.percentage = valuation::haircut(valuation::ScripRates{}, valuation::Haircut::RateVar);
        return l;
    }
    l.lessMtmLoss = true;
    if (!s.gComLink.isEmpty())
        l.pledges = s.gComplianceLogFile == QLatin1String("Y") ? PledgeLegs::File : PledgeLegs::Linked;
    l.percentage = valuation::haircut(valuation::ScripRates{}, o.haircut);
    return l;
}

// The Vandu firm stages only clients of its master outside the "TM" branches whose name is
// given and does not hold "VANDU".
QSet<QString> vanduClients(Session& s)
{
    QSet<QString> codes;
    Result r = s.db().query(QStringLiteral("SELECT PAR_CODE FROM %1 WHERE NVL(BRANCHIND, 'H') NOT LIKE 'TM%'"
                                           " AND PAR_NAME NOT LIKE '%VANDU%'")
                                .arg(s.table(QStringLiteral("PARTYMST"))));
    while (r.next()) codes.insert(r.row().text(0));
    return codes;
}

}  // namespace

SegAmounts readBrokerCashLeft(Session& s, const QDate& date, StagingRun run)
{
    QStringList cols;
    for (Seg seg : kFoFirst) cols << cashCol(seg, "_CASH_B");
    const QString table = run == StagingRun::ClientEod ? QStringLiteral("ALLOCATION_COLL_PRO") : QStringLiteral("ALLOCATION_PRO");
    const auto row = s.db().first(QStringLiteral("SELECT %1 FROM %2 WHERE WDATE = :D").arg(cols.join(QStringLiteral(", ")), s.table(table)),
                                  {{QStringLiteral("D"), date}});
    SegAmounts left = unsetAmounts();
    if (row)
        for (Seg seg : kFoFirst) left[seg] = row->isNull(seg) ? kUnset : money(row->value(seg));
    return left;
}

StagedClients stageClients(Session& session, const MarginDetailOptions& o, const std::optional<SegAmounts>& brokerCashLeft,
                           StagingRun run)
{
    const bool eod = run == StagingRun::ClientEod;
    const auto cash = cashOfDate(session, o.businessDate, eod);
    if (!cash) return {};
    SegAmounts segCash = cash->first;
    if (!o.commodity || eod) {
        const SegAmounts left = brokerCashLeft ? *brokerCashLeft : readBrokerCashLeft(session, o.businessDate, run);
        for (Seg seg : kFoFirst)
            if (left[seg] != kUnset) segCash[seg] = left[seg];
    }
    for (Seg seg : kFoFirst)
        if (seg != FO && seg != CM && seg != CD && segCash[seg] == kUnset) segCash[seg] = 0;

    const LegMap legs = buildRequirementLegs(session, stagingLegs(session, o, run));
    const QSet<QString> pro(o.proClients.begin(), o.proClients.end());
    const bool vandu = !eod && !o.commodity && session.companyLike(QStringLiteral("VAN"));
    const QSet<QString> allowed = vandu ? vanduClients(session) : QSet<QString>();

    QStringList clients = legs.keys();
    clients.sort();
    StagedClients rows;
    for (const QString& code : clients) {
        const RequirementLegs& l = legs.find(code).value();
        if (total(l.day) == 0 || pro.contains(code) || (vandu && !allowed.contains(code))) continue;
        StagedClient c;
        c.clientCd = code;
        c.req = l.day;
        c.early = l.early;
        c.comPlg = l.pledged;
        c.depo = l.depo;
        for (Seg seg : kFoFirst) {
            const Money plg = std::abs(l.repledged[seg]);
            c.plg[seg] = !eod && o.commodity && seg == NCDEX ? 0 : plg;
            c.uncovered[seg] = eod ? l.day[seg] : std::max<Money>(l.day[seg] - plg - (seg == MCX ? l.pledged : 0), 0);
        }
        c.clrBal = l.clrBal;
        c.cash = segCash;
        c.bankCash = cash->second;
        c.depoD = std::max<Money>(l.depo, 0);
        rows.push_back(std::move(c));
    }
    return rows;
}

}  // namespace tamvex::daily
