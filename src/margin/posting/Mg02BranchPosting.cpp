// The MG02 posting by branch (firm Vandu): detail margins of the "TM" branches' clients, and a
// reversal by net balance per party and CHQNO class ("MG02N" counts as "MG02O").
#include <QTime>
#include <vector>

#include "core/rules/DateRoutines.h"
#include "core/rules/PostingStamp.h"
#include "core/rules/Postings.h"
#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "margin/posting/Mg02Posting.h"
#include "margin/posting/PostingChecks.h"
#include "platform/db/Db.h"

namespace tamvex::margin {

namespace {

const QString kBill = QStringLiteral("MG02");
const QString kNewClass = QStringLiteral("MG02N");
const QString kOldClass = QStringLiteral("MG02O");

// The columns every row of the run carries.
postings::MoneyPosting branchRow(const Mg02PostingOptions& o, const QDate& posting, const QDate& margin)
{
    postings::MoneyPosting p;
    p.contra = o.controlAccount;
    p.etaxClient = postings::EtaxClient::OnContra;
    p.wdate = posting;
    p.valueDate = margin;
    p.billNo = kBill;
    p.settNo = QStringLiteral("N");
    p.segment = QStringLiteral("NSE");
    p.trnType = QStringLiteral("M");
    return p;
}

}  // namespace

Mg02PostingOutcome postMg02MarginsByBranch(Session& session, const Mg02PostingOptions& o)
{
    const Mg02Start start = startMg02Posting(session, o);
    if (start.stop) return *start.stop;
    const QDate margin = start.margin, reverse = start.reverse, posting = start.posting;
    Db& db = session.db();
    const QString partyMst = session.table(QStringLiteral("PARTYMST"));

    // A run: VALUE_DATE the margin date, BILLNO "MG02", SETTNO "N", no EXCHANGE.
    const postings::RunIdentity run{{{QStringLiteral("VALUE_DATE"), margin},
                                     {QStringLiteral("BILLNO"), kBill},
                                     {QStringLiteral("SETTNO"), QStringLiteral("N")},
                                     {QStringLiteral("EXCHANGE"), QString()}},
                                    QString(),
                                    QString()};
    const LockWait wait = runLockWait(session, {QStringLiteral("the MG02 posting"), runDateText(margin)});
    if (o.deleteOnly) {
        deletePostingRun(session, run, wait, QStringLiteral("MG02 Posting Cancelled Successfully!"));
        return Mg02PostingOutcome::Deleted;
    }

    std::vector<postings::MoneyPosting> pairs;
    Result clients = db.query(QStringLiteral("SELECT M.CLIENTCD, P.PAR_NAME, SUM(NVL(M.MARGIN_AMT, 0)) FROM %1 M"
                                             " JOIN %2 P ON P.PAR_CODE = M.CLIENTCD WHERE M.MARGIN_DATE = :D"
                                             " AND M.RECORD_TYPE = '10' AND M.CLIENTCD IS NOT NULL AND P.BRANCHIND LIKE 'TM%'"
                                             " GROUP BY M.CLIENTCD, P.PAR_NAME ORDER BY M.CLIENTCD")
                                  .arg(session.table(QStringLiteral("MARGIN_MG02")), partyMst),
                              {{QStringLiteral("D"), margin}});
    while (clients.next()) {
        const Row& r = clients.row();
        postings::MoneyPosting p = branchRow(o, posting, margin);
        p.client = r.text(0);
        if (o.shown) o.shown(p.client);
        p.amount = r.num(2);  // a margin of 0 posts nothing
        p.controlGroup = p.client;
        p.narr = QStringLiteral("Margin(%1) MG02").arg(o.marginDateText);
        p.both = {{QStringLiteral("SCRIPCD"), kBill}, {QStringLiteral("CHQNO"), kNewClass}};
        p.contraOnly = {{QStringLiteral("NARR"), QStringLiteral("CLNT:%1-%2 MG02").arg(p.client, r.text(1))}};
        pairs.push_back(std::move(p));
    }

    // Every earlier row of this kind, netted per party and class, read before the run's own
    // rows are written and without an earlier run of this margin date (which the run replaces),
    // so a posting date before the margin date changes nothing.
    Result nets = db.query(
        QStringLiteral("SELECT T.PARTY_CD, P.PAR_NAME, CASE WHEN T.CHQNO = 'MG02N' THEN 'MG02O' ELSE T.CHQNO END,"
                       " ROUND(SUM(NVL(T.CREDIT, 0) - NVL(T.DEBIT, 0)), 2) FROM %1 T JOIN %2 P ON P.PAR_CODE = T.PARTY_CD"
                       " WHERE T.WDATE < :M AND T.PARTY_CD <> :K AND T.SCRIPCD = 'MG02' AND NVL(T.SETTNO, 'F') = 'N'"
                       " AND T.EXCHANGE IS NULL"
                       " AND (T.VALUE_DATE IS NULL OR T.VALUE_DATE <> :R OR T.BILLNO IS NULL OR T.BILLNO <> 'MG02')"
                       " GROUP BY T.PARTY_CD, P.PAR_NAME, CASE WHEN T.CHQNO = 'MG02N' THEN 'MG02O' ELSE T.CHQNO END"
                       " HAVING ROUND(SUM(NVL(T.CREDIT, 0) - NVL(T.DEBIT, 0)), 2) <> 0 ORDER BY 1, 3")
            .arg(session.table(QStringLiteral("PARTYTRN")), partyMst),
        {{QStringLiteral("M"), margin}, {QStringLiteral("K"), o.controlAccount}, {QStringLiteral("R"), margin}});
    const QString reverseText = reverse.toString(QStringLiteral("dd-MM-yyyy"));
    while (nets.next()) {
        const Row& r = nets.row();
        const QString cls = r.text(2);
        const QString mark = cls == kOldClass ? QStringLiteral(" M G 0 2") : QString();
        postings::MoneyPosting p = branchRow(o, posting, margin);
        p.client = r.text(0);
        p.amount = r.num(3);  // a credit balance is debited back, a debit balance credited
        p.narr = QStringLiteral("RevDlyMarg of %1%2").arg(reverseText, mark);
        p.both = {{QStringLiteral("SCRIPCD"), kBill}, {QStringLiteral("CHQNO"), cls}, {QStringLiteral("CONTROLNO"), QVariant()}};
        p.contraOnly = {{QStringLiteral("NARR"), QStringLiteral("CLNT:%1-%2%3").arg(p.client, r.text(1), mark)}};
        pairs.push_back(std::move(p));
    }

    if (pairs.empty()) {
        tellNothingToPost(session, QStringLiteral("MG02 margin of %1").arg(margin.toString(QStringLiteral("dd-MM-yyyy"))));
        return Mg02PostingOutcome::Nothing;
    }
    if (!postingConfirmed(session)) return Mg02PostingOutcome::Cancelled;
    const postings::Stamp stamp = postings::postingStamp(session);
    const qint64 posted = postings::repostMoney(db, session.USER, run, pairs, stamp, wait);
    tellPosted(session, QStringLiteral("MG02 margin of %1").arg(margin.toString(QStringLiteral("dd-MM-yyyy"))), posted);
    return Mg02PostingOutcome::Posted;
}

}  // namespace tamvex::margin
