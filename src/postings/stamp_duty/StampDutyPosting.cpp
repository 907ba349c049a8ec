#include "postings/stamp_duty/StampDutyPosting.h"

#include <QHash>
#include <QTime>
#include <algorithm>
#include <cmath>

#include "core/rules/DateRoutines.h"
#include "core/rules/PostingStamp.h"
#include "core/rules/Postings.h"
#include "core/rules/ReplaceRows.h"
#include "core/schema/work_tables/SecuritiesWorkTables.h"
#include "core/schema/work_tables/TempTable.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/db/Sequences.h"
#include "platform/db/numbers/Decimal8.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/Ui.h"

namespace tamvex::stamp {

namespace {

void tell(Session& session, const QString& text, const char* title)
{
    session.ui().message(text, QLatin1String(title), Icon::Information);
}

// A rate row of one level: either value may be missing.
struct Level {
    QVariant rate;
    QVariant cap;
};

// The "STAMPDUTY" rows in force on the date, by "<CODETYPE>|<CLIENTCD>". The postings are
// NSE's: rows of exchange "NSE" or of none; of two rows for one code, the NSE row, then the
// one that starts last.
QHash<QString, Level> levelsOn(Session& session, const QDate& date)
{
    QHash<QString, Level> out;
    for (const Row& r : session.db().rows(
             QStringLiteral("SELECT CODETYPE, CLIENTCD, TAXPER, MAX_TAX FROM %1 WHERE TAXTYPE = 'STAMPDUTY'"
                            " AND DATEFROM <= :D AND DATETO >= :D AND (EXCHANGE = 'NSE' OR EXCHANGE IS NULL)"
                            " AND CODETYPE IN ('CLIENT', 'BRANCH', 'STATE') AND CLIENTCD IS NOT NULL"
                            " ORDER BY CASE WHEN EXCHANGE IS NULL THEN 0 ELSE 1 END, DATEFROM")
                 .arg(session.table(QStringLiteral("TAXMASTER"))),
             {{QStringLiteral("D"), date}})) {
        Level& l = out[r.text(0) + QLatin1Char('|') + r.text(1)];
        l.rate = r.isNull(2) ? QVariant() : QVariant(r.num(2));
        l.cap = r.isNull(3) ? QVariant() : QVariant(r.num(3));
    }
    return out;
}

}  // namespace

std::vector<StampDuty> stampDuties(Session& session, const QDate& date, QStringList* unknown)
{
    const QHash<QString, Level> levels = levelsOn(session, date);
    const QString openPositions = QStringLiteral("TRADESTATUS NOT IN ('BF', 'CF')");
    std::vector<StampDuty> out;
    QString last;
    for (const Row& r : session.db().rows(
             QStringLiteral("SELECT U.CODE, U.TURN, P.PAR_CODE, P.BRANCHIND, P.STATECODE FROM"
                            " (SELECT CODE, SUM(V) AS TURN FROM ("
                            "SELECT TRN_CLIENTCD AS CODE, ABS(TRN_QTY) * TRN_MKTRATE AS V FROM %1 WHERE TRN_DATE = :D"
                            " UNION ALL SELECT CLIENTCODE, ABS(TRN_QTY) * TRADEPRICE FROM %2 WHERE TRADE_DATE = :D AND %4"
                            " UNION ALL SELECT CLIENTCODE, ABS(TRN_QTY) * TRADEPRICE FROM %3 WHERE TRADE_DATE = :D AND %4"
                            ") X WHERE CODE IS NOT NULL GROUP BY CODE) U"
                            " LEFT JOIN %5 P ON P.PAR_CODE = U.CODE ORDER BY U.CODE")
                 .arg(session.table(QStringLiteral("TRNMAST")), session.table(QStringLiteral("FOTRNMAST")),
                      session.table(QStringLiteral("CUTRNMAST")), openPositions, session.table(QStringLiteral("PARTYMST"))),
             {{QStringLiteral("D"), date}})) {
        const QString code = r.text(0);
        if (code == last) continue;  // a client master with the code twice
        last = code;
        if (r.isNull(2)) {
            if (unknown) *unknown << code;
            continue;
        }
        const QString branch = r.isNull(3) || r.text(3).isEmpty() ? QStringLiteral("HO") : r.text(3);
        const QString state = r.isNull(4) || r.text(4).isEmpty() ? QStringLiteral("DEF") : r.text(4);
        const Level l1 = levels.value(QStringLiteral("CLIENT|") + code);
        const Level l2 = levels.value(QStringLiteral("BRANCH|") + branch);
        const Level l3 = levels.value(QStringLiteral("STATE|") + state);
        const Level l4 = levels.value(QStringLiteral("CLIENT|ZZZZZZ"));
        QVariant rate, cap;
        for (const Level* l : {&l1, &l2, &l3, &l4}) {
            if (!rate.isValid()) rate = l->rate;
            if (!cap.isValid()) cap = l->cap;
        }
        StampDuty d;
        d.client = code;
        d.turnover = r.num(1);
        d.rate = rate.isValid() ? rate.toDouble() : 0.0;
        d.cap = cap.isValid() ? cap.toDouble() : 0.0;
        const Decimal8 duty = (Decimal8::fromDouble(d.turnover, 4) * Decimal8::fromDouble(d.rate, 4)).dividedBy(Decimal8(100), 2);
        d.amount = std::min(duty.toDouble(), toPaisa(d.cap));
        out.push_back(std::move(d));
    }
    return out;
}

StampPostOutcome postStampDuty(Session& session, const StampPostOptions& o, qint64* pairs)
{
    if (pairs) *pairs = 0;
    const QString control = o.controlCode.trimmed();
    if (control.isEmpty()) {
        tell(session, QStringLiteral("ControlCode is Missing"), "Validate");
        return StampPostOutcome::Refused;
    }
    if (o.dateText.trimmed().isEmpty()) {
        tell(session, QStringLiteral("Date is Missing"), "Validate");
        return StampPostOutcome::Refused;
    }
    const QDate date = ToServerDate(session, o.dateText.trimmed());
    const QString d = date.toString(QStringLiteral("dd-MM-yyyy"));
    if (!session.db()
             .first(QStringLiteral("SELECT 1 FROM %1 WHERE PAR_CODE = :K").arg(session.table(QStringLiteral("PARTYMST"))),
                    {{QStringLiteral("K"), control}})
             .has_value()) {
        tell(session, QStringLiteral("Control Code %1 is not an account of the client master: nothing was posted.").arg(control),
             "Validate");
        return StampPostOutcome::Refused;
    }
    QStringList unknown;
    std::vector<StampDuty> duties = stampDuties(session, date, &unknown);
    if (duties.empty() && unknown.isEmpty()) {
        tell(session, QStringLiteral("No trades on %1: nothing was posted").arg(d), "Message");
        return StampPostOutcome::Nothing;
    }
    // A duty of 0.00 gets no pair.
    const auto zero = std::remove_if(duties.begin(), duties.end(), [](const StampDuty& x) { return toPaisa(x.amount) == 0; });
    const qsizetype skipped = std::distance(zero, duties.end());
    duties.erase(zero, duties.end());
    const auto tellUnknown = [&] {
        if (unknown.isEmpty()) return;
        const qsizetype shown = std::min<qsizetype>(unknown.size(), 20);
        QString names = unknown.mid(0, shown).join(QStringLiteral(", "));
        if (unknown.size() > shown) names += QStringLiteral(" and %1 more").arg(unknown.size() - shown);
        tell(session, QStringLiteral("Not posted, no client master row: %1").arg(names), "Validate");
    };
    if (duties.empty()) {
        tell(session, QStringLiteral("No duty above 0.00 on %1: nothing was posted (%2 skipped (0.00))").arg(d).arg(skipped), "Message");
        tellUnknown();
        return StampPostOutcome::Nothing;
    }

    // PARTYTRN.BILLNO holds 30 characters: a longer bill is refused before anything changes.
    const QString billTail = QStringLiteral("-%1").arg(date.day() * 100 + date.month());
    QStringList tooLong;
    for (const StampDuty& duty : duties)
        if (6 + duty.client.size() + billTail.size() > 30) tooLong << duty.client;
    if (!tooLong.isEmpty()) {
        tell(session, QStringLiteral("The bill numbers of these clients are longer than 30 characters, nothing was posted: %1")
                          .arg(tooLong.join(QStringLiteral(", "))),
             "Validate");
        return StampPostOutcome::Refused;
    }
    // The pairs go in as one insert from the day's amounts: the client's debit and the control
    // account's credit (naming the client), one CONTROLNO per pair.
    Db& db = session.db();
    const QString owner = session.USER;
    const postings::RunIdentity run{{{QStringLiteral("WDATE"), date}}, QStringLiteral("BILLNO"), QStringLiteral("STAMP/")};
    Transaction tx(db);
    postings::deleteMoneyRun(db, owner, run, runLockWait(session, {QStringLiteral("the stamp duty posting"), d}));
    emptyTempTable(db, kStampPost);
    const std::vector<qint64> controls =
        sequences::nextvals(db, owner, QStringLiteral("SYSDBSEQUENCE"), qint64(duties.size()));
    {
        auto rows = db.bulkInsert(QString::fromLatin1(kStampPost.name),
                                  {QStringLiteral("CODE"), QStringLiteral("AMT"), QStringLiteral("CONTROLNO")});
        for (size_t i = 0; i < duties.size(); ++i)
            rows->add({duties[i].client, std::fabs(toPaisa(duties[i].amount)), controls[i]});
        rows->finish();
    }
    const postings::Stamp stamp = postings::postingStamp(session);
    const qint64 n = db.exec(
        QStringLiteral("INSERT INTO %1 (PARTY_CD, WDATE, VALUE_DATE, TR_DATE, NARR, DEBIT, CREDIT, BILLNO, SETTNO, SEGMENT,"
                       " TRN_TYPE, TRN_FLAG, CONTROLNO, ETAX_CLIENT, USERID, CHNGDATE, CHNGTIME, MACHINEIP)"
                       " SELECT CASE WHEN L.LEG = 1 THEN S.CODE ELSE :K END, :D, :D, :D,"
                       " CASE WHEN L.LEG = 1 THEN :N1 ELSE :N2 END, CASE WHEN L.LEG = 1 THEN S.AMT ELSE 0 END,"
                       " CASE WHEN L.LEG = 1 THEN 0 ELSE S.AMT END, CONCAT('STAMP/', S.CODE, :DM), 'N', 'NSE', 'N', 'N',"
                       " S.CONTROLNO, CASE WHEN L.LEG = 2 THEN S.CODE END, :U, :TODAY, :NOW, :M"
                       " FROM %2 S CROSS JOIN (SELECT 1 AS LEG UNION ALL SELECT 2 AS LEG) L")
            .arg(session.table(QStringLiteral("PARTYTRN")), QString::fromLatin1(kStampPost.name)),
        {{QStringLiteral("K"), control},
         {QStringLiteral("D"), date},
         {QStringLiteral("N1"), QStringLiteral("Stampduty Posting-(%1)").arg(d)},
         {QStringLiteral("N2"), QStringLiteral("StampDuty Posting-(%1)").arg(d)},
         {QStringLiteral("DM"), billTail},
         {QStringLiteral("U"), stamp.userId},
         {QStringLiteral("TODAY"), stamp.today},
         {QStringLiteral("NOW"), stamp.now.toString(QStringLiteral("HH:mm:ss"))},
         {QStringLiteral("M"), stamp.machine}}) / 2;
    tx.commit();
    if (pairs) *pairs = n;
    double total = 0;
    for (const StampDuty& duty : duties) total += std::fabs(toPaisa(duty.amount));
    tell(session,
         QStringLiteral("Posted Successfully\n%1 client%2 debited, %3 credited to %4%5")
             .arg(n)
             .arg(n == 1 ? QString() : QStringLiteral("s"))
             .arg(amountText(toPaisa(total)), control,
                  skipped ? QStringLiteral(", %1 skipped (0.00)").arg(skipped) : QString()),
         "Message");
    tellUnknown();
    return StampPostOutcome::Posted;
}

QDate lastTradeDate(Session& session, const QDate& day)
{
    const auto t = [&](const char* name) { return session.table(QString::fromLatin1(name)); };
    const auto row = session.db().first(
        QStringLiteral("SELECT MAX(D) FROM (SELECT MAX(TRN_DATE) AS D FROM %1 WHERE TRN_DATE <= :T"
                       " UNION ALL SELECT MAX(TRADE_DATE) FROM %2 WHERE TRADE_DATE <= :T"
                       " UNION ALL SELECT MAX(TRADE_DATE) FROM %3 WHERE TRADE_DATE <= :T) X")
            .arg(t("TRNMAST"), t("FOTRNMAST"), t("CUTRNMAST")),
        {{QStringLiteral("T"), day}});
    return row ? row->date(0) : QDate();
}

}  // namespace tamvex::stamp
