#include "peak_margin/short_penalty/PeakShortPosting.h"

#include <QDir>
#include <cmath>
#include <vector>

#include "core/rules/DateRoutines.h"
#include "core/rules/Postings.h"
#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "peak_margin/short_penalty/PenaltyTables.h"
#include "platform/db/Db.h"
#include "platform/io/SafeFileName.h"
#include "platform/ui/Ui.h"

namespace tamvex::peak {

namespace {

const char* const kNarr = "Interest for non-maintenance of 50:50 cash collaterals";

void tell(Session& session, const QString& text, const char* title = "Message")
{
    session.ui().message(text, QLatin1String(title), Icon::Information);
}

postings::RunIdentity runOf(const QDate& date, const QString& exchange)
{
    return {{{QStringLiteral("TR_DATE"), date}, {QStringLiteral("SEGMENT"), exchange}},
            QStringLiteral("BILLNO"),
            QStringLiteral("PEAKPEN")};
}

}  // namespace

QString peakShortListSql(Session& session)
{
    return QStringLiteral("SELECT S.* FROM %1 S WHERE S.TDATE = :D AND NOT EXISTS (SELECT 1 FROM %2 M"
                          " WHERE M.CODE = S.CLIENTCD AND (M.PEN_YN = 'N' OR M.CHRG = 0)) ORDER BY S.SHORT, S.CLIENTCD")
        .arg(session.table(QStringLiteral("PEAKPEN_SHORT")), session.table(QStringLiteral("PENALTY_MST")));
}

QString peakShortExportPath(Session& session, const QString& dateText)
{
    return safeFilePath(session.programFolder(),
                        QStringLiteral("Peak_Short_%1.xls").arg(QString(dateText).remove(QLatin1Char('-'))));
}

PenaltyPostOutcome postPeakShortPenalty(Session& session, const PenaltyPostOptions& o, qint64* pairs)
{
    if (pairs) *pairs = 0;
    calculatePeakShort(session, o.calc);
    const QDate date = ToServerDate(session, o.calc.dateText);
    Db& db = session.db();
    const QString owner = session.USER;
    const LockWait wait = runLockWait(session, {QStringLiteral("the PEAKPEN posting"), o.calc.dateText});
    if (o.deletePosting) {
        const qint64 deleted = postings::deleteMoneyRun(db, owner, runOf(date, o.exchange), wait);
        if (deleted == 0) {
            tell(session, QStringLiteral("No PEAKPEN posting of %1 for %2: nothing was cancelled.").arg(o.calc.dateText, o.exchange), "Validate");
            return PenaltyPostOutcome::Cancelled;
        }
        tell(session, QStringLiteral("PEAKPEN Posting for %1 Cancelled Successfully\n%2 ledger row(s) deleted.").arg(o.calc.dateText).arg(deleted));
        return PenaltyPostOutcome::Cancelled;
    }
    if (o.controlAc.trimmed().isEmpty()) {
        tell(session, QStringLiteral("ControlCode is Missing"), "Validate");
        return PenaltyPostOutcome::Refused;
    }
    if (o.postDateText.trimmed().isEmpty()) {
        tell(session, QStringLiteral("Post Date is Missing"), "Validate");
        return PenaltyPostOutcome::Refused;
    }
    const QDate postDate = ToServerDate(session, o.postDateText);
    const QString mst = session.table(QStringLiteral("PENALTY_MST"));
    // Without the default row nothing can be posted: said so instead of a success.
    if (!db.first(QStringLiteral("SELECT 1 FROM %1 WHERE CODE = 'ALL' AND PEN_YN = 'Y' LIMIT 1").arg(mst))) {
        tell(session, QStringLiteral("For PENALTY Charges  'ALL' CODE is Mandatory"), "Validate");
        return PenaltyPostOutcome::Refused;
    }
    const QString trn = session.table(QStringLiteral("PARTYTRN"));
    if (db.first(QStringLiteral("SELECT 1 FROM %1 WHERE TR_DATE = :D AND BILLNO LIKE 'PEAKPEN%' AND SEGMENT = :S LIMIT 1").arg(trn),
                 {{QStringLiteral("D"), date}, {QStringLiteral("S"), o.exchange}}) &&
        session.ui().question(QStringLiteral("PEAKPEN already Posted!,Do you Want to RePost?")) != Answer::Yes)
        return PenaltyPostOutcome::NotReposted;

    std::vector<postings::MoneyPosting> list;
    const QString narr = QString::fromLatin1(kNarr);
    for (const Row& r : db.rows(QStringLiteral("SELECT S.CLIENTCD, S.SHORT, CASE WHEN C.PEN_YN = 'N' THEN 0"
                                               " ELSE NVL(C.CHRG, A.CHRG) END FROM %1 S"
                                               " JOIN %2 A ON A.CODE = 'ALL' AND A.PEN_YN = 'Y'"
                                               " LEFT JOIN %2 C ON C.CODE = S.CLIENTCD"
                                               " WHERE S.TDATE = :D AND S.SHORT <> 0 ORDER BY S.CLIENTCD")
                                    .arg(session.table(QStringLiteral("PEAKPEN_SHORT")), mst),
                                {{QStringLiteral("D"), date}})) {
        const QString code = r.text(0);
        postings::MoneyPosting p;
        p.client = code;
        p.contra = o.controlAc.trimmed();
        p.amount = std::fabs(r.num(1)) * r.num(2) / 36500.0;
        p.keepZero = true;
        p.controlGroup = QStringLiteral("PEAKPEN");
        p.wdate = postDate;
        p.valueDate = date;
        p.trDate = date;
        p.narr = narr + QStringLiteral("(%1)").arg(o.calc.dateText);
        p.billNo = QStringLiteral("PEAKPEN-") + code;
        p.segment = o.exchange;
        p.trnType = QStringLiteral("F");
        p.both = {{QStringLiteral("CHQNO"), QStringLiteral("0")}, {QStringLiteral("SCRIPCD"), QStringLiteral("PEAK")},
                  {QStringLiteral("QTY"), 0},  {QStringLiteral("RATE"), 0},
                  {QStringLiteral("MKT_RATE"), 0}, {QStringLiteral("BROK"), 0},
                  {QStringLiteral("STAX"), 0}, {QStringLiteral("POSTED"), QStringLiteral("Y")},
                  {QStringLiteral("CBILLNO"), QStringLiteral("PEAKPEN")}, {QStringLiteral("SBILLNO"), QStringLiteral("PEAKPEN")}};
        p.contraOnly = {{QStringLiteral("NARR"), narr + QStringLiteral("-%1(%2)").arg(code, o.calc.dateText)}};
        list.push_back(std::move(p));
    }
    const qint64 n = postings::repostMoney(db, owner, runOf(date, o.exchange), list, {}, wait);
    if (pairs) *pairs = n;
    if (n == 0)
        tell(session, QStringLiteral("No client has a peak shortfall on %1: nothing was posted.").arg(o.calc.dateText), "Validate");
    else
        tell(session, QStringLiteral("PEAK Short Penalty Posted Successfully\n%1 client(s) posted, a voucher pair each.").arg(n));
    return PenaltyPostOutcome::Posted;
}

}  // namespace tamvex::peak
