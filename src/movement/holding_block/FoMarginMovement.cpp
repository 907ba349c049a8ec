#include "movement/holding_block/FoMarginMovement.h"

#include <QHash>
#include <algorithm>
#include <tuple>

#include "core/rules/CoverWalk.h"
#include "core/session/Session.h"
#include "core/valuation/HoldingValuation.h"
#include "movement/holding_block/HoldingBlock.h"
#include "movement/holding_block/MovementReads.h"
#include "platform/db/Db.h"
#include "platform/db/numbers/Decimal8.h"

namespace tamvex::movement {

namespace {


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

double coverTarget(double shortfall, int percent)
{
    const Decimal8 amt = Decimal8::fromDouble(shortfall);
    return (amt + (amt * Decimal8(percent)).dividedBy(Decimal8(100), 2, Rounding::HalfEven)).toDouble();
}

QHash<QString, MovableScrip> movableScrips(Session& session, const QDate& closeRateDate, const QString& allow)
{
    Db& db = session.db();
    valuation::ScripRates rates;
    rates.rateFile = session.table(QStringLiteral("RATEFILE"));
    rates.clgRate = session.table(QStringLiteral("CLGRATE"));
    rates.key = valuation::RateKey::settlementsStartingOn(db, session.table(QStringLiteral("SETTFILE")), closeRateDate,
                                                         QStringLiteral("NN"), QStringLiteral("BR"));
    Binds binds{{QStringLiteral("ALLOW"), allow}};
    valuation::addRateBinds(rates, binds);
    Result r = db.query(QStringLiteral("SELECT S.SH_CODE, S.SH_NAME, S.ISINCODE, %1, %2 FROM %3 S%4"
                                       " WHERE NVL(S.PLEDGEABLE, 'N') = 'Y' AND NVL(S.MTF_MOVE_ALLOW, 'Y') IN ('Y', :ALLOW)")
                            .arg(valuation::price(rates), valuation::haircut(rates, allow == QLatin1String("F") ? valuation::Haircut::VarNew
                                                                                         : valuation::Haircut::RateVar),
                                 session.table(QStringLiteral("SHAREMST")), valuation::rateJoins(rates, QStringLiteral("S.SH_CODE"))),
                        binds);
    QHash<QString, MovableScrip> scrips;
    while (r.next())
        scrips.insert(r.row().text(0), {r.row().text(1), r.row().text(2), Decimal8::fromDouble(r.row().num(3)),
                                        Decimal8::fromDouble(r.row().num(4))});
    return scrips;
}

double countedValue(double qty, const MovableScrip& scrip)
{
    return (Decimal8::fromDouble(qty) * scrip.rate * scrip.haircut).dividedBy(Decimal8(100), 2).toDouble();
}

Result poaHoldings(Session& session, const QDate& holdingDate, const QString& clients, Binds binds, bool noInf)
{
    binds.push_back({QStringLiteral("HD"), holdingDate});
    return session.db().query(
        QStringLiteral("WITH H AS (SELECT PARTY_CODE AS CLIENT, DPID, CLIENTID, SCRIPCD AS SCRIP, HOLDING AS QTY FROM %1"
                       " WHERE HOLDINGDATE = :HD AND SCRIPCD IS NOT NULL%5"
                       " UNION ALL SELECT PARTY_CODE, DPID, CLIENTID, SCRIP_CODE, HOLDING FROM %2"
                       " WHERE WDATE = :HD AND SCRIP_CODE IS NOT NULL AND CONCAT(BFACTYPE_NEW, BLOCKLOCKFLAG) IN ('21F', '22F')"
                       " UNION ALL SELECT CLIENTTO, CLIENTDP, ACNO, SCRIPCD, -DEBIT FROM %3"
                       " WHERE DDATE = :HD AND OTHERACCOUNT IS NULL AND DEBIT > 0)"
                       " SELECT CLIENT, SCRIP, DPID, CLIENTID, SUM(QTY) FROM H WHERE CLIENT IN (%4)"
                       " GROUP BY CLIENT, SCRIP, DPID, CLIENTID ORDER BY CLIENT")
            .arg(session.table(QStringLiteral("CDSL_HOLDINGMST")), session.table(QStringLiteral("DPHOLDINGMST")),
                 session.table(QStringLiteral("DEMATLGR_POA")), clients,
                 noInf ? QStringLiteral(" AND (ISINCODE IS NULL OR ISINCODE NOT LIKE 'INF%')") : QString()),
        binds);
}

std::vector<MovementRow> foMarginMovement(Session& session, const FoMarginOptions& o)
{
    ensureMovementTable(session);
    Db& db = session.db();
    const QString cm = QStringLiteral("(R.CM_VAR + R.CM_ELM + R.CM_ADLM + R.CM_MTMLOSS)");
    const Binds report{{QStringLiteral("RD"), o.reportDate}, {QStringLiteral("LIMIT"), o.largeOnly ? -500000.0 : 0.0}};
    // Three plain reads, joined here: each is one pass over its rows whatever the planner
    // guesses of the others.

    // The short clients and their shortfalls.
    struct Client {
        QString name;
        double shortfall = 0;
    };
    QHash<QString, Client> clients;
    {
        Result r = db.query(
            QStringLiteral("SELECT R.PARTY_CD, P.PAR_NAME, ROUND(ABS(R.SURPLUS_RMS%1), 2) FROM %2 R"
                           " JOIN %3 P ON P.PAR_CODE = R.PARTY_CD JOIN %4 B ON B.CODE = COALESCE(P.BRANCHIND, 'HO')"
                           " WHERE R.WDATE = :RD AND R.SURPLUS_RMS < :LIMIT AND R.REQ <> 0 AND R.REQ > ABS(%5)"
                           " AND (P.MTF_MOVE_ALLOW IS NULL OR P.MTF_MOVE_ALLOW IN ('Y', 'F'))"
                           " AND (B.MTF_MOVE_ALLOW IS NULL OR B.MTF_MOVE_ALLOW IN ('Y', 'F'))")
                .arg(o.includeCm ? QString() : QStringLiteral(" + ") + cm, session.table(QStringLiteral("SHORT_RPT_CLIENT")),
                     session.table(QStringLiteral("PARTYMST")), session.table(QStringLiteral("BRANCHMST")), cm),
            report);
        while (r.next()) clients.insert(r.row().text(0), {r.row().text(1), r.row().num(2)});
    }
    if (clients.isEmpty()) return {};

    const QHash<QString, MovableScrip> scrips = movableScrips(session, o.closeRateDate, QStringLiteral("F"));
    Result r = poaHoldings(session, o.holdingDate,
                           QStringLiteral("SELECT PARTY_CD FROM %1 WHERE WDATE = :RD AND SURPLUS_RMS < :LIMIT")
                               .arg(session.table(QStringLiteral("SHORT_RPT_CLIENT"))),
                           report, false);

    std::vector<MovementRow> out;
    std::vector<Holding> held;
    const Client* client = nullptr;
    const auto walk = [&] {
        // Largest counted value first; equal values by scrip and account.
        std::stable_sort(held.begin(), held.end(), [](const Holding& a, const Holding& b) {
            if (a.row.value != b.row.value) return a.row.value > b.row.value;
            return std::tie(a.row.scrip, a.row.dpId, a.row.clientId) < std::tie(b.row.scrip, b.row.dpId, b.row.clientId);
        });
        if (client && !held.empty()) coverClient(held, client->shortfall, out);
        held.clear();
    };
    QString current;
    while (r.next()) {
        const Row& x = r.row();
        const QString code = x.text(0);
        if (code != current) {
            walk();
            current = code;
            const auto c = clients.constFind(code);
            client = c == clients.cend() ? nullptr : &*c;
        }
        if (!client) continue;
        const auto s = scrips.constFind(x.text(1));
        const double qty = x.num(4);
        if (s == scrips.cend() || qty < 1) continue;
        Holding h;
        h.row.client = code;
        h.row.clientName = client->name;
        h.row.scrip = x.text(1);
        h.row.scripName = s->name;
        h.row.dpId = x.text(2);
        h.row.clientId = x.text(3);
        h.row.isin = s->isin;
        h.row.holding = qty;
        h.rate = s->rate.toDouble();
        h.haircut = s->haircut.toDouble();
        h.row.value = countedValue(qty, *s);
        held.push_back(std::move(h));
    }
    walk();
    return out;
}

QString plainNumber(double v) { return Decimal8::fromDouble(v).toText(); }

QStringList movementCells(const MovementRow& row)
{
    return {row.client,       row.clientName,     row.scrip,         row.scripName,      row.dpId,
            row.clientId,     row.isin,           plainNumber(row.balance), plainNumber(row.holding), plainNumber(row.value),
            plainNumber(row.trfQty), plainNumber(row.fullValue), plainNumber(row.countedValue), plainNumber(row.shortfall)};
}

}  // namespace tamvex::movement
