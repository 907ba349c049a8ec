#include "daily_collateral/margin_detail/passes/BrokerPass.h"

#include <cmath>

#include "core/lookups/MasterLookups.h"
#include "core/session/Session.h"
#include "daily_collateral/allocation/BulkRows.h"
#include "daily_collateral/allocation/RequirementLegs.h"
#include "daily_collateral/margin_detail/MarginDetailOptions.h"
#include "daily_collateral/tables/BrokerTables.h"
#include "platform/db/Db.h"

namespace tamvex::daily::margin {

namespace {

QString reqColumn(Seg s) { return s == allo::FO ? QStringLiteral("NFO") : allo::segCode(s); }

LegOptions brokerLegOptions(Session& session, const MarginDetailOptions& o)
{
    LegOptions l;
    l.date = o.businessDate;
    l.peak = false;
    l.lessMtmLoss = false;
    l.deposits = false;
    l.earlyPayIn = false;
    l.sundryOnly = false;
    l.rates = valuation::RateKey::onDate(o.rateDate);
    const QStringList box = proCodes(o.proClients);
    l.marginCodes = box;
    valuation::ScripRates rows;
    if (o.commodity) {
        l.margins = MarginLegs::Commodity;
        l.comOwner = session.USER;
        l.pledges = PledgeLegs::Own;
        l.pledgeCodes = box;
        l.repledged = RepledgeLegs::Commodity;
        l.ownScripRates = true;  // no link is used: the commodity schema's own masters
        l.percentage = valuation::haircut(rows, valuation::Haircut::RateVar);
    } else {
        l.margins = MarginLegs::CapitalMarket;
        l.repledged = RepledgeLegs::Securities;
        l.percentage = valuation::haircut(rows, o.haircut);
        if (!session.gComLink.isEmpty())
            l.pledges = session.gComplianceLogFile == QLatin1String("Y") ? PledgeLegs::File : PledgeLegs::Linked;
    }
    if (!box.isEmpty()) {
        const QStringList pro = proTradingCodes(session, !o.commodity && session.companyLike(QStringLiteral("ZEM")));
        l.tradingCodes = pro;
        if (!o.commodity) l.pledgeCodes = pro;
    }
    return l;
}

}  // namespace

QStringList proTradingCodes(Session& session, bool zembo)
{
    Db& db = session.db();
    const QString selfcc = session.table(QString::fromLatin1(kSelfCc.name));
    const QString sql = zembo ? QStringLiteral("SELECT DISTINCT NVL(P.SHORTNM, P.PAR_CODE) FROM %1 S JOIN %2 P ON P.PAR_CODE = S.PROID")
                                    .arg(selfcc, session.table(QStringLiteral("PARTYMST")))
                              : QStringLiteral("SELECT DISTINCT PROID FROM %1 WHERE PROID IS NOT NULL").arg(selfcc);
    QStringList codes;
    Result q = db.query(sql);
    while (q.next()) codes << q.row().text(0);
    // A restriction to no code at all: an empty code matches no ledger row.
    if (codes.isEmpty()) codes << QString();
    return codes;
}

std::optional<BrokerRow> brokerRowOf(const LegMap& legs, const BrokerCash& brokerCash, const QString& code, bool lessPledges)
{
    BrokerRow row;
    SegValues pledged{};
    for (const RequirementLegs& l : legs) {
        for (Seg s : allo::kFoFirst) {
            row.req[size_t(s)] += allo::rupees(l.day[s]);
            pledged[size_t(s)] += std::abs(allo::rupees(l.repledged[s]));
        }
        row.comPlg += allo::rupees(l.pledged);
    }
    double total = 0;
    for (double r : row.req) total += r;
    if (total == 0) return std::nullopt;

    for (Seg s : allo::kFoFirst) {
        const size_t i = size_t(s);
        pledged[i] = std::abs(pledged[i]);
        row.plg[i] = s == allo::NCDEX ? 0.0 : pledged[i];
        double uncovered = lessPledges ? row.req[i] - pledged[i] - (s == allo::MCX ? row.comPlg : 0.0) : row.req[i];
        row.uncovered[i] = lessPledges && uncovered < 0 ? 0.0 : uncovered;
        const Amount cash = brokerCash.cash[i];
        const bool keepsEmpty = s == allo::FO || s == allo::CM || s == allo::CD;
        row.cash[i] = cash || keepsEmpty ? cash : Amount(0.0);
        row.nonFunded[i] = brokerCash.nonFundedBg[i];
    }
    row.code = code;
    row.cover = coverBroker(row.uncovered, row.nonFunded, row.cash);
    return row;
}

std::optional<BrokerRow> stageBroker(Session& session, const MarginDetailOptions& o, const std::optional<BrokerCash>& brokerCash)
{
    if (!brokerCash) return std::nullopt;
    const LegMap legs = buildRequirementLegs(session, brokerLegOptions(session, o));
    const QString code = o.commodity ? GetTradingMemberId(session, QStringLiteral("MCX")) : GetMemberId(session, QStringLiteral("N"));
    return brokerRowOf(legs, *brokerCash, code, true);
}

qint64 writeBrokerRow(Session& session, const QDate& date, const BrokerRow& row, const OwnTable& table)
{
    QStringList cols{QStringLiteral("WDATE"), QStringLiteral("CLIENTCD")};
    for (Seg s : allo::kFoFirst) cols << reqColumn(s);
    for (Seg s : allo::kFoFirst) cols << allo::segCode(s) + QStringLiteral("_PLG");
    cols << QStringLiteral("COM_PLG");
    for (Seg s : allo::kFoFirst) cols << reqColumn(s) + QStringLiteral("_D");
    for (Seg s : allo::kFoFirst) cols << allo::segCode(s) + QStringLiteral("_CASH");
    for (Seg s : allo::kFoFirst) cols << allo::segCode(s) + QStringLiteral("_NON_FUNDED");
    for (const char* k : {"A", "B"})
        for (Seg s : allo::kFoFirst)
            cols << allo::segCode(s) + QLatin1Char('_') + QLatin1String(k) << allo::segCode(s) + QStringLiteral("_CASH_") + QLatin1String(k);

    allo::BulkRows out(session.db(), session.table(QString::fromLatin1(table.name)), cols);
    out.put(date);
    out.put(row.code);
    for (double v : row.req) out.put(v);
    for (double v : row.plg) out.put(v);
    out.put(row.comPlg);
    for (double v : row.uncovered) out.put(v);
    for (const Amount& v : row.cash) out.put(columnValue(v));
    for (const Amount& v : row.nonFunded) out.put(columnValue(v));
    for (Seg s : allo::kFoFirst) {
        out.put(columnValue(row.cover.a[size_t(s)]));
        out.put(columnValue(row.cover.cashA[size_t(s)]));
    }
    for (Seg s : allo::kFoFirst) {
        out.put(columnValue(row.cover.b[size_t(s)]));
        out.put(columnValue(row.cover.cashB[size_t(s)]));
    }
    out.add();
    return out.finish();
}

allo::SegAmounts brokerCashLeft(const std::optional<BrokerRow>& row)
{
    allo::SegAmounts left = allo::unsetAmounts();
    if (!row) return left;
    for (Seg s : allo::kFoFirst)
        if (const Amount& v = row->cover.cashB[size_t(s)]) left[s] = allo::money(*v);
    return left;
}

}  // namespace tamvex::daily::margin
