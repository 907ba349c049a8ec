#include "gains/mtf_posting/MtfPost.h"

#include <QTime>

#include "core/rules/DateRoutines.h"
#include "core/rules/PostingStamp.h"
#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "platform/ui/Ui.h"

namespace tamvex::gains {

namespace {

QString mtfKey(const char* name) { return QString::fromLatin1(name); }

const QString kMtfBillPrefix = QStringLiteral("MTF-");
const QString kMtfCode = QStringLiteral("MTF");

void mtfTell(Session& session, const QString& text, const char* title)
{
    session.ui().message(text, QString::fromLatin1(title), Icon::Information);
}

// The date of a box that must hold one; "Invalid Date" once otherwise.
std::optional<QDate> mtfBoxDate(Session& session, const QString& text)
{
    QString t = text.trimmed();
    if (t.isEmpty()) {
        session.ui().message(QStringLiteral("Invalid Date"));
        return std::nullopt;
    }
    if (!ValidateDateText(session, t)) return std::nullopt;
    if (!NormalizeDateText(session, t)) {
        session.ui().message(QStringLiteral("Invalid Date"));
        return std::nullopt;
    }
    return ToServerDate(session, t);
}

}  // namespace

Result mtfAmounts(Session& session, const QDate& mtfDate)
{
    // PL to the paisa, as it is posted and as the export writes it.
    return session.db().query(QStringLiteral("SELECT MGNDATE, CCODE, ROUND(PL, 2) AS PL FROM %1 WHERE MGNDATE = :D ORDER BY CCODE")
                                  .arg(session.table(mtfKey("MTF_PCR"))),
                              {{mtfKey("D"), mtfDate}});
}

QString mtfExportFileName(const QDate& mtfDate)
{
    return QStringLiteral("MTF_%1.xlsx").arg(mtfDate.toString(QStringLiteral("ddMMyyyy")));
}

std::vector<MtfAmount> mtfPostable(Session& session, const QDate& mtfDate)
{
    std::vector<MtfAmount> out;
    Result r = session.db().query(
        QStringLiteral("SELECT M.CCODE, P.MGNCODE, M.PL FROM %1 M JOIN %2 P ON P.PAR_CODE = M.CCODE"
                       " WHERE M.MGNDATE = :D AND M.PL <> 0 AND P.MGNCODE IS NOT NULL ORDER BY M.CCODE")
            .arg(session.table(mtfKey("MTF_PCR")), session.table(mtfKey("PARTYMST"))),
        {{mtfKey("D"), mtfDate}});
    while (r.next()) {
        const Row& x = r.row();
        // 0.004 rounds to nothing and is not posted.
        const double amount = toPaisa(x.num(2));
        if (amount == 0 || x.text(1).trimmed().isEmpty()) continue;
        out.push_back({x.text(0), x.text(1), amount});
    }
    return out;
}

postings::RunIdentity mtfRun(const QDate& mtfDate, const QString& exchange)
{
    postings::RunIdentity run;
    // VALUE_DATE first: the ledger's index by value date finds the run.
    run.equal = {{mtfKey("VALUE_DATE"), mtfDate},
                 {mtfKey("TR_DATE"), mtfDate},
                 {mtfKey("SEGMENT"), exchange},
                 {mtfKey("SCRIPCD"), kMtfCode},
                 {mtfKey("CBILLNO"), kMtfCode},
                 {mtfKey("NARR"), QString::fromLatin1(kMtfPostNarration)}};
    run.prefixColumn = mtfKey("BILLNO");
    run.prefix = kMtfBillPrefix;
    return run;
}

bool mtfPosted(Session& session, const QDate& mtfDate, const QString& exchange)
{
    return session.db()
        .first(QStringLiteral("SELECT 1 FROM %1 WHERE VALUE_DATE = :D AND TR_DATE = :D AND SEGMENT = :X AND SCRIPCD = :M"
                              " AND CBILLNO = :M AND NARR = :N AND SUBSTR(BILLNO, 1, 4) = :P LIMIT 1")
                   .arg(session.table(mtfKey("PARTYTRN"))),
               {{mtfKey("D"), mtfDate},
                {mtfKey("X"), exchange},
                {mtfKey("M"), kMtfCode},
                {mtfKey("N"), QString::fromLatin1(kMtfPostNarration)},
                {mtfKey("P"), kMtfBillPrefix}})
        .has_value();
}

MtfPostResult POST(Session& session, const MtfPostOptions& o)
{
    MtfPostResult result;
    const QString exchange = o.exchange.trimmed();
    const std::optional<QDate> mtfDate = mtfBoxDate(session, o.dateText);
    if (!mtfDate) return result;
    const LockWait wait = runLockWait(session, {QStringLiteral("the MTF posting"), runDateText(*mtfDate) + QLatin1Char(' ') + exchange});

    if (o.deletePosting) {
        result.removed = postings::deleteMoneyRun(session.db(), session.USER, mtfRun(*mtfDate, exchange), wait);
        result.outcome = MtfPostOutcome::Removed;
        if (result.removed == 0)
            mtfTell(session, QStringLiteral("No MTF posting for %1: nothing was cancelled.").arg(o.dateText), "Validate");
        else
            mtfTell(session, QStringLiteral("MTF Posting for ") + o.dateText +
                                 QStringLiteral(" Cancelled Successfully\n%1 ledger row(s) deleted.").arg(result.removed),
                    "Message");
        return result;
    }
    if (o.postDateText.trimmed().isEmpty()) {
        mtfTell(session, QStringLiteral("Post Date is Missing"), "Validate");
        return result;
    }
    const std::optional<QDate> postDate = mtfBoxDate(session, o.postDateText);
    if (!postDate) return result;

    const std::vector<MtfAmount> amounts = mtfPostable(session, *mtfDate);
    if (amounts.empty()) {
        result.outcome = MtfPostOutcome::Nothing;
        mtfTell(session, QStringLiteral("No MTF amount to post for %1: nothing was posted").arg(runDateText(*mtfDate)), "Message");
        return result;
    }
    if (mtfPosted(session, *mtfDate, exchange)) {
        // A repost removes the earlier run.
        if (!o.mayReplace) {
            mtfTell(session, QStringLiteral("You have no rights to delete!"), "Validate");
            return result;
        }
        if (session.ui().question(QStringLiteral("MTF already Posted!,Do you Want to RePost?")) != Answer::Yes) {
            result.outcome = MtfPostOutcome::Declined;
            return result;
        }
    }

    // Columns every row of the run carries besides the shared writer's.
    const Binds both{{mtfKey("CHQNO"), QStringLiteral("0")}, {mtfKey("SCRIPCD"), kMtfCode},   {mtfKey("QTY"), 0},
                     {mtfKey("RATE"), 0},                    {mtfKey("MKT_RATE"), 0},     {mtfKey("BROK"), 0},
                     {mtfKey("STAX"), 0},                    {mtfKey("POSTED"), mtfKey("Y")}, {mtfKey("CBILLNO"), kMtfCode},
                     {mtfKey("SBILLNO"), kMtfCode}};
    const QString narr = QString::fromLatin1(kMtfPostNarration);
    std::vector<postings::MoneyPosting> pairs;
    pairs.reserve(amounts.size());
    for (const MtfAmount& a : amounts) {
        postings::MoneyPosting& p = pairs.emplace_back();
        p.client = a.client;
        p.contra = a.fundingAccount;
        p.etaxClient = postings::EtaxClient::OnContra;
        // A positive amount credits the client; a negative one posts the other way.
        p.amount = a.amount;
        p.clientSide = postings::Side::Credit;
        p.controlGroup = kMtfCode;
        p.wdate = *postDate;
        p.valueDate = *mtfDate;
        p.trDate = *mtfDate;
        p.narr = narr;
        p.billNo = kMtfBillPrefix + a.client;
        p.segment = exchange;
        p.trnType = mtfKey("F");
        p.both = both;
    }
    const postings::Stamp stamp = postings::postingStamp(session);
    result.pairs = postings::repostMoney(session.db(), session.USER, mtfRun(*mtfDate, exchange), pairs, stamp, wait);
    result.outcome = MtfPostOutcome::Posted;
    mtfTell(session, QStringLiteral("MTF Posted Successfully\n%1 client(s) posted, a voucher pair each.").arg(result.pairs), "Message");
    return result;
}

}  // namespace tamvex::gains
