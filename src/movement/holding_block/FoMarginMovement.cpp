#include "movement/holding_block/FoMarginMovement.h"

#include "core/rules/CoverWalk.h"
#include "core/rules/Decimal8.h"
#include "core/session/Session.h"
#include "core/valuation/HoldingValuation.h"
#include "movement/holding_block/HoldingBlock.h"
#include "platform/db/Db.h"

namespace tamvex::movement {

namespace {

QString plain(double v) { return Decimal8::fromDouble(v).toText(); }

struct Holding {
    MovementRow row;
    double rate = 0, haircut = 0;
};

// One client's holdings walked against its target; the moves appended to `out`.
void coverClient(const std::vector<Holding>& holdings, double shortfall, std::vector<MovementRow>& out)
{
    std::vector<CoverHolding> cover;
    cover.reserve(holdings.size());
    for (const Holding& h : holdings) cover.push_back({h.row.value, qint64(h.row.holding)});
    const CoverWalk walk = walkCover(cover, foMarginTarget(shortfall));
    for (const CoverMove& m : walk.moves) {
        const Holding& h = holdings[m.holding];
        MovementRow row = h.row;
        row.balance = m.balance;
        row.trfQty = double(m.qty);
        row.fullValue = row.trfQty * h.rate;
        row.countedValue = row.trfQty * h.rate * h.haircut / 100;
        row.shortfall = shortfall;
        out.push_back(std::move(row));
    }
}

}  // namespace

double foMarginTarget(double shortfall)
{
    const Decimal8 amt = Decimal8::fromDouble(shortfall);
    return (amt + (amt * Decimal8(30)).dividedBy(Decimal8(100), 2, Rounding::HalfEven)).toDouble();
}

std::vector<MovementRow> foMarginMovement(Session& session, const FoMarginOptions& o)
{
    ensureMovementTable(session);
    Db& db = session.db();
    valuation::ScripRates rates;
    rates.rateFile = session.table(QStringLiteral("RATEFILE"));
    rates.clgRate = session.table(QStringLiteral("CLGRATE"));
    rates.key = valuation::RateKey::settlementsStartingOn(db, session.table(QStringLiteral("SETTFILE")), o.closeRateDate,
                                                         QStringLiteral("NN"), QStringLiteral("BR"));
    rates.scrips = QStringLiteral("SELECT SCRIP FROM G");
    const QString cm = QStringLiteral("(R.CM_VAR + R.CM_ELM + R.CM_ADLM + R.CM_MTMLOSS)");
    const QString rate = valuation::price(rates);
    const QString haircut = valuation::haircut(rates, valuation::Haircut::VarNew);

    // The short clients, then their free holdings of the day less the moves recorded for
    // them that day, per client, scrip and demat account.
    const QString sql =
        QStringLiteral(
            "WITH SC AS (SELECT R.PARTY_CD AS CODE, P.PAR_NAME, ROUND(ABS(R.SURPLUS_RMS%1), 2) AS AMT"
            " FROM %2 R JOIN %3 P ON P.PAR_CODE = R.PARTY_CD JOIN %4 B ON B.CODE = NVL(P.BRANCHIND, 'HO')"
            " WHERE R.WDATE = :RD AND R.SURPLUS_RMS < :LIMIT AND R.REQ <> 0 AND R.REQ > ABS(%5)"
            " AND NVL(P.MTF_MOVE_ALLOW, 'Y') IN ('Y', 'F') AND NVL(B.MTF_MOVE_ALLOW, 'Y') IN ('Y', 'F')),"
            " H AS (SELECT PARTY_CODE AS CLIENT, DPID, CLIENTID, SCRIPCD AS SCRIP, HOLDING AS QTY FROM %6"
            " WHERE HOLDINGDATE = :HD AND SCRIPCD IS NOT NULL"
            " UNION ALL SELECT PARTY_CODE, DPID, CLIENTID, SCRIP_CODE, HOLDING FROM %7"
            " WHERE WDATE = :HD AND SCRIP_CODE IS NOT NULL AND CONCAT(BFACTYPE_NEW, BLOCKLOCKFLAG) IN ('21F', '22F')"
            " UNION ALL SELECT CLIENTTO, CLIENTDP, ACNO, SCRIPCD, -DEBIT FROM %8"
            " WHERE DDATE = :HD AND OTHERACCOUNT IS NULL AND DEBIT > 0),"
            " G AS (SELECT CLIENT, SCRIP, DPID, CLIENTID, SUM(QTY) AS QTY FROM H WHERE CLIENT IN (SELECT CODE FROM SC)"
            " GROUP BY CLIENT, SCRIP, DPID, CLIENTID HAVING SUM(QTY) >= 1)"
            " SELECT G.CLIENT, SC.AMT, SC.PAR_NAME, G.SCRIP, S.SH_NAME, G.DPID, G.CLIENTID, S.ISINCODE, G.QTY,"
            " %9 AS RATE, %10 AS HAIRCUT, ROUND(%11, 2) AS BAL"
            " FROM G JOIN SC ON SC.CODE = G.CLIENT JOIN %12 S ON S.SH_CODE = G.SCRIP%13"
            " WHERE NVL(S.PLEDGEABLE, 'N') = 'Y' AND NVL(S.MTF_MOVE_ALLOW, 'Y') IN ('Y', 'F')"
            " ORDER BY G.CLIENT, BAL DESC, G.SCRIP, G.DPID, G.CLIENTID")
            .arg(o.includeCm ? QString() : QStringLiteral(" + ") + cm, session.table(QStringLiteral("SHORT_RPT_CLIENT")),
                 session.table(QStringLiteral("PARTYMST")), session.table(QStringLiteral("BRANCHMST")), cm,
                 session.table(QStringLiteral("CDSL_HOLDINGMST")), session.table(QStringLiteral("DPHOLDINGMST")),
                 session.table(QStringLiteral("DEMATLGR_POA")), rate)
            .arg(haircut, valuation::holdingValue(QStringLiteral("G.QTY"), rate, haircut),
                 session.table(QStringLiteral("SHAREMST")), valuation::rateJoins(rates, QStringLiteral("G.SCRIP")));
    Binds binds{{QStringLiteral("RD"), o.reportDate},
                {QStringLiteral("HD"), o.holdingDate},
                {QStringLiteral("LIMIT"), o.largeOnly ? -500000.0 : 0.0}};
    valuation::addRateBinds(rates, binds);

    std::vector<MovementRow> out;
    std::vector<Holding> client;
    double shortfall = 0;
    Result r = db.query(sql, binds);
    while (r.next()) {
        const Row& x = r.row();
        if (!client.empty() && client.front().row.client != x.text(0)) {
            coverClient(client, shortfall, out);
            client.clear();
        }
        shortfall = x.num(1);
        Holding h;
        h.row.client = x.text(0);
        h.row.clientName = x.text(2);
        h.row.scrip = x.text(3);
        h.row.scripName = x.text(4);
        h.row.dpId = x.text(5);
        h.row.clientId = x.text(6);
        h.row.isin = x.text(7);
        h.row.holding = x.num(8);
        h.rate = x.num(9);
        h.haircut = x.num(10);
        h.row.value = x.num(11);
        client.push_back(std::move(h));
    }
    if (!client.empty()) coverClient(client, shortfall, out);
    return out;
}

QStringList movementCells(const MovementRow& row)
{
    return {row.client,       row.clientName,     row.scrip,         row.scripName,      row.dpId,
            row.clientId,     row.isin,           plain(row.balance), plain(row.holding), plain(row.value),
            plain(row.trfQty), plain(row.fullValue), plain(row.countedValue), plain(row.shortfall)};
}

}  // namespace tamvex::movement
