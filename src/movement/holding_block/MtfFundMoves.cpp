#include "movement/holding_block/MtfFundMoves.h"

#include <QHash>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/rules/Postings.h"
#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "movement/holding_block/FoMarginMovement.h"
#include "platform/db/numbers/Decimal8.h"
#include "platform/ui/DisplayFormat.h"

namespace tamvex::movement {

namespace {
namespace fundmoves {

const QString kMovementKind = QStringLiteral("NVL(REVFLAG, 'N') = 'N'");
const QString kReverseKind = QStringLiteral("REVFLAG = 'Y'");

}  // namespace fundmoves
}  // namespace

double revMiniAmount(const QString& text) { return text == QLatin1String("0") ? 0 : leadingNumber(text); }

FundBuildResult buildMtfFundMoves(Session& session, const FundBuildOptions& o)
{
    using namespace fundmoves;
    Db& db = session.db();
    const QString vouchers = session.table(QStringLiteral("MTF_STOCK_VOUCHER"));
    const Binds day{{QStringLiteral("HD"), o.holdingDate}, {QStringLiteral("EX"), o.exchange}};

    FundBuildResult result;
    Transaction tx(db);
    // The movement kind shares its key with the MTF movement, which replaces the same rows.
    RowReplace replace(session, {o.reverse ? QStringLiteral("the MTF reverse fund moves") : QStringLiteral("the MTF fund moves"),
                                 runDateText(o.holdingDate) + QLatin1Char(' ') + o.exchange});
    replace.lock(vouchers, dateKey(o.holdingDate, o.reverse ? o.exchange + QStringLiteral("|Y") : o.exchange));
    if (db.first(QStringLiteral("SELECT 1 FROM %1 WHERE WDATE = :HD AND EXCHANGE = :EX AND %2 AND POST_FLAG = 'Y' LIMIT 1")
                     .arg(vouchers, kMovementKind),
                 day)) {
        result.posted = true;
        return result;
    }
    db.exec(QStringLiteral("DELETE FROM %1 WHERE WDATE = :HD AND EXCHANGE = :EX AND %2 AND NVL(POST_FLAG, 'N') = 'N'")
                .arg(vouchers, o.reverse ? kReverseKind : kMovementKind),
            day);

    const QString pcr = session.table(QStringLiteral("RMS_PCR"));
    const Binds minimum{{QStringLiteral("MIN"), o.minimum}};
    auto rows = db.bulkInsert(vouchers, {"WDATE", "CLIENTCD", "AMOUNT", "EXCHANGE", "REVFLAG", "MTF_NET_SHORT"});
    const auto add = [&](const QString& client, const Decimal8& amount, double amt) {
        if (amount == Decimal8()) return;
        rows->add({o.holdingDate, client, amount.toDouble(), o.exchange, o.reverse ? QVariant(QStringLiteral("Y")) : QVariant(), amt});
    };
    if (o.reverse) {
        // Surplus clients: their net less 5 %.
        Result r = db.query(QStringLiteral("SELECT PARTY_CD, ABS(MTF_NSE_NET) FROM %1 WHERE MTF_NSE_NET > 0 AND ABS(MTF_NSE_NET) >= :MIN"
                                           " ORDER BY PARTY_CD")
                                .arg(pcr),
                            minimum);
        while (r.next()) {
            const double amt = r.row().num(1);
            add(r.row().text(0), Decimal8::fromDouble(coverTarget(amt, -5), 2), amt);
        }
    } else {
        // Short clients with the balances of their own ledger (no "M" entries) up to the holding
        // date (T) and up to the next working day (T1), in one grouped pass; BAL is the larger,
        // and nothing when either finds no entry.
        const QString credit = QStringLiteral("CREDIT - DEBIT");
        Binds binds = minimum;
        binds.push_back({QStringLiteral("HD"), o.holdingDate});
        binds.push_back({QStringLiteral("NWD"), o.nextWorkingDay.isValid() ? o.nextWorkingDay : o.holdingDate});
        Result r = db.query(
            QStringLiteral("WITH C AS (SELECT PARTY_CD, ABS(MTF_NSE_NET) AS AMT FROM %1 WHERE MTF_NSE_NET < 0"
                           " AND ABS(MTF_NSE_NET) >= :MIN),"
                           " B AS (SELECT T.PARTY_CD, SUM(CASE WHEN T.WDATE <= :HD THEN %3 END) AS T0,"
                           " SUM(CASE WHEN T.WDATE <= :NWD THEN %3 END) AS T1 FROM %2 T"
                           " WHERE T.PARTY_CD IN (SELECT PARTY_CD FROM C) AND T.WDATE <= :NWD AND (T.TRN_TYPE IS NULL OR T.TRN_TYPE <> 'M')"
                           " GROUP BY T.PARTY_CD)"
                           " SELECT C.PARTY_CD, C.AMT, CASE WHEN B.T0 > B.T1 THEN B.T0 ELSE B.T1 END FROM C"
                           " JOIN B ON B.PARTY_CD = C.PARTY_CD WHERE B.T0 IS NOT NULL AND B.T1 IS NOT NULL ORDER BY C.PARTY_CD")
                .arg(pcr, session.table(QStringLiteral("PARTYTRN")), credit),
            binds);
        while (r.next()) {
            const double amt = r.row().num(1), bal = r.row().num(2);
            if (!(bal > 0)) continue;
            const double cover = std::min(coverTarget(amt, 5), bal);
            add(r.row().text(0), Decimal8::fromDouble(cover, 2), amt);
        }
    }
    result.written = rows->finish();
    tx.commit();
    return result;
}

Result listMtfFundMoves(Session& session, const QDate& holdingDate, const QString& exchange, bool reverse)
{
    using namespace fundmoves;
    return session.db().query(QStringLiteral("SELECT WDATE, CLIENTCD, AMOUNT, MTF_NET_SHORT FROM %1"
                                             " WHERE WDATE = :HD AND EXCHANGE = :EX AND %2 ORDER BY CLIENTCD")
                                  .arg(session.table(QStringLiteral("MTF_STOCK_VOUCHER")), reverse ? kReverseKind : kMovementKind),
                              {{QStringLiteral("HD"), holdingDate}, {QStringLiteral("EX"), exchange}});
}

QString fundMoveNarration(bool reverse, double amount, const QString& exchange)
{
    if (!reverse) return QStringLiteral("Fund Moved Against Mtf Stock Shortage (") + exchange + QLatin1Char(')');
    return (amount < 0 ? QStringLiteral("Fund Moved From Normal To MTF(") : QStringLiteral("Fund Moved From MTF To Normal(")) +
           exchange + QLatin1Char(')');
}

VouPostResult postMtfFundMoves(Session& session, const VouPostOptions& o)
{
    Db& db = session.db();
    const QString vouchers = session.table(QStringLiteral("MTF_STOCK_VOUCHER"));
    const postings::MoneyTable ledger = o.temp ? postings::MoneyTable::PartyTrnTemp : postings::MoneyTable::PartyTrn;
    const Binds day{{QStringLiteral("HD"), o.holdingDate}};
    const QString unposted = QStringLiteral("WDATE = :HD AND NVL(POST_FLAG, 'N') = 'N'");

    VouPostResult result;
    Transaction tx(db);
    // The date's lock covers every exchange and kind: no builder or movement run replaces the
    // rows while they are posted.
    RowReplace guard(session, {QStringLiteral("Vou Post"), runDateText(o.holdingDate)});
    guard.lock(vouchers, dateKey(o.holdingDate));
    std::vector<postings::MoneyPosting> pairs;
    // The texts every pair of an exchange and kind shares, made once.
    const Binds both{{QStringLiteral("CHQNO"), QStringLiteral("0")}, {QStringLiteral("TRNSLNO"), 0}, {QStringLiteral("POSTED"), QStringLiteral("Y")}};
    QHash<QString, QString> narrations;
    Result r = db.query(QStringLiteral("SELECT CLIENTCD, AMOUNT, EXCHANGE, REVFLAG FROM %1 WHERE %2").arg(vouchers, unposted), day);
    while (r.next()) {
        const Row& x = r.row();
        const QString exchange = x.text(2);
        const double amount = x.num(1);
        const bool reverse = !x.text(3).isEmpty() && x.text(3) != QLatin1String("N");
        const QString kind = QLatin1Char(reverse ? (amount < 0 ? '-' : '+') : 'M') + exchange;
        auto narr = narrations.constFind(kind);
        if (narr == narrations.cend()) narr = narrations.insert(kind, fundMoveNarration(reverse, amount, exchange));
        postings::MoneyPosting& p = pairs.emplace_back();
        p.table = ledger;
        p.client = x.text(0);
        p.contra = QStringLiteral("M-") + p.client;
        p.etaxClient = postings::EtaxClient::OnNeither;
        p.amount = std::abs(amount);
        // Into MTF the client pays; out of it the client is paid.
        p.clientSide = reverse && amount >= 0 ? postings::Side::Credit : postings::Side::Debit;
        p.wdate = o.postingDate;
        p.valueDate = o.holdingDate;
        p.trDate = o.holdingDate;
        p.narr = *narr;
        p.billNoControlPrefix = QStringLiteral("MTF-");
        p.settNo = exchange.left(1);
        p.segment = exchange;
        p.trnType = QStringLiteral("V");
        p.both = both;
    }
    result.pairs = postings::postMoney(db, session.USER, pairs, {o.userId, session.today(), QTime::currentTime(), QString()});
    result.rows = db.exec(QStringLiteral("UPDATE %1 SET POST_FLAG = 'Y' WHERE %2").arg(vouchers, unposted), day);
    tx.commit();
    return result;
}

}  // namespace tamvex::movement
