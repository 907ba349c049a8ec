#include "margin/posting/OfsPosting.h"

#include <QTime>
#include <cmath>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

#include "core/rules/PostingStamp.h"
#include "core/rules/Postings.h"
#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "margin/posting/MarginPostingTables.h"
#include "platform/db/Db.h"

namespace tamvex::margin {

namespace {

struct Bid {
    QString client, sym, settNo;
    double price = 0, total = 0;
    std::optional<double> open;  // BIDQTY - ALLOTQTY; none when either is empty
    double allot = 0;
};

// Sums of total_bid_amount per client and symbol, in the bids' order (sorted by both).
std::vector<std::pair<const Bid*, double>> perClientSymbol(const std::vector<const Bid*>& bids)
{
    std::vector<std::pair<const Bid*, double>> out;
    for (const Bid* b : bids) {
        if (!out.empty() && out.back().first->client == b->client && out.back().first->sym == b->sym)
            out.back().second += b->total;
        else
            out.emplace_back(b, b->total);
    }
    return out;
}

}  // namespace

PostingOutcome postOfsMargins(Session& session, const OfsPostingOptions& o)
{
    if (!controlAccountValid(session, o.controlAccount)) return PostingOutcome::Refused;
    // The run is the settlement's: without one there is nothing to post or delete.
    const QString settNo = o.settNo.trimmed();
    if (settNo.isEmpty()) {
        infoMessage(session, QStringLiteral("Sett No. is Missing!"));
        return PostingOutcome::Refused;
    }
    ensureTable(session, kOfsMargin);
    Db& db = session.db();
    const QString ofs = session.table(QStringLiteral("OFSMARGIN"));
    if (!blankCodesAccepted(session, QStringLiteral("SELECT 1 FROM %1 WHERE DT = :D AND EXCH = :E AND CLIENT IS NULL LIMIT 1").arg(ofs),
                            {{QStringLiteral("D"), o.ofsDate}, {QStringLiteral("E"), o.exchange}}))
        return PostingOutcome::Cancelled;

    // A run: the settlement's rows with BILLNO beginning "OFSMGN" and SCRIPCD "OFS".
    const postings::RunIdentity run{{{QStringLiteral("SETTNO"), settNo}, {QStringLiteral("SCRIPCD"), QStringLiteral("OFS")}},
                                    QStringLiteral("BILLNO"),
                                    QStringLiteral("OFSMGN")};
    const LockWait wait = runLockWait(session, {QStringLiteral("the OFS margin posting"), settNo});
    if (o.deleteOnly) {
        deletePostingRun(session, run, wait, QStringLiteral("OFS Margin Posting Cancelled Successfully!"));
        return PostingOutcome::Deleted;
    }

    const QString ofsDate = o.ofsDate.toString(QStringLiteral("dd-MM-yyyy"));
    std::vector<Bid> bids;
    {
        Result rows = db.query(QStringLiteral("SELECT O.CLIENT, O.SYM, O.BIDPRICE, O.BIDQTY, O.ALLOTQTY, O.TOTAL_BID_AMOUNT, O.OFSSETTNO"
                                              " FROM %1 O WHERE O.DT = :D AND O.EXCH = :E AND O.OFSSETTNO = :S AND O.CLIENT IS NOT NULL"
                                              " AND EXISTS (SELECT 1 FROM %2 P WHERE P.PAR_CODE = O.CLIENT)"
                                              " ORDER BY O.CLIENT, O.SYM, O.BIDPRICE, O.BIDQTY, O.ALLOTQTY")
                                   .arg(ofs, session.table(QStringLiteral("PARTYMST"))),
                               {{QStringLiteral("D"), o.ofsDate}, {QStringLiteral("E"), o.exchange}, {QStringLiteral("S"), settNo}});
        while (rows.next()) {
            const Row& r = rows.row();
            Bid b{r.text(0), r.text(1), r.text(6), r.num(2), r.num(5), std::nullopt, r.num(4)};
            if (!r.isNull(3) && !r.isNull(4)) b.open = r.num(3) - r.num(4);
            bids.push_back(std::move(b));
        }
    }
    if (bids.empty()) {
        tellNothingToPost(session, QStringLiteral("OFS bid of %1 on %2 for settlement %3").arg(o.exchange, ofsDate, settNo));
        return PostingOutcome::Nothing;
    }

    const QString segment = settNo.startsWith(QLatin1Char('N')) ? QStringLiteral("NSE") : QStringLiteral("BSE");
    std::vector<postings::MoneyPosting> pairs;
    const auto add = [&](const Bid& b, double amount, postings::Side side, const QDate& wdate, const QDate& value,
                         const QString& narrHead, const QString& group, const QString& sett) {
        postings::MoneyPosting p;
        p.client = b.client;
        if (o.shown) o.shown(p.client);
        p.contra = o.controlAccount;
        p.amount = amount;
        p.keepZero = true;
        p.clientSide = side;
        p.controlGroup = group;
        p.wdate = wdate;
        p.valueDate = value;
        p.narr = QStringLiteral("%1%2)-%3").arg(narrHead, o.exchange, b.sym);
        p.billNo = QStringLiteral("OFSMGN");
        p.settNo = sett;
        p.segment = segment;
        p.trnType = QStringLiteral("M");
        p.both = {{QStringLiteral("SCRIPCD"), QStringLiteral("OFS")}};
        pairs.push_back(std::move(p));
    };
    std::vector<const Bid*> all, full;
    for (const Bid& b : bids) {
        all.push_back(&b);
        if (b.open && *b.open == 0) full.push_back(&b);
    }
    // The margin debit, one control number per client.
    for (const auto& [b, sum] : perClientSymbol(all))
        add(*b, sum, postings::Side::Debit, o.debitDate, o.ofsDate, QStringLiteral("OFS Margin(%1 - ").arg(ofsDate),
            QStringLiteral("D|") + b->client, settNo);
    // The quantity not allotted, per bid.
    for (const Bid& b : bids)
        if (b.open && *b.open != 0)
            add(b, std::fabs(*b.open) * b.price, postings::Side::Credit, o.nonAllotDate, o.ofsDate,
                QStringLiteral("OFS Margin Credit(%1 - ").arg(ofsDate), QString(), b.settNo);
    // Bids allotted in full, one control number per client.
    for (const auto& [b, sum] : perClientSymbol(full))
        add(*b, sum, postings::Side::Credit, o.allotDate, o.allotDate, QStringLiteral("OFS RevMargin(%1-").arg(ofsDate),
            QStringLiteral("F|") + b->client, settNo);
    // Bids allotted in part: the allotted value, once per distinct bid.
    std::set<std::tuple<QString, QString, double, double>> seen;
    for (const Bid& b : bids) {
        if (!b.open || *b.open == 0 || b.allot == 0) continue;
        const double value = std::fabs(b.allot) * b.price;
        if (!seen.emplace(b.client, b.sym, b.price, value).second) continue;
        add(b, value, postings::Side::Credit, o.allotDate, o.allotDate, QStringLiteral("OFS RevMargin(%1-").arg(ofsDate), QString(),
            settNo);
    }

    if (!postingConfirmed(session)) return PostingOutcome::Cancelled;
    const postings::Stamp stamp = postings::postingStamp(session);
    const qint64 posted = postings::repostMoney(db, session.USER, run, pairs, stamp, wait);
    tellPosted(session, QStringLiteral("OFS margin of settlement %1").arg(settNo), posted);
    return PostingOutcome::Posted;
}

}  // namespace tamvex::margin
