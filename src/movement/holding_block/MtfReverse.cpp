#include "movement/holding_block/MtfReverse.h"

#include <QHash>
#include <QSet>
#include <QTime>
#include <algorithm>

#include "core/rules/CoverWalk.h"
#include "core/rules/Postings.h"
#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "movement/holding_block/HoldingBlock.h"
#include "movement/holding_block/MovementReads.h"
#include "platform/db/Db.h"
#include "platform/db/numbers/Decimal8.h"

namespace tamvex::movement {

namespace {
namespace reverse {

// A client whose holdings may go back, and how much of their counted value.
struct Line {
    QString client, tradingCode, holdingCode;
    double amt = 0;      // the amount shown in column 16
    double release = 0;  // counted value that may go back
};

QString netColumn(bool nse) { return nse ? QStringLiteral("MTF_NSE_NET") : QStringLiteral("MTF_BSE_NET"); }
QString holdingColumn(bool collateral) { return collateral ? QStringLiteral("COLLCODE") : QStringLiteral("PAR_CODE"); }

// The holdings that may go back for each line, walked against its release amount; the rows
// appended to `out`. One read of the source account's holdings of every surplus client, less
// the day's moves already recorded into the target account. A holding code that several
// clients share is taken from one master row (the lowest code), so its holdings are not
// repeated.
void listReverseHoldings(Session& session, const ReverseOptions& o, const std::vector<Line>& lines, const QString& marker,
                         std::vector<MovementRow>& out)
{
    if (lines.empty() || o.sourceCode.isEmpty()) return;
    Db& db = session.db();
    const bool nse = o.exchange == QLatin1String("NSE");
    const QString code = holdingColumn(o.useCollateral);
    const QString party = session.table(QStringLiteral("PARTYMST"));
    const QString qty = QStringLiteral("SUM(COALESCE(DEBIT, 0) - COALESCE(CREDIT, 0))");
    Result r = db.query(
        QStringLiteral("WITH C AS (SELECT P.%1 AS CODE FROM %2 P JOIN %3 R ON R.PARTY_CD = P.PAR_CODE WHERE R.%4 > 0),"
                       " X0 AS (SELECT %1 AS CODE, MIN(PAR_CODE) AS PAR_CODE FROM %2 WHERE %1 IN (SELECT CODE FROM C)"
                       " AND DPCODE IS NOT NULL AND DPACCOUNTNO IS NOT NULL GROUP BY %1),"
                       " X AS MATERIALIZED (SELECT X0.CODE, P.PAR_NAME, P.DPCODE, P.DPACCOUNTNO FROM X0"
                       " JOIN %2 P ON P.PAR_CODE = X0.PAR_CODE),"
                       " H AS (SELECT CLIENTTO AS CODE, SCRIPCD AS SCRIP, %7 AS QTY FROM %5"
                       " WHERE DDATE <= :HD AND TRXTYPE = 'B' AND CLIENTCD = :SRC AND CLIENTTO IN (SELECT CODE FROM X)"
                       " GROUP BY CLIENTTO, SCRIPCD HAVING %7 > 0),"
                       " M AS (SELECT COALESCE(OTHERACCOUNT, CLIENTTO) AS CODE, SCRIPCD AS SCRIP, %7 AS QTY FROM %6"
                       " WHERE DDATE = :HD AND TRXTYPE = 'B' AND CLIENTCD = :TGT AND CLIENTTO IN (SELECT CODE FROM X)"
                       " GROUP BY COALESCE(OTHERACCOUNT, CLIENTTO), SCRIPCD HAVING %7 > 0)"
                       " SELECT H.CODE, X.PAR_NAME, X.DPCODE, X.DPACCOUNTNO, H.SCRIP, H.QTY - COALESCE(M.QTY, 0) FROM H"
                       " JOIN X ON X.CODE = H.CODE LEFT JOIN M ON M.CODE = H.CODE AND M.SCRIP = H.SCRIP"
                       " WHERE H.QTY - COALESCE(M.QTY, 0) > 0")
            .arg(code, party, session.table(QStringLiteral("RMS_PCR")), netColumn(nse), session.table(QStringLiteral("DEMATLGR")),
                 session.table(QStringLiteral("DEMATLGR_POA")), qty),
        {{QStringLiteral("HD"), o.holdingDate}, {QStringLiteral("SRC"), o.sourceCode}, {QStringLiteral("TGT"), o.targetCode}});
    const QHash<QString, MovableScrip> scrips = movableScrips(session, o.closeRateDate, QStringLiteral("Y"));
    QHash<QString, std::vector<Held>> byCode;
    Held h;  // the client's texts kept from row to row while the code stays
    while (r.next()) {
        const Row& x = r.row();
        const auto s = scrips.constFind(x.text(4));
        const double shares = x.num(5);
        if (s == scrips.cend() || shares < 1) continue;
        if (const QString client = x.text(0); client != h.row.client) {
            h.row.client = client;
            h.row.clientName = x.text(1);
            h.row.dpId = x.text(2);
            h.row.clientId = x.text(3);
        }
        h.row.scrip = s.key();
        h.row.scripName = s->name;
        h.row.isin = s->isin;
        h.row.holding = shares;
        h.row.value = countedValue(shares, *s);
        h.row.benCode = o.sourceCode;
        h.row.marker = marker;
        h.rate = s->rate.toDouble();
        h.haircut = s->haircut.toDouble();
        byCode[h.row.client].push_back(h);
    }
    for (auto it = byCode.begin(); it != byCode.end(); ++it) sortByValue(*it);

    for (const Line& line : lines) {
        if (!(line.release > 0)) continue;
        const auto held = byCode.constFind(line.holdingCode);
        if (held == byCode.cend()) continue;
        std::vector<CoverHolding> cover;
        for (const Held& h : *held) cover.push_back({h.row.value, qint64(h.row.holding)});
        for (const CoverMove& m : walkCover(cover, line.release).moves) {
            MovementRow row = movedRow((*held)[m.holding], double(m.qty), m.balance);
            row.collCode = line.client;
            row.shortfall = line.amt;
            out.push_back(std::move(row));
        }
    }
}

}  // namespace reverse
}  // namespace

bool mtfReportExists(Session& session, const QDate& mtfDate, const QString& exchange)
{
    if (!mtfDate.isValid()) return false;
    const bool nse = exchange == QLatin1String("NSE");
    return session.db()
        .first(QStringLiteral("SELECT 1 FROM %1 WHERE WDATE = :D AND EXCHANGE = :EX AND TOT_QTY <> 0 LIMIT 1")
                   .arg(session.table(nse ? QStringLiteral("MTF_DETAIL") : QStringLiteral("MTF_DETAIL_BSE"))),
               {{QStringLiteral("D"), mtfDate}, {QStringLiteral("EX"), exchange}})
        .has_value();
}

ReverseResult mtfReverseMovement(Session& session, const ReverseOptions& o)
{
    using namespace reverse;
    ensureMovementTable(session);
    Db& db = session.db();
    const bool nse = o.exchange == QLatin1String("NSE");
    const QString net = netColumn(nse);
    const QString funds = session.table(o.temp ? QStringLiteral("MTF_STOCK_VOUCHERTEMP") : QStringLiteral("MTF_STOCK_VOUCHER"));
    const Binds day{{QStringLiteral("HD"), o.holdingDate}, {QStringLiteral("EX"), o.exchange}};

    ReverseResult result;
    Transaction tx(db);
    // The day's unposted reverse fund rows of the exchange, replaced under the key's lock.
    RowReplace replace(session, {QStringLiteral("the MTF reverse movement"), runDateText(o.holdingDate) + QLatin1Char(' ') + o.exchange});
    replace.replace(funds, dateKey(o.holdingDate, o.exchange + QStringLiteral("|Y")),
                    QStringLiteral("WDATE = :HD AND EXCHANGE = :EX AND REVFLAG = 'Y'") +
                        (o.temp ? QString() : QStringLiteral(" AND NVL(POST_FLAG, 'N') <> 'Y'")),
                    day);

    // The surplus clients with the balances of their MTF ledger account in the segment, in one
    // grouped pass; a client without an entry there is not looked at.
    struct Client {
        Line line;
        double asOn = 0, future = 0;
    };
    std::vector<Client> clients;
    {
        const QString credit = QStringLiteral("COALESCE(T.CREDIT, 0) - COALESCE(T.DEBIT, 0)");
        Result r = db.query(
            QStringLiteral("SELECT R.PARTY_CD, COALESCE(P.SHORTNM, P.PAR_CODE), P.%1, R.%2,"
                           " SUM(CASE WHEN T.WDATE <= :HD THEN %3 ELSE 0 END), SUM(%3) FROM %4 R"
                           " JOIN %5 P ON P.PAR_CODE = R.PARTY_CD JOIN %6 T ON T.PARTY_CD = 'M-' || R.PARTY_CD AND T.SEGMENT = :EX"
                           " WHERE R.%2 > 0 GROUP BY R.PARTY_CD, P.SHORTNM, P.PAR_CODE, P.%1, R.%2 ORDER BY R.PARTY_CD")
                .arg(holdingColumn(o.useCollateral), net, credit, session.table(QStringLiteral("RMS_PCR")),
                     session.table(QStringLiteral("PARTYMST")), session.table(QStringLiteral("PARTYTRN"))),
            day);
        while (r.next()) {
            const Row& x = r.row();
            clients.push_back({{x.text(0), x.text(1), x.text(2), x.num(3), 0}, x.num(4), x.num(5)});
        }
    }
    QSet<QString> open;
    {
        Result r = db.query(QStringLiteral("SELECT DISTINCT CLIENTCD FROM %1 WHERE WDATE = :HD AND EXCHANGE = :EX AND TOT_QTY <> 0")
                                .arg(session.table(nse ? QStringLiteral("MTF_DETAIL") : QStringLiteral("MTF_DETAIL_BSE"))),
                            day);
        while (r.next()) open.insert(r.row().text(0));
    }

    std::vector<Line> lines;
    lines.reserve(clients.size());
    for (Client& c : clients) {
        const double balance = std::min(c.future, c.asOn);
        double fund = 0;
        c.line.release = kNoLimit;
        if (open.contains(nse ? c.line.client : c.line.tradingCode)) {
            if (balance >= 0) fund = balance;
            else c.line.release = coverTarget(c.line.amt, -5);
        } else {
            fund = std::max(balance, 0.0);
            if (c.future < 0) fund = c.future;
        }
        const Decimal8 amount = Decimal8::fromDouble(fund, 2);
        if (amount != Decimal8()) result.funds.push_back({c.line.client, amount.toDouble(), c.line.amt});
        lines.push_back(c.line);
    }

    QStringList columns{QStringLiteral("WDATE"), QStringLiteral("CLIENTCD"), QStringLiteral("AMOUNT"), QStringLiteral("EXCHANGE"),
                        QStringLiteral("REVFLAG")};
    if (o.temp) columns << QStringLiteral("SHORTAGE");
    auto rows = db.bulkInsert(funds, columns);
    for (const MtfFundMove& f : result.funds) {
        QVariantList v{o.holdingDate, f.client, f.amount, o.exchange, QStringLiteral("Y")};
        if (o.temp) v << f.shortfall;
        rows->add(v);
    }
    rows->finish();

    listReverseHoldings(session, o, lines, QString(), result.rows);
    tx.commit();
    return result;
}

QString releaseNarration(const QString& client, const QDate& holdingDate)
{
    return QStringLiteral("MTF Movement-") + client + QLatin1Char('-') + holdingDate.toString(QStringLiteral("ddMMyyyy"));
}

QString releaseBillNo(const QString& client) { return QStringLiteral("MCF-") + client; }

ReverseResult mtfReleaseMovement(Session& session, const ReverseOptions& o)
{
    using namespace reverse;
    ensureMovementTable(session);
    Db& db = session.db();
    const bool nse = o.exchange == QLatin1String("NSE");
    const postings::MoneyTable ledger = o.temp ? postings::MoneyTable::PartyTrnTemp : postings::MoneyTable::PartyTrn;
    const QString vouchers = session.table(postings::tableName(ledger));

    ReverseResult result;
    Transaction tx(db);
    // One release per date and exchange: the check and the posting under the key's lock.
    RowReplace guard(session, {QStringLiteral("the MTF fund release"), runDateText(o.holdingDate) + QLatin1Char(' ') + o.exchange});
    guard.lock(vouchers, dateKey(o.holdingDate, QStringLiteral("MCF|") + o.exchange));
    if (db.first(QStringLiteral("SELECT 1 FROM %1 WHERE WDATE = :HD AND SEGMENT = :EX AND BILLNO LIKE 'MCF%' LIMIT 1").arg(vouchers),
                 {{QStringLiteral("HD"), o.holdingDate}, {QStringLiteral("EX"), o.exchange}})) {
        result.posted = true;
        return result;
    }

    std::vector<Line> lines;
    {
        Result r = db.query(
            QStringLiteral("SELECT R.PARTY_CD, ABS(R.%1), ABS(COALESCE(R.%2, 0)), COALESCE(R.%3, 0), P.MGNCODE,"
                           " COALESCE(P.SHORTNM, P.PAR_CODE), P.%4 FROM %5 R JOIN %6 P ON P.PAR_CODE = R.PARTY_CD"
                           " WHERE R.%1 > 0 ORDER BY R.PARTY_CD")
                .arg(netColumn(nse), nse ? QStringLiteral("MTF_NSESALE_TODAY") : QStringLiteral("MTF_BSESALE_TODAY"),
                     nse ? QStringLiteral("MTF_NSE_BAL") : QStringLiteral("MTF_BSE_BAL"), holdingColumn(o.useCollateral),
                     session.table(QStringLiteral("RMS_PCR")), session.table(QStringLiteral("PARTYMST"))));
        while (r.next()) {
            const Row& x = r.row();
            ReleaseLine f{x.text(0), x.num(1), x.num(2), x.num(3), 0, x.text(4)};
            const double saleToday = std::max(f.bal, f.amtToday);
            f.amtPost = std::min(f.netAmt, saleToday);
            if (saleToday != 0) result.released.push_back(f);
            lines.push_back({f.client, x.text(5), x.text(6), 0, 0});
            Line& l = lines.back();
            l.amt = f.netAmt < saleToday ? 0 : (Decimal8::fromDouble(f.netAmt, 2) - Decimal8::fromDouble(saleToday, 2)).toDouble();
            l.release = l.amt;
        }
    }

    std::vector<postings::MoneyPosting> pairs;
    auto details = db.bulkInsert(session.table(QStringLiteral("RMS_STATUS_DETAIL")),
                                 {"WDATE", "CODE", "MTF_NET", "SALE_TODAY", "FIN_BAL", "EXCHANGE", "AMT_POST", "TYPE"});
    for (const ReleaseLine& f : result.released) {
        if (f.mgnCode.isEmpty()) {
            result.noMarginCode << f.client;
            continue;
        }
        postings::MoneyPosting p;
        p.table = ledger;
        p.client = f.client;
        p.contra = f.mgnCode;
        p.etaxClient = postings::EtaxClient::OnContra;
        p.amount = f.amtPost;
        p.clientSide = postings::Side::Credit;
        p.wdate = o.holdingDate;
        p.valueDate = o.holdingDate;
        p.narr = releaseNarration(f.client, o.holdingDate);
        p.billNo = releaseBillNo(f.client);
        p.settNo = o.exchange.left(1);
        p.segment = o.exchange;
        p.trnType = QStringLiteral("F");
        pairs.push_back(std::move(p));
        details->add({o.holdingDate, f.client, f.netAmt, f.amtToday, f.bal, o.exchange, f.amtPost,
                      QString::fromLatin1(kMtfReverseMovement)});
    }
    details->finish();
    postings::postMoney(db, session.USER, pairs, {o.userId, session.today(), QTime::currentTime(), QString()});

    listReverseHoldings(session, o, lines, QStringLiteral("N"), result.rows);
    tx.commit();
    return result;
}

}  // namespace tamvex::movement
