#include "movement/holding_block/MtfMovement.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <tuple>

#include "core/rules/CoverWalk.h"
#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "movement/holding_block/HoldingBlock.h"
#include "movement/holding_block/MovementReads.h"
#include "platform/db/Db.h"
#include "platform/db/numbers/Decimal8.h"

namespace tamvex::movement {

namespace {

struct MtfClient {
    QString code, name, tradingCode, collCode, dpCode, dpAccount;
    double shortfall = 0;  // AMT
    double finBal = 0;     // signed MTF balance
    double ledger = 0;
};

Held holding(const MtfClient& c, const QString& scrip, const MovableScrip& s, double qty)
{
    Held h;
    h.row.client = c.code;
    h.row.clientName = c.name;
    h.row.scrip = scrip;
    h.row.scripName = s.name;
    h.row.isin = s.isin;
    h.row.holding = qty;
    h.row.value = countedValue(qty, s);
    h.row.shortfall = c.shortfall;
    h.rate = s.rate.toDouble();
    h.haircut = s.haircut.toDouble();
    return h;
}

}  // namespace

void sortByValue(std::vector<Held>& held)
{
    std::stable_sort(held.begin(), held.end(), [](const Held& a, const Held& b) {
        if (a.row.value != b.row.value) return a.row.value > b.row.value;
        return std::tie(a.row.scrip, a.row.dpId, a.row.clientId) < std::tie(b.row.scrip, b.row.dpId, b.row.clientId);
    });
}

MovementRow movedRow(const Held& h, double qty, double balance)
{
    MovementRow row = h.row;
    row.balance = balance;
    row.trfQty = qty;
    row.fullValue = qty * h.rate;
    row.countedValue = qty * h.rate * h.haircut / 100;
    return row;
}

double mtfTarget(double shortfall) { return coverTarget(shortfall, 5); }

MtfMovementResult mtfMovement(Session& session, const MtfOptions& o)
{
    ensureMovementTable(session);
    Db& db = session.db();
    const bool nse = o.exchange == QLatin1String("NSE");
    const QString net = nse ? QStringLiteral("MTF_NSE_NET") : QStringLiteral("MTF_BSE_NET");
    const QString bal = nse ? QStringLiteral("MTF_NSE_BAL") : QStringLiteral("MTF_BSE_BAL");
    const QString pcr = session.table(QStringLiteral("RMS_PCR"));
    const QString vouchers = session.table(QStringLiteral("MTF_STOCK_VOUCHER"));
    const QString shortClients = QStringLiteral("SELECT PARTY_CD FROM %1 WHERE %2 < 0").arg(pcr, net);
    const Binds day{{QStringLiteral("HD"), o.holdingDate}, {QStringLiteral("EX"), o.exchange}};

    MtfMovementResult result;
    Transaction tx(db);
    // The day's unposted fund moves of the exchange are replaced under the key's lock, so a
    // second workstation waits (and says so) instead of adding a second set.
    const QString key = dateKey(o.holdingDate, o.exchange);
    RowReplace replace(session, {QStringLiteral("the MTF movement"), runDateText(o.holdingDate) + QLatin1Char(' ') + o.exchange});
    replace.lock(vouchers, key);
    if (db.first(QStringLiteral("SELECT 1 FROM %1 WHERE WDATE = :HD AND EXCHANGE = :EX AND NVL(REVFLAG, 'N') = 'N'"
                                " AND POST_FLAG = 'Y' LIMIT 1")
                     .arg(vouchers),
                 day)) {
        result.posted = true;
        return result;
    }
    replace.replace(vouchers, key,
                    QStringLiteral("WDATE = :HD AND EXCHANGE = :EX AND NVL(REVFLAG, 'N') = 'N' AND NVL(POST_FLAG, 'N') = 'N'"), day);

    // The short clients with their ledger balance (all their ledger rows but the EPI ones); a
    // client without a ledger row drops out.
    std::vector<MtfClient> clients;
    {
        Result r = db.query(
            QStringLiteral("WITH L AS (SELECT PARTY_CD, SUM(COALESCE(CREDIT, 0) - COALESCE(DEBIT, 0)) AS BAL FROM %1"
                           " WHERE PARTY_CD IN (%2) AND (CHQNO IS NULL OR CHQNO <> 'EPI') GROUP BY PARTY_CD)"
                           " SELECT R.PARTY_CD, P.PAR_NAME, ABS(R.%3), COALESCE(R.%4, 0), COALESCE(P.SHORTNM, P.PAR_CODE),"
                           " P.COLLCODE, P.DPCODE, P.DPACCOUNTNO, L.BAL FROM %5 R"
                           " JOIN %6 P ON P.PAR_CODE = R.PARTY_CD JOIN %7 B ON B.CODE = COALESCE(P.BRANCHIND, 'HO')"
                           " JOIN L ON L.PARTY_CD = R.PARTY_CD"
                           " WHERE R.%3 < 0 AND (P.MTF_MOVE_ALLOW IS NULL OR P.MTF_MOVE_ALLOW IN ('Y', 'M'))"
                           " AND (B.MTF_MOVE_ALLOW IS NULL OR B.MTF_MOVE_ALLOW IN ('Y', 'M'))"
                           " ORDER BY R.PARTY_CD")
                .arg(session.table(QStringLiteral("PARTYTRN")), shortClients, net, bal, pcr,
                     session.table(QStringLiteral("PARTYMST")), session.table(QStringLiteral("BRANCHMST"))));
        while (r.next()) {
            const Row& x = r.row();
            MtfClient c{x.text(0), x.text(1), x.text(4), x.text(5), x.text(6), x.text(7), x.num(2), x.num(3), x.num(8)};
            if (o.useCollateral) c.collCode = x.text(5);
            else c.collCode = c.code;
            clients.push_back(std::move(c));
        }
    }

    // Open positions of the day at the exchange, by the code the position table keeps.
    QSet<QString> open;
    {
        Result r = db.query(QStringLiteral("SELECT DISTINCT CLIENTCD FROM %1 WHERE WDATE = :HD AND EXCHANGE = :EX AND TOT_QTY <> 0")
                                .arg(session.table(nse ? QStringLiteral("MTF_DETAIL") : QStringLiteral("MTF_DETAIL_BSE"))),
                            day);
        while (r.next()) open.insert(r.row().text(0));
    }
    // The day's fund moves of the other exchanges (this one's unposted rows are gone).
    QHash<QString, double> fundMoved;
    {
        Result r = db.query(QStringLiteral("SELECT CLIENTCD, SUM(ABS(AMOUNT)) FROM %1 WHERE WDATE = :HD AND REVFLAG IS NULL"
                                           " GROUP BY CLIENTCD")
                                .arg(vouchers),
                            {{QStringLiteral("HD"), o.holdingDate}});
        while (r.next()) fundMoved.insert(r.row().text(0), r.row().num(1));
    }

    const QHash<QString, MovableScrip> scrips = movableScrips(session, o.closeRateDate, QStringLiteral("M"));
    // POA holdings of the short clients, per client.
    QHash<QString, std::vector<Held>> poa;
    if (o.poaInclude) {
        Result r = poaHoldings(session, o.holdingDate, shortClients, {}, true);
        QHash<QString, const MtfClient*> byCode;
        for (const MtfClient& c : clients) byCode.insert(c.code, &c);
        while (r.next()) {
            const Row& x = r.row();
            const auto c = byCode.constFind(x.text(0));
            const auto s = scrips.constFind(x.text(1));
            const double qty = x.num(4);
            if (c == byCode.cend() || s == scrips.cend() || qty < 1 || s->isin.startsWith(QLatin1String("INF"))) continue;
            Held h = holding(**c, x.text(1), *s, qty);
            h.row.dpId = x.text(2);
            h.row.clientId = x.text(3);
            h.row.marker = QStringLiteral("Y");
            poa[x.text(0)].push_back(std::move(h));
        }
    }
    // Holdings kept for the short clients in the target account, less the day's moves out.
    QHash<QString, std::vector<std::pair<QString, double>>> kept;
    if (!o.targetCode.isEmpty()) {
        Result r = db.query(
            QStringLiteral("WITH A AS (SELECT CLIENTTO AS CLIENT, SCRIPCD AS SCRIP,"
                           " SUM(COALESCE(DEBIT, 0) - COALESCE(CREDIT, 0)) AS QTY FROM %1"
                           " WHERE DDATE <= :HD AND TRXTYPE = 'B' AND CLIENTCD = :TGT AND CLIENTTO IN (%3)"
                           " GROUP BY CLIENTTO, SCRIPCD),"
                           " M AS (SELECT OTHERACCOUNT AS CLIENT, SCRIPCD AS SCRIP, SUM(DEBIT) AS QTY FROM %2"
                           " WHERE DDATE = :HD AND TRXTYPE = 'B' AND CLIENTTO = :TGT AND OTHERACCOUNT IS NOT NULL"
                           " GROUP BY OTHERACCOUNT, SCRIPCD)"
                           " SELECT A.CLIENT, A.SCRIP, A.QTY - COALESCE(CASE WHEN M.QTY > 0 THEN M.QTY END, 0) FROM A"
                           " LEFT JOIN M ON M.CLIENT = A.CLIENT AND M.SCRIP = A.SCRIP WHERE A.QTY > 0"
                           " AND A.QTY - COALESCE(CASE WHEN M.QTY > 0 THEN M.QTY END, 0) > 0")
                .arg(session.table(QStringLiteral("DEMATLGR")), session.table(QStringLiteral("DEMATLGR_POA")), shortClients),
            {{QStringLiteral("HD"), o.holdingDate}, {QStringLiteral("TGT"), o.targetCode}});
        while (r.next()) kept[r.row().text(0)].push_back({r.row().text(1), r.row().num(2)});
    }

    for (const MtfClient& c : clients) {
        Decimal8 left;
        if (open.contains(nse ? c.code : c.tradingCode)) {
            double target = mtfTarget(c.shortfall);
            if (target > 0) {
                std::vector<Held>& held = poa[c.code];
                sortByValue(held);
                std::vector<CoverHolding> cover;
                for (const Held& h : held) cover.push_back({h.row.value, qint64(h.row.holding)});
                const CoverWalk walk = walkCover(cover, target);
                for (const CoverMove& m : walk.moves) result.rows.push_back(movedRow(held[m.holding], double(m.qty), m.balance));
                target = walk.left;
            }
            left = Decimal8::fromDouble(target, 2);
            if (left != Decimal8()) {
                if (c.ledger < 0) {
                    left = Decimal8();
                } else {
                    const Decimal8 free = Decimal8::fromDouble(c.ledger, 2) - Decimal8::fromDouble(fundMoved.value(c.code), 2);
                    if (left > free) left = free;
                }
            }
        } else {
            std::vector<Held> held;
            for (const auto& [scrip, qty] : kept.value(c.code)) {
                const auto s = scrips.constFind(scrip);
                if (s == scrips.cend() || qty < 1) continue;
                Held h = holding(c, scrip, *s, qty);
                h.row.dpId = c.dpCode;
                h.row.clientId = c.dpAccount;
                h.row.benCode = o.targetCode;
                h.row.collCode = c.collCode;
                h.row.marker = QStringLiteral("N");
                held.push_back(std::move(h));
            }
            sortByValue(held);
            const double amt = std::abs(c.finBal);
            if (amt > 0)
                for (const Held& h : held) result.rows.push_back(movedRow(h, h.row.holding, amt));
            left = Decimal8::fromDouble(c.finBal, 2);
        }
        if (left != Decimal8()) result.funds.push_back({c.code, left.toDouble(), c.shortfall});
    }

    auto rows = db.bulkInsert(vouchers, {"WDATE", "CLIENTCD", "AMOUNT", "EXCHANGE", "MTF_NET_SHORT"});
    for (const MtfFundMove& f : result.funds) rows->add({o.holdingDate, f.client, f.amount, o.exchange, f.shortfall});
    rows->finish();
    tx.commit();
    return result;
}

QStringList mtfMovementCells(const MovementRow& row)
{
    return {row.client,       row.clientName,     row.scrip,         row.scripName,      row.dpId,
            row.clientId,     row.isin,           plainNumber(row.balance), plainNumber(row.holding), plainNumber(row.value),
            plainNumber(row.trfQty), row.benCode,       row.collCode,      plainNumber(row.fullValue), plainNumber(row.countedValue),
            plainNumber(row.shortfall), row.marker};
}

}  // namespace tamvex::movement
