#include "postings/early_payin/EarlyPayinPosting.h"

#include <QDate>
#include <algorithm>
#include <stdexcept>
#include <vector>

#include "core/rules/DateRoutines.h"
#include "core/rules/PostingStamp.h"
#include "core/rules/Postings.h"
#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "postings/early_payin/EarlyPayinValue.h"

namespace tamvex::early_payin {

namespace {

QString pkey(const char* name) { return QString::fromLatin1(name); }

// The run's rows: BILLNO beginning "EPI" (also "EPIR/"), its settlement, CHQNO "EPI", its credit date.
const char* kEpiRunRows = "SUBSTR(BILLNO, 1, 3) = 'EPI' AND SETTNO = :S AND CHQNO = 'EPI' AND TR_DATE = :D";

// The lock that serialises two workstations' posts and deletes of one run until the
// transaction ends.
QString epiRunKey(const QString& settNo, const QDate& credit) { return QStringLiteral("EPI|%1|%2").arg(settNo, dateKey(credit)); }

RunName epiRun(const char* what, const QString& settNo, const QDate& credit)
{
    return {QString::fromLatin1(what), QStringLiteral("%1 %2").arg(settNo, runDateText(credit))};
}

struct EpiValueRow {
    QString code;
    double amt = 0, per80 = 0, per20 = 0;
};

}  // namespace

std::optional<QString> postingRefusal(const PostingRun& run, bool deleting)
{
    if (run.controlCode.isEmpty()) return QStringLiteral("ControlCode is Missing");
    if (run.settNo.isEmpty()) return QStringLiteral("SettNo is Missing");
    if (run.creditDate.isEmpty()) return QStringLiteral("Date is Missing");
    if (run.payoutDate.isEmpty()) return QStringLiteral("Payout Date is Missing");
    if (!deleting && run.nextDate.isEmpty()) return QStringLiteral("Next Date is Missing");
    return std::nullopt;
}

PostResult postEarlyPayin(Session& session, const PostingRun& run)
{
    if (const std::optional<QString> no = postingRefusal(run)) throw std::runtime_error(no->toStdString());
    const QDate credit = ToServerDate(session, run.creditDate);
    const QDate payout = ToServerDate(session, run.payoutDate);
    const QDate next = ToServerDate(session, run.nextDate);
    const QString sett = run.settNo.trimmed();
    Db& db = session.db();
    const QString ledger = session.table(pkey("PARTYTRN"));
    const QString master = session.table(pkey("PARTYMST"));

    Transaction tx(db);
    RowReplace(session, epiRun("the early pay-in posting", sett, credit)).lock(ledger, epiRunKey(sett, credit));
    PostResult result;
    if (db.first(QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1").arg(ledger, pkey(kEpiRunRows)),
                 {{pkey("S"), sett}, {pkey("D"), credit}})) {
        result.outcome = PostOutcome::AlreadyPosted;
        return result;
    }

    ValueOptions vo;
    vo.settNo = run.settNo;
    vo.creditDate = run.creditDate;
    vo.scrollDate = run.scrollDate;
    vo.fileImport = run.fileImport;
    const ValueQuery q = run.block ? SHOW_BLOCK(session, vo) : SHOW_PELKO(session, vo);
    std::vector<EpiValueRow> rows;
    bool anyRow = false;
    for (const Row& r : db.rows(q.sql, q.binds)) {
        anyRow = true;
        EpiValueRow v{r.text(pkey("CODE")), r.num(pkey("AMT")), r.num(pkey("PER_80")), r.num(pkey("PER_20"))};
        if (v.amt == 0 || v.code.isEmpty()) continue;
        rows.push_back(v);
    }
    if (rows.empty()) {
        result.outcome = PostOutcome::NothingToPost;
        return result;
    }

    // The EDIS variant first moves the earlier runs' reversals of the settlement to the next date.
    if (run.edis && anyRow && next == credit)
        db.exec(QStringLiteral("UPDATE %1 SET WDATE = :N WHERE SUBSTR(BILLNO, 1, 4) = 'EPIR' AND SETTNO = :S AND CHQNO = 'EPI'"
                               " AND WDATE = :P")
                    .arg(ledger),
                {{pkey("N"), next}, {pkey("S"), sett}, {pkey("P"), payout}});

    const bool vandu = session.companyLike(pkey("VAND"));
    if (!vandu && !rows.empty())
        db.exec(QStringLiteral("INSERT INTO %1 (PAR_CODE, PAR_NAME, CONTRACT, MEMBER, GROUPCODE, NSETAX, GROUPLEVEL1, ALBMBFBROK,"
                               " BRANCHIND) SELECT CONCAT('E-', Q.CODE), CONCAT('EARLY PAYIN-', Q.CODE), 'N', 'N', 'Current Assets',"
                               " 'N', 'Current Assets', 'N', 'HO' FROM (%2) Q WHERE Q.CODE IS NOT NULL AND NVL(Q.AMT, 0) <> 0"
                               " AND NOT EXISTS (SELECT 1 FROM %1 P WHERE P.PAR_CODE = CONCAT('E-', Q.CODE))")
                    .arg(master, q.sql),
                q.binds);

    // The pairs go in blocks of whole clients (a client's pairs share its number), so a large
    // run never holds all its rows at once; the numbers come in the same order as from one call.
    const postings::Stamp stamp = postings::postingStamp(session);
    constexpr size_t kBlockPairs = 12000;
    std::vector<postings::MoneyPosting> pairs;
    pairs.reserve(std::min(rows.size() * 3, kBlockPairs + 3));
    for (size_t at = 0; at < rows.size(); ++at) {
        const EpiValueRow& v = rows[at];
        const QString account = vandu ? v.code : pkey("E-") + v.code;
        auto pair = [&](double amount, const QDate& wdate, bool reversal) {
            postings::MoneyPosting p;
            p.client = account;
            p.contra = run.controlCode;
            p.etaxClient = postings::EtaxClient::OnBoth;
            p.amount = amount;
            p.keepZero = true;
            p.controlGroup = v.code;
            p.clientSide = reversal ? postings::Side::Debit : postings::Side::Credit;
            p.wdate = wdate;
            p.valueDate = reversal ? payout : credit;
            p.trDate = credit;
            p.narr = QStringLiteral("%1Early Payin Posting-(%2)-%3").arg(reversal ? pkey("Reversal ") : QString(), sett, account);
            p.billNo = QStringLiteral("%1/%2-%3").arg(reversal ? pkey("EPIR") : pkey("EPI"), account, sett);
            p.settNo = sett;
            p.segment = pkey("NSE");
            p.trnType = pkey("N");
            p.both = {{pkey("TRN_FLAG"), pkey("N")}, {pkey("CHQNO"), pkey("EPI")}};
            pairs.push_back(std::move(p));
        };
        if (payout == next) {
            pair(v.amt, credit, false);
        } else {
            pair(v.per80, credit, false);
            if (!run.edis || next == credit) pair(v.per20, next, false);
        }
        if (!run.edis) {
            pair(v.amt, payout, true);
        } else {
            pair(v.per80, payout, true);
            if (next == credit) pair(v.per20, payout, true);
        }
        if (pairs.size() >= kBlockPairs || at + 1 == rows.size()) {
            result.pairs += postings::postMoney(db, session.USER, pairs, stamp);
            pairs.clear();
        }
    }
    result.clients = int(rows.size());
    tx.commit();
    return result;
}

PostResult POST(Session& session, PostingRun run)
{
    run.edis = false;
    return postEarlyPayin(session, run);
}

PostResult POST_NEW(Session& session, PostingRun run)
{
    run.edis = true;
    return postEarlyPayin(session, run);
}

qint64 deleteEarlyPayinRun(Session& session, const QString& settNo, const QString& creditDate)
{
    const QDate credit = ToServerDate(session, creditDate);
    const QString sett = settNo.trimmed();
    Transaction tx(session.db());
    const qint64 n = RowReplace(session, epiRun("the early pay-in delete", sett, credit))
                         .replace(session.table(pkey("PARTYTRN")), epiRunKey(sett, credit), pkey(kEpiRunRows),
                                  {{pkey("S"), sett}, {pkey("D"), credit}});
    tx.commit();
    return n;
}

}  // namespace tamvex::early_payin
