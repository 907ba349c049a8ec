#include "exchange_files/dc/AsbaPosting.h"

#include <QTime>
#include <cmath>
#include <vector>

#include "core/rules/DateRoutines.h"
#include "core/rules/PostingStamp.h"
#include "core/rules/Postings.h"
#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "exchange_files/dc/DcFiles.h"
#include "platform/db/Catalog.h"
#include "platform/db/Db.h"
#include "platform/ui/Ui.h"

namespace tamvex::dc {

namespace {

void asbaSay(Session& session, const QString& text, const char* title)
{
    session.ui().message(text, QString::fromLatin1(title), Icon::Information);
}

// An amount of the file, read as a number: empty is refused, as the legacy posting failed on it.
double asbaAmount(const Row& r, int column, const QString& name, const QString& tm)
{
    if (r.isNull(column))
        throw DbError(QStringLiteral("The %1 of member %2 is empty: nothing was posted").arg(name, tm));
    return toPaisa(std::fabs(r.num(column)));
}

// The ledger's text widths, checked before the posting: SQLite would store what PostgreSQL refuses.
int asbaLedgerWidth(const std::vector<CatalogColumn>& columns, const char* name)
{
    for (const CatalogColumn& c : columns)
        if (c.name == QLatin1String(name)) return c.kind == CatalogColumn::Kind::Text ? c.length : 0;
    return 0;
}

void asbaFitLedger(const std::vector<CatalogColumn>& columns, const char* name, const QString& value)
{
    const int width = asbaLedgerWidth(columns, name);
    if (width > 0 && value.size() > width)
        throw DbError(QStringLiteral("%1 \"%2\" is longer than the ledger's %3 characters: nothing was posted")
                          .arg(QLatin1String(name), value)
                          .arg(width));
}

}  // namespace

AsbaOutcome postAsba(Session& session, const AsbaPostOptions& o, qint64* pairs)
{
    if (pairs) *pairs = 0;
    if (o.postDateText.trimmed().isEmpty()) {
        asbaSay(session, QStringLiteral("Posting Date is Missing"), "Validate");
        return AsbaOutcome::Refused;
    }
    const QString controlAc = o.controlAc.trimmed();
    if (controlAc.isEmpty()) {
        asbaSay(session, QStringLiteral("Control Code is Missing"), "Validate");
        return AsbaOutcome::Refused;
    }
    const QString settNo = o.settNo.trimmed();
    if (settNo.isEmpty()) {
        asbaSay(session, settNoMissingText(), "Validate");
        return AsbaOutcome::Refused;
    }
    Db& db = session.db();
    const QDate postDate = ToServerDate(session, o.postDateText.trimmed());
    if (const auto fy = db.first(QStringLiteral("SELECT FINYRFROM, FINYRTO FROM %1 LIMIT 1").arg(session.table(QStringLiteral("PARA"))))) {
        const QDate from = fy->date(0), to = fy->date(1);
        if ((from.isValid() && postDate < from) || (to.isValid() && postDate > to)) {
            asbaSay(session, QStringLiteral("Posting Date should be in Financial Year!"), "Validate");
            return AsbaOutcome::Refused;
        }
    }
    ensureDcTables(session);
    const std::vector<CatalogColumn> ledger = Catalog(db).columns(session.USER, QStringLiteral("PARTYTRN"));
    asbaFitLedger(ledger, "SETTNO", settNo);
    asbaFitLedger(ledger, "PARTY_CD", controlAc);

    const postings::RunIdentity run{{{QStringLiteral("VALUE_DATE"), postDate},
                                     {QStringLiteral("TRN_TYPE"), QStringLiteral("C")},
                                     {QStringLiteral("SEGMENT"), QStringLiteral("NSE")},
                                     {QStringLiteral("SETTNO"), settNo}},
                                    QStringLiteral("BILLNO"),
                                    QStringLiteral("ASBA")};
    const LockWait wait = runLockWait(session, {QStringLiteral("the ASBA posting"), settNo});
    const QString owner = session.USER;

    if (o.deletePosting) {
        if (postings::deleteMoneyRun(db, owner, run, wait) == 0) {
            asbaSay(session,
                    QStringLiteral("No ASBA posting of settlement %1 dated %2: nothing was deleted.")
                        .arg(settNo, postDate.toString(QStringLiteral("dd-MM-yyyy"))),
                    "Validate");
            return AsbaOutcome::Nothing;
        }
        asbaSay(session, QStringLiteral("Deleted Successfully"), "Message");
        return AsbaOutcome::Deleted;
    }

    std::vector<postings::MoneyPosting> legs;
    const std::vector<Row> inputs = db.rows(
        QStringLiteral("SELECT NVL(T.CASHCODE, D.TM), D.PAYIN, D.PAYOUT, D.TM FROM %1 D"
                       " LEFT JOIN %2 T ON T.TMID = D.TM AND T.EXCHANGE = 'N' WHERE D.SETTNO = :S")
            .arg(session.table(QString::fromLatin1(kDcFundsObg.name)), session.table(QStringLiteral("TMMASTER"))),
        {{QStringLiteral("S"), settNo}});
    if (inputs.empty()) {
        asbaSay(session, QStringLiteral("No DCFUNDSOBG row of settlement %1 to post: nothing was posted.").arg(settNo), "Validate");
        return AsbaOutcome::Nothing;
    }
    const QString narrBase = QStringLiteral("Being ASBA Settno ") + settNo;
    for (const Row& r : inputs) {
        const QString account = r.text(0);
        if (account.isEmpty()) throw DbError(QStringLiteral("A DCFUNDSOBG row of settlement %1 has no TM: nothing was posted").arg(settNo));
        const double payIn = asbaAmount(r, 1, QStringLiteral("PAYIN"), r.text(3));
        const double payOut = asbaAmount(r, 2, QStringLiteral("PAYOUT"), r.text(3));
        asbaFitLedger(ledger, "PARTY_CD", account);
        postings::MoneyPosting p;
        p.client = account;      // the member leg
        p.contra = controlAc;    // the control leg, which names the member in ETAX_CLIENT
        p.etaxClient = postings::EtaxClient::OnContra;
        p.amount = 0;            // each leg carries both sides, set below
        p.keepZero = true;
        p.wdate = postDate;
        p.valueDate = postDate;
        p.narr = narrBase + QLatin1Char('-') + account;
        p.billNo = QStringLiteral("ASBA-%1/%2").arg(account, settNo);
        asbaFitLedger(ledger, "BILLNO", p.billNo);
        p.settNo = settNo;
        p.segment = QStringLiteral("NSE");
        p.trnType = QStringLiteral("C");
        p.clientOnly = {{QStringLiteral("DEBIT"), payOut}, {QStringLiteral("CREDIT"), payIn}};
        p.contraOnly = {{QStringLiteral("DEBIT"), payIn}, {QStringLiteral("CREDIT"), payOut}};
        legs.push_back(std::move(p));
    }
    const postings::Stamp stamp = postings::postingStamp(session);
    const qint64 written = postings::repostMoney(db, owner, run, legs, stamp, wait);
    if (pairs) *pairs = written;
    asbaSay(session, QStringLiteral("Posted Successfully"), "Message");
    return AsbaOutcome::Posted;
}

}  // namespace tamvex::dc
