#include "payin/payin_post/PayinPosting.h"

#include "core/rules/ReplaceRows.h"
#include "core/schema/OwnTable.h"
#include "core/schema/SecuritiesTables.h"
#include "core/session/ErrorMessage.h"
#include "core/session/Session.h"
#include "platform/ui/Ui.h"

namespace tamvex::payin_post {

namespace {

const QString kValidate = QStringLiteral("Validate");

// The settlement's allocated rows not yet posted, with what their pairs need.
QString sourceRows(Session& s, const QString& columns, const QString& extra = {})
{
    return QStringLiteral(
               "SELECT %1 FROM %2 B"
               " JOIN %3 P ON P.PAR_CODE = B.CLIENTCD"
               " JOIN %4 M ON M.SH_CODE = B.SCRIPCD"
               " JOIN %5 T ON T.STN_CODE = SUBSTR(B.SETTNO, 1, 1)"
               " WHERE B.SETTNO = :S AND NVL(B.TRFFLAG, 'N') = 'N' AND NVL(B.TRFBAL, 0) <> 0%6")
        .arg(columns, s.table(QStringLiteral("BENPAYIN")), s.table(QStringLiteral("PARTYMST")),
             s.table(QStringLiteral("SHAREMST")), s.table(QStringLiteral("STNMAST")), extra);
}

// The same rows as a condition on BENPAYIN B.
QString sourceCondition(Session& s)
{
    return QStringLiteral(
               "B.SETTNO = :S AND NVL(B.TRFFLAG, 'N') = 'N' AND NVL(B.TRFBAL, 0) <> 0"
               " AND EXISTS (SELECT 1 FROM %1 P WHERE P.PAR_CODE = B.CLIENTCD)"
               " AND EXISTS (SELECT 1 FROM %2 M WHERE M.SH_CODE = B.SCRIPCD)"
               " AND EXISTS (SELECT 1 FROM %3 T WHERE T.STN_CODE = SUBSTR(B.SETTNO, 1, 1))")
        .arg(s.table(QStringLiteral("PARTYMST")), s.table(QStringLiteral("SHAREMST")), s.table(QStringLiteral("STNMAST")));
}

// Characters 9 to 16 of a depository account id (DP id and account).
QString accountPart(const QString& id) { return id.mid(8, 8); }

std::vector<postings::Movement> buildPairs(Session& s, const PostOptions& o)
{
    const QString dp = QStringLiteral("PP");
    std::vector<postings::Movement> moves;
    Result r = s.db().query(
        sourceRows(s,
                   QStringLiteral("B.CLIENTCD, B.SCRIPCD, B.TRFBAL, B.SCROLLNO, B.REF_SETTNO, P.DPCODE, P.DPACCOUNTNO,"
                                  " M.ISINCODE, T.CUSPA_CDSL, T.CUSPA_NSDL"),
                   QStringLiteral(" ORDER BY B.CLIENTCD, B.SCRIPCD, B.DDATE, B.SCROLLNO")),
        {{"S", o.settNo}});
    const QVariant early = o.earlyPayin ? QVariant(QStringLiteral("E")) : QVariant();
    while (r.next()) {
        const Row& row = r.row();
        postings::Movement m;
        m.table = ledgerTable(o.cusaLedger);
        const QString client = row.text(0);
        const QString refSett = row.text(4);
        m.scripCd = row.text(1);
        m.qty = row.num(2);
        m.scrollNo = row.text(3);
        m.isinCode = row.text(7);
        m.ddate = o.execDate;
        m.settNo = o.settNo;
        m.creditAccount = client;  // the client row: the quantity as CREDIT
        const postings::LegDetails leg{.clientTo = QString(), .clientDp = row.text(5), .acNo = row.text(6), .dpCode = {}};
        m.both = {{"MKTTO", dp}, {"BATCHNO", QVariant()}, {"REF_SETTNO", refSett}, {"EARLY_PAYIN", early}};
        m.creditTrxType = QStringLiteral("C");
        if (o.dematNew) {
            const QString account = refSett == QLatin1String("C")   ? accountPart(row.text(8))
                                    : refSett == QLatin1String("N") ? accountPart(row.text(9))
                                                                    : row.text(6);
            m.debitAccount = QStringLiteral("CMKT");
            m.debitTrxType = QStringLiteral("P");
            m.creditLeg = leg;
            m.creditLeg.clientTo = client;
            m.creditLeg.dpCode = account;
            m.debitLeg = m.creditLeg;
            m.both.push_back({"REMARK", QStringLiteral("CUS")});
        } else {
            // The holding row: a debit without settlement, the day before.
            const QDate before = o.execDate.addDays(-1);
            m.debitAccount = client;
            m.debitTrxType = QStringLiteral("C");
            m.creditLeg = m.debitLeg = leg;
            m.debitOnly = {{"DDATE", before}, {"SCROLLDATE", before}, {"SETTNO", QVariant()}};
        }
        moves.push_back(std::move(m));
    }
    return moves;
}

// Each client's average sale rate of the settlement's delivery trades, the settlement's rows
// replaced; then the value of the postings to the client unpaid-securities account.
void rateAndValue(Session& s, RowReplace& replace, const QString& settNo)
{
    Db& db = s.db();
    ensureTable(db, s.USER, kCusaRate);
    const QString rates = s.table(QStringLiteral("CUSA_RATE"));
    replace.replace(rates, settNo, QStringLiteral("SETTNO = :S"), {{"S", settNo}});
    db.exec(QStringLiteral("INSERT INTO %1 (CODE, SCRIP, SETTNO, AVJ)"
                           " SELECT TRN_CLIENTCD, TRN_SCRIP, :S1, ROUND(SUM(TRN_QTY * TRN_MKTRATE) / SUM(TRN_QTY), 2)"
                           " FROM %2 WHERE TRN_SETTNO = :S2 AND TRN_BROKTYPE = 'DL'"
                           " GROUP BY TRN_CLIENTCD, TRN_SCRIP HAVING SUM(TRN_QTY) < 0")
                .arg(rates, s.table(QStringLiteral("TRNMAST"))),
            {{"S1", settNo}, {"S2", settNo}});
    const QString rate = QStringLiteral("SELECT AVJ FROM %1 C WHERE C.SETTNO = D.SETTNO AND C.CODE = D.CLIENTCD AND C.SCRIP = D.SCRIPCD")
                             .arg(rates);
    db.exec(QStringLiteral("UPDATE %1 AS D SET CUSPA_VALUE = ROUND(D.CREDIT * (%2), 2)"
                           " WHERE D.SETTNO = :S AND D.MKTTO = 'PP' AND D.REMARK = 'CUS' AND NVL(D.CUSPA_VALUE, 0) = 0"
                           " AND EXISTS (%2)")
                .arg(s.table(QStringLiteral("DEMATLGR")), rate),
            {{"S", settNo}});
}

}  // namespace

PostResult UpdateDematLedger(Session& session, const PostOptions& o)
{
    PostResult result;
    Ui& ui = session.ui();
    if (refuseMissingBenCode(session, o.benCode)) {
        result.refused = PayinField::BenCode;
        return result;
    }
    if (o.settNo.trimmed().isEmpty()) {
        ui.message(QStringLiteral("Settlement No is Missing!"), kValidate);
        result.refused = PayinField::SettNo;
        return result;
    }
    if (!o.execDate.isValid()) {
        ui.message(QStringLiteral("Execution Date is Missing!"), kValidate);
        result.refused = PayinField::ExecDate;
        return result;
    }
    try {
        // A row without its scroll number cannot be posted: say which, before anything is asked.
        QStringList missing;
        for (const Row& r : session.db().rows(sourceRows(session, QStringLiteral("B.CLIENTCD, B.SCRIPCD"),
                                                         QStringLiteral(" AND B.SCROLLNO IS NULL ORDER BY B.CLIENTCD, B.SCRIPCD")),
                                              {{"S", o.settNo}}))
            missing << r.text(0) + QLatin1Char(' ') + r.text(1);
        if (!missing.isEmpty()) {
            ui.message(QStringLiteral("These rows have no Scroll No and cannot be posted:\n") + missing.join(QLatin1Char('\n')),
                       kValidate);
            result.validateFailed = true;
            return result;
        }
        const bool post = o.processAllBene ||
                          ui.question(QLatin1String(kPostConfirm), QStringLiteral("Confirm"), Buttons::YesNo) == Answer::Yes;
        RowReplace replace(session, {QStringLiteral("Update Demat Ledger"), o.settNo});
        Transaction tx(session.db());
        if (post) {
            lockSettlement(session, replace, o.settNo);
            Db& db = session.db();
            const std::vector<postings::Movement> pairs = buildPairs(session, o);
            if (!pairs.empty()) {
                result.pairs = postings::postMovements(db, session.USER, pairs);
                const QString benpayin = session.table(QStringLiteral("BENPAYIN"));
                if (o.dematNew)
                    db.exec(QStringLiteral("UPDATE %1 SET ACTYPE = 'P' WHERE SETTNO = :S"
                                           " AND BENCODE IN (SELECT CLIENTCD FROM %2 WHERE BENTYPE = 'POOL')")
                                .arg(benpayin, session.table(QStringLiteral("SUBCLIENT"))),
                            {{"S", o.settNo}});
                else
                    db.exec(QStringLiteral("UPDATE %1 AS B SET ACTYPE = 'P' WHERE %2"
                                           " AND BENCODE = (SELECT MAX(BEN_DEFAULT) FROM %3)")
                                .arg(benpayin, sourceCondition(session), session.table(QStringLiteral("PARAMETERS"))),
                            {{"S", o.settNo}});
                db.exec(QStringLiteral("UPDATE %1 AS B SET TRFFLAG = 'Y' WHERE %2").arg(benpayin, sourceCondition(session)),
                        {{"S", o.settNo}});
            }
        } else {
            result.cancelled = true;
        }
        rateAndValue(session, replace, o.settNo);
        tx.commit();
    } catch (const std::exception& e) {
        result = PostResult{};
        result.failed = true;
        ShowErrorMessage(session, e);
    }
    return result;
}

DeleteResult DeletePayinRun(Session& session, const DeleteOptions& o)
{
    DeleteResult result;
    Ui& ui = session.ui();
    if (ui.question(QStringLiteral("Are You Sure to delete Payin Details"), QStringLiteral("Confirm"), Buttons::YesNo) !=
        Answer::Yes)
        return result;
    if (!o.execDate.isValid()) {
        ui.message(QStringLiteral("Posting Date is Missing!"), kValidate);
        result.refused = PayinField::ExecDate;
        return result;
    }
    if (o.refNo.trimmed().isEmpty()) {
        ui.message(QStringLiteral("Refrence is Missing!"), kValidate);
        result.refused = PayinField::RefNo;
        return result;
    }
    result.asked = true;
    try {
        if (!o.settNo.isEmpty()) {
            const QString ledger = session.table(postings::tableName(ledgerTable(o.cusaLedger)));
            Binds binds{{"S", o.settNo}};
            // The control numbers of the run, each on a "PP" row of the settlement.
            QString runs;
            if (o.dematNew) {
                runs = QStringLiteral("SELECT R.CONTROLNO FROM %1 R WHERE R.MKTTO = 'PP' AND R.SETTNO = :S AND R.REMARK = 'CUS'")
                           .arg(ledger);
            } else {
                runs = QStringLiteral("SELECT R.CONTROLNO FROM %1 R WHERE R.MKTTO = 'PP' AND R.SETTNO = :S"
                                      " AND R.CONTROLNO IN (SELECT CONTROLNO FROM %1 WHERE DDATE = :D AND SCROLLNO = :R)")
                           .arg(ledger);
                binds.push_back({"D", o.execDate});
                binds.push_back({"R", o.refNo});
            }
            RowReplace replace(session, {QStringLiteral("Delete"), o.settNo});
            Transaction tx(session.db());
            lockSettlement(session, replace, o.settNo);
            Db& db = session.db();
            result.unflagged = db.exec(
                QStringLiteral("UPDATE %1 AS B SET TRFFLAG = NULL WHERE B.SETTNO = :S AND B.TRFFLAG IS NOT NULL"
                               " AND EXISTS (SELECT 1 FROM %2 L WHERE L.CLIENTCD = B.CLIENTCD AND L.SCRIPCD = B.SCRIPCD"
                               " AND L.SCROLLNO = B.SCROLLNO AND L.SETTNO = :S AND L.MKTTO = 'PP' AND L.TRXTYPE = 'C'"
                               " AND L.CONTROLNO IN (%3))")
                    .arg(session.table(QStringLiteral("BENPAYIN")), ledger, runs),
                binds);
            result.ledgerRows =
                db.exec(QStringLiteral("DELETE FROM %1 WHERE MKTTO = 'PP' AND CONTROLNO IN (%2)").arg(ledger, runs), binds);
            tx.commit();
        }
    } catch (const std::exception& e) {
        result.failed = true;
        result.ledgerRows = result.unflagged = 0;
        ShowErrorMessage(session, e);
        return result;
    }
    ui.message(QStringLiteral("Data Deleted Successfully"), QStringLiteral("Message"));
    return result;
}

}  // namespace tamvex::payin_post
