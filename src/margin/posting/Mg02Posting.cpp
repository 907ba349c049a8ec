#include "margin/posting/Mg02Posting.h"

#include <QTime>
#include <vector>

#include "core/rules/DateRoutines.h"
#include "core/rules/PostingStamp.h"
#include "core/rules/Postings.h"
#include "core/rules/ReplaceRows.h"
#include "core/schema/import_tables/MarginFileTables.h"
#include "core/session/Session.h"
#include "margin/posting/PostingChecks.h"
#include "platform/db/Db.h"
#include "platform/ui/Ui.h"

namespace tamvex::margin {

namespace {

constexpr int kBillNoWidth = 30;  // PARTYTRN.BILLNO

// The four fields, then the control account; a message names what is wrong.
bool mg02FieldsValid(Session& session, const Mg02PostingOptions& o)
{
    const std::pair<QString, const char*> required[] = {{o.marginDateText, "Margin Date is Missing!"},
                                                        {o.reverseDateText, "Reverse Margin Date is Missing!"},
                                                        {o.postingDateText, "Posting Date is Missing!"}};
    for (const auto& [text, message] : required)
        if (text.trimmed().isEmpty()) {
            infoMessage(session, QString::fromLatin1(message));
            return false;
        }
    return controlAccountValid(session, o.controlAccount);
}

// The blank-codes question over the margin date's rows without a client.
bool mg02BlankCodesAccepted(Session& session, const QDate& margin)
{
    ensureTable(session, kMarginMg02);
    return blankCodesAccepted(session,
                              QStringLiteral("SELECT 1 FROM %1 WHERE MARGIN_DATE = :D AND CLIENTCD IS NULL LIMIT 1")
                                  .arg(session.table(QStringLiteral("MARGIN_MG02"))),
                              {{QStringLiteral("D"), margin}});
}

}  // namespace

QDate previousMarginDate(Session& session, const QDate& date)
{
    ensureTable(session, kMarginMg02);
    const auto row = session.db().first(QStringLiteral("SELECT MAX(MARGIN_DATE) FROM %1 WHERE MARGIN_DATE < :D")
                                            .arg(session.table(QStringLiteral("MARGIN_MG02"))),
                                        {{QStringLiteral("D"), date}});
    return row ? row->date(0) : QDate();
}

Mg02Start startMg02Posting(Session& session, const Mg02PostingOptions& o)
{
    Mg02Start start;
    if (!mg02FieldsValid(session, o)) {
        start.stop = Mg02PostingOutcome::Refused;
        return start;
    }
    start.margin = ToServerDate(session, o.marginDateText);
    start.reverse = ToServerDate(session, o.reverseDateText);
    start.posting = ToServerDate(session, o.postingDateText);
    if (!mg02BlankCodesAccepted(session, start.margin)) start.stop = Mg02PostingOutcome::Cancelled;
    return start;
}

Mg02PostingOutcome postMg02Margins(Session& session, const Mg02PostingOptions& o)
{
    if (session.companyLike(QStringLiteral("VAND"))) return postMg02MarginsByBranch(session, o);
    const Mg02Start start = startMg02Posting(session, o);
    if (start.stop) return *start.stop;
    const QDate margin = start.margin, reverse = start.reverse, posting = start.posting;
    Db& db = session.db();
    const QString mg02 = session.table(QStringLiteral("MARGIN_MG02"));
    const QString partyMst = session.table(QStringLiteral("PARTYMST"));
    const QString partyTrn = session.table(QStringLiteral("PARTYTRN"));

    // The rows of a run: VALUE_DATE the margin date, SCRIPCD "MG02", BILLNO beginning "MG02".
    postings::RunIdentity run{{{QStringLiteral("VALUE_DATE"), margin}, {QStringLiteral("SCRIPCD"), QStringLiteral("MG02")}},
                              QStringLiteral("BILLNO"),
                              QStringLiteral("MG02")};
    const LockWait wait = runLockWait(session, {QStringLiteral("the MG02 posting"), runDateText(margin)});
    if (o.deleteOnly) {
        deletePostingRun(session, run, wait, QStringLiteral("MG02 Posting Cancelled Successfully!"));
        return Mg02PostingOutcome::Deleted;
    }

    std::vector<postings::MoneyPosting> pairs;
    const QString billDate = margin.toString(QStringLiteral("ddMMyy"));
    struct ClientLeg {
        QString party, billNo;
        double debit;
        QString name;
    };
    std::vector<ClientLeg> newLegs;
    Result clients = db.query(QStringLiteral("SELECT M.CLIENTCD, P.PAR_NAME, M.MARGIN_TOTAL FROM %1 M JOIN %2 P ON P.PAR_CODE = M.CLIENTCD"
                                             " WHERE M.MARGIN_DATE = :D AND M.RECORD_TYPE = '30' AND M.CLIENTCD IS NOT NULL"
                                             " ORDER BY M.CLIENTCD")
                                  .arg(mg02, partyMst),
                              {{QStringLiteral("D"), margin}});
    while (clients.next()) {
        const Row& r = clients.row();
        postings::MoneyPosting p;
        p.client = r.text(0);
        if (o.shown) o.shown(p.client);
        p.contra = o.controlAccount;
        p.etaxClient = postings::EtaxClient::OnNeither;
        p.amount = r.num(2);
        p.keepZero = true;
        p.controlGroup = p.client;
        p.wdate = posting;
        p.valueDate = margin;
        p.narr = QStringLiteral("MG02 Margin(%1)").arg(o.marginDateText);
        p.billNo = QStringLiteral("MG02/%1/%2").arg(p.client, billDate);
        if (p.billNo.size() > kBillNoWidth)
            throw DbError(QStringLiteral("The bill number %1 of client %2 is longer than %3 characters").arg(p.billNo, p.client).arg(kBillNoWidth));
        p.trnType = QStringLiteral("N");
        p.both = {{QStringLiteral("SCRIPCD"), QStringLiteral("MG02")}};
        p.contraOnly = {{QStringLiteral("NARR"), QStringLiteral("MG02(%1)").arg(r.text(1))}};
        newLegs.push_back({p.client, p.billNo, toPaisa(p.amount), r.text(1)});
        pairs.push_back(std::move(p));
    }

    // The client legs of the reverse margin date as they will stand: those of the margin date
    // itself are the ones this run posts.
    std::vector<ClientLeg> reversed;
    if (reverse == margin) {
        reversed = newLegs;
    } else {
        Result rows = db.query(QStringLiteral("SELECT T.PARTY_CD, T.BILLNO, T.DEBIT, P.PAR_NAME FROM %1 T LEFT JOIN %2 P"
                                              " ON P.PAR_CODE = T.PARTY_CD WHERE T.VALUE_DATE = :R AND T.NARR NOT LIKE 'MG02 Rev%'"
                                              " AND T.PARTY_CD <> :K AND T.SCRIPCD = 'MG02' ORDER BY T.PARTY_CD, T.BILLNO")
                                   .arg(partyTrn, partyMst),
                               {{QStringLiteral("R"), reverse}, {QStringLiteral("K"), o.controlAccount}});
        while (rows.next()) reversed.push_back({rows.row().text(0), rows.row().text(1), rows.row().num(2), rows.row().text(3)});
    }
    for (const ClientLeg& leg : reversed) {
        postings::MoneyPosting p;
        p.client = leg.party;
        p.contra = o.controlAccount;
        p.etaxClient = postings::EtaxClient::OnNeither;
        p.amount = leg.debit;
        p.keepZero = true;
        p.clientSide = postings::Side::Credit;
        p.wdate = posting;
        p.valueDate = margin;
        p.narr = QStringLiteral("MG02 RevDlyMarg of (%1)").arg(reverse.toString(QStringLiteral("dd-MM-yyyy")));
        p.billNo = leg.billNo;
        p.trnType = QStringLiteral("M");
        // Reversal rows carry no control number.
        p.both = {{QStringLiteral("SCRIPCD"), QStringLiteral("MG02")}, {QStringLiteral("CONTROLNO"), QVariant()}};
        p.contraOnly = {{QStringLiteral("NARR"), QStringLiteral("CLNT:") + leg.name}};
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
