#include "payin/payin_post/PayinPosting.h"

#include <algorithm>
#include <map>

#include "core/rules/ReplaceRows.h"
#include "core/schema/OwnTable.h"
#include "core/schema/shared_tables/SecuritiesTables.h"
#include "core/schema/work_tables/TempTable.h"
#include "core/session/ErrorMessage.h"
#include "core/session/Session.h"
#include "payin/payin_edit/PayinCalc.h"
#include "platform/db/Dialect.h"
#include "platform/db/Sequences.h"
#include "platform/ui/Ui.h"
#include "platform/db/PlannerSettings.h"

namespace tamvex::payin_post {

namespace {

const QString kValidate = QStringLiteral("Validate");

// A box a run needs: `missing` when it is empty.
struct NeededBox {
    bool missing;
    const char* message;
    PayinField field;
};

// The first missing box, after its message; PayinField::None when none is missing.
PayinField firstMissing(Ui& ui, std::initializer_list<NeededBox> boxes)
{
    for (const NeededBox& b : boxes)
        if (b.missing) {
            ui.message(QString::fromLatin1(b.message), kValidate);
            return b.field;
        }
    return PayinField::None;
}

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

// What each client still owes of each scrip in the settlement: its obligation less the pairs
// posted so far, both read from the settlement's ledger rows as the computation reads them.
// Columns CLIENT, SCRIP, OPEN (at or below zero: nothing owed); binds :S.
QString openObligationSql(Session& s, const PostOptions& o)
{
    const QString ledger = s.table(payin::ledgerTableName(o.cusaLedger));
    switch (payin::payinFamily(o.settNo)) {
    case payin::PayinFamily::NetBalance:
        return QStringLiteral(
                   "SELECT CLIENT, SCRIP, 0 - SUM(NET) AS OPEN FROM ("
                   "SELECT CLIENTCD AS CLIENT, SCRIPCD AS SCRIP, CREDIT - DEBIT AS NET FROM %1 WHERE SETTNO = :S AND TRXTYPE = 'C'"
                   " UNION ALL SELECT CLIENTTO, SCRIPCD, CREDIT - DEBIT FROM %1 WHERE SETTNO = :S AND TRXTYPE = 'B') T"
                   " GROUP BY CLIENT, SCRIP")
            .arg(ledger);
    case payin::PayinFamily::ScrollDate: {
        const QString q =
            QStringLiteral("CASE WHEN SCROLLDATE IS NULL THEN COALESCE(DEBIT, 0) ELSE 0 - COALESCE(CREDIT, 0) END");
        return QStringLiteral(
                   "SELECT CLIENT, SCRIP, SUM(Q) AS OPEN FROM ("
                   "SELECT CLIENTCD AS CLIENT, SCRIPCD AS SCRIP, SUM(%2) AS Q FROM %1 WHERE SETTNO = :S AND TRXTYPE = 'C'"
                   " GROUP BY CLIENTCD, SCRIPCD"
                   " UNION ALL SELECT CLIENTTO, SCRIPCD, 0 - ABS(SUM(%2)) FROM %1 WHERE SETTNO = :S AND TRXTYPE = 'B'"
                   " GROUP BY CLIENTTO, SCRIPCD) T GROUP BY CLIENT, SCRIP")
            .arg(ledger, q);
    }
    case payin::PayinFamily::None:
        break;
    }
    return {};
}

// The quantities a posting cuts, by row locator, written in one UPDATE.
const TempTable kPostCuts{"PAYIN_POST_CUTS", "LOC VARCHAR2(40), QTY NUMBER(15,3)", {{"PAYIN_POST_CUTS_IX1", "LOC"}}};

// Cuts the quantities of the rows about to be posted, in posting order, to what each client
// still owes of the scrip: a row past it keeps what is left (0: it is not posted). Returns the
// rows cut. Runs under the settlement's lock, so a second workstation sees the first's pairs.
qint64 cutToOpenObligation(Session& s, const PostOptions& o)
{
    const QString open = openObligationSql(s, o);
    if (open.isEmpty()) return 0;
    Db& db = s.db();
    const Binds settlement{{"S", o.settNo}};
    std::map<QString, double> owed;
    for (const Row& r : db.rows(open, settlement)) owed[r.text(0) + QChar(0x1f) + r.text(1)] = r.num(2);
    const bool pg = db.engine() == Engine::Postgres;
    const QString locator = pg ? QStringLiteral("CAST(B.ctid AS TEXT)") : QStringLiteral("CAST(B.rowid AS TEXT)");
    std::vector<std::pair<QString, double>> cuts;
    {
        Result rows = db.query(sourceRows(s, locator + QStringLiteral(", B.CLIENTCD, B.SCRIPCD, B.TRFBAL"),
                                          QStringLiteral(" ORDER BY B.CLIENTCD, B.SCRIPCD, B.DDATE, B.SCROLLNO, B.TRFBAL")),
                               settlement);
        while (rows.next()) {
            const Row& r = rows.row();
            const double qty = r.num(3);
            if (qty <= 0) continue;
            double& left = owed[r.text(1) + QChar(0x1f) + r.text(2)];
            const double take = std::max(0.0, std::min(qty, left));
            left -= take;
            if (take != qty) cuts.emplace_back(r.text(0), take);
        }
    }
    if (cuts.empty()) return 0;
    emptyTempTable(db, kPostCuts);
    auto bulk = db.bulkInsert(QStringLiteral("PAYIN_POST_CUTS"), {"LOC", "QTY"});
    for (const auto& [loc, qty] : cuts) bulk->add({loc, qty});
    bulk->finish();
    indexTempTable(db, kPostCuts);
    const QString table = s.table(QStringLiteral("BENPAYIN"));
    if (pg)
        db.exec(QStringLiteral("UPDATE %1 AS B SET TRFBAL = W.QTY FROM PAYIN_POST_CUTS W WHERE B.ctid = CAST(W.LOC AS TID)").arg(table));
    else
        db.exec(QStringLiteral("UPDATE %1 AS B SET TRFBAL = (SELECT W.QTY FROM PAYIN_POST_CUTS W WHERE W.LOC = CAST(B.rowid AS TEXT))"
                               " WHERE B.rowid IN (SELECT CAST(LOC AS INTEGER) FROM PAYIN_POST_CUTS)")
                    .arg(table));
    emptyTempTable(db, kPostCuts);
    return qint64(cuts.size());
}

// One control number per work row, drawn in one statement, by the row's place in the run.
const TempTable kPostNumbers{"PAYIN_POST_NUMBERS", "RN NUMBER(15), CONTROLNO NUMBER(15)", {{"PAYIN_POST_NUMBERS_IX1", "RN"}}};

// Writes the pairs of the settlement's rows not yet posted in one INSERT ... SELECT, each
// pair under its own control number; returns the pairs. Older layout: a credit on the client
// in the settlement and a debit without settlement the day before; newer layout: a credit on
// the client and a debit on the market account "CMKT", both in the settlement, remark "CUS".
qint64 writePairs(Session& s, const PostOptions& o)
{
    Db& db = s.db();
    const Binds settlement{{"S", o.settNo}};
    const qint64 rows = db.scalar(sourceRows(s, QStringLiteral("COUNT(*)")), settlement).toLongLong();
    if (rows == 0) return 0;
    const std::vector<qint64> numbers = sequences::nextvals(db, s.USER, QStringLiteral("SYSDBSEQUENCE"), rows);
    emptyTempTable(db, kPostNumbers);
    auto bulk = db.bulkInsert(QStringLiteral("PAYIN_POST_NUMBERS"), {"RN", "CONTROLNO"});
    for (qint64 i = 0; i < rows; ++i) bulk->add({i + 1, numbers[size_t(i)]});
    bulk->finish();
    indexTempTable(db, kPostNumbers);

    const QString source = sourceRows(
        s,
        QStringLiteral("B.CLIENTCD, B.SCRIPCD, B.SETTNO, B.TRFBAL, B.SCROLLNO, B.REF_SETTNO, P.DPCODE, P.DPACCOUNTNO, M.ISINCODE,"
                       " T.CUSPA_CDSL, T.CUSPA_NSDL,"
                       " ROW_NUMBER() OVER (ORDER BY B.CLIENTCD, B.SCRIPCD, B.DDATE, B.SCROLLNO, B.TRFBAL) AS RN"));
    // Leg 1 is the client's credit, leg 2 the debit.
    QString values;
    Binds binds{{"S", o.settNo}, {"D", o.execDate}, {"E", o.earlyPayin ? QStringLiteral("E") : QString()}};
    if (o.dematNew) {
        values = QStringLiteral(
            "X.SCROLLNO, :D, :D, CASE WHEN K.LEG = 1 THEN X.CLIENTCD ELSE 'CMKT' END, X.CLIENTCD, X.SETTNO, X.SCRIPCD,"
            " CASE WHEN K.LEG = 1 THEN 0 ELSE X.TRFBAL END, CASE WHEN K.LEG = 1 THEN X.TRFBAL ELSE 0 END, X.DPCODE, X.DPACCOUNTNO,"
            " CASE X.REF_SETTNO WHEN 'C' THEN SUBSTR(X.CUSPA_CDSL, 9, 8) WHEN 'N' THEN SUBSTR(X.CUSPA_NSDL, 9, 8)"
            " ELSE X.DPACCOUNTNO END, N.CONTROLNO, X.ISINCODE, 'PP', CASE WHEN K.LEG = 1 THEN 'C' ELSE 'P' END, 'CUS',"
            " X.REF_SETTNO, :E");
    } else {
        values = QStringLiteral(
            "X.SCROLLNO, CASE WHEN K.LEG = 1 THEN :D ELSE :DB END, CASE WHEN K.LEG = 1 THEN :D ELSE :DB END, X.CLIENTCD, NULL,"
            " CASE WHEN K.LEG = 1 THEN X.SETTNO END, X.SCRIPCD, CASE WHEN K.LEG = 1 THEN 0 ELSE X.TRFBAL END,"
            " CASE WHEN K.LEG = 1 THEN X.TRFBAL ELSE 0 END, X.DPCODE, X.DPACCOUNTNO, NULL, N.CONTROLNO, X.ISINCODE, 'PP', 'C',"
            " NULL, X.REF_SETTNO, :E");
        binds.push_back({"DB", o.execDate.addDays(-1)});
    }
    db.exec(QStringLiteral("INSERT INTO %1 (SCROLLNO, DDATE, SCROLLDATE, CLIENTCD, CLIENTTO, SETTNO, SCRIPCD, DEBIT, CREDIT,"
                           " CLIENTDP, ACNO, DPCODE, CONTROLNO, ISINCODE, MKTTO, TRXTYPE, REMARK, REF_SETTNO, EARLY_PAYIN)"
                           " SELECT %2 FROM (%3) X JOIN PAYIN_POST_NUMBERS N ON N.RN = X.RN"
                           " CROSS JOIN (SELECT 1 AS LEG UNION ALL SELECT 2 AS LEG) K")
                .arg(s.table(payin::ledgerTableName(o.cusaLedger)), values, source),
            binds);
    emptyTempTable(db, kPostNumbers);
    return rows;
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
    result.refused = firstMissing(ui, {{o.settNo.trimmed().isEmpty(), "Settlement No is Missing!", PayinField::SettNo},
                                       {!o.execDate.isValid(), "Execution Date is Missing!", PayinField::ExecDate}});
    if (result.refused != PayinField::None) return result;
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
        const bool post = o.confirmed || o.processAllBene ||
                          ui.question(QLatin1String(kPostConfirm), QStringLiteral("Confirm"), Buttons::YesNo) == Answer::Yes;
        RowReplace replace(session, {QStringLiteral("Update Demat Ledger"), o.settNo});
        Transaction tx(session.db());
        if (post) {
            payin::lockPayinSettlement(replace, session, o.settNo);
            Db& db = session.db();
            result.cut = cutToOpenObligation(session, o);
            result.pairs = writePairs(session, o);
            if (result.pairs > 0) {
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
        return result;
    }
    if (!result.cancelled && !o.confirmed && !o.processAllBene)
        ui.message(result.pairs > 0 ? QLatin1String(kPostDone) + QLatin1Char(' ') +
                                          payin::postedCountText(result.pairs, result.cut) + QLatin1Char('.')
                                    : QLatin1String(kNothingToPost),
                   QStringLiteral("Message"));
    return result;
}

DeleteResult DeletePayinRun(Session& session, const DeleteOptions& o)
{
    DeleteResult result;
    Ui& ui = session.ui();
    if (ui.question(QStringLiteral("Are You Sure to delete Payin Details"), QStringLiteral("Confirm"), Buttons::YesNo) !=
        Answer::Yes)
        return result;
    result.refused = firstMissing(ui, {{o.settNo.trimmed().isEmpty(), "Settlement No is Missing!", PayinField::SettNo},
                                       {!o.execDate.isValid(), "Posting Date is Missing!", PayinField::ExecDate},
                                       {o.refNo.trimmed().isEmpty(), "Refrence is Missing!", PayinField::RefNo}});
    if (result.refused != PayinField::None) return result;
    result.asked = true;
    try {
        Db& db = session.db();
        const QString ledger = session.table(payin::ledgerTableName(o.cusaLedger));
        const QString sett = o.settNo.trimmed();
        Binds binds{{"S", sett}};
        // The run's rows: newer layout, the settlement's "PP" rows with REMARK "CUS"; older layout,
        // the pairs whose settlement row is dated the execution date, with the reference as their
        // scroll number.
        QString run;
        if (o.dematNew) {
            run = QStringLiteral("MKTTO = 'PP' AND SETTNO = :S AND REMARK = 'CUS'");
        } else {
            binds.push_back({"D", o.execDate});
            const QString dated = QStringLiteral("MKTTO = 'PP' AND CONTROLNO IN (SELECT CONTROLNO FROM %1 WHERE MKTTO = 'PP'"
                                                 " AND SETTNO = :S AND DDATE = :D%2)")
                                      .arg(ledger);
            run = dated.arg(QStringLiteral(" AND SCROLLNO = :R"));
            binds.push_back({"R", o.refNo});
            if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(ledger, run), binds).toLongLong() == 0) {
                // The pairs of the date carry the scroll numbers they drew on: name them, and offer the lot.
                QStringList scrolls;
                qint64 pairs = 0;
                for (const Row& r : db.rows(QStringLiteral("SELECT SCROLLNO, COUNT(DISTINCT CONTROLNO) FROM %1 WHERE %2"
                                                           " GROUP BY SCROLLNO ORDER BY SCROLLNO")
                                                .arg(ledger, dated.arg(QString())),
                                            binds)) {
                    scrolls << QStringLiteral("%1 (%2)").arg(r.text(0)).arg(r.i64(1));
                    pairs += r.i64(1);
                }
                if (pairs == 0) {
                    ui.message(QStringLiteral("Nothing to delete: settlement %1 has no pay-in pair posted on %2.")
                                   .arg(sett, o.execDate.toString(QStringLiteral("dd-MM-yyyy"))),
                               kValidate);
                    return result;
                }
                if (ui.question(QStringLiteral("No pay-in pair of settlement %1 posted on %2 has the scroll number %3. Delete all"
                                               " %4 pairs of that date (scroll numbers %5)?")
                                    .arg(sett, o.execDate.toString(QStringLiteral("dd-MM-yyyy")), o.refNo)
                                    .arg(pairs)
                                    .arg(scrolls.join(QStringLiteral(", "))),
                                QStringLiteral("Confirm"), Buttons::YesNo) != Answer::Yes)
                    return result;
                run = dated.arg(QString());
            }
        }
        RowReplace replace(session, {QStringLiteral("Delete"), sett});
        Transaction tx(db);
        payin::lockPayinSettlement(replace, session, sett);
        result.pairs = db.scalar(QStringLiteral("SELECT COUNT(DISTINCT CONTROLNO) FROM %1 WHERE %2").arg(ledger, run), binds).toLongLong();
        // The work rows of the run's pairs (by their settlement rows) become unposted, then the
        // pairs go. PostgreSQL would look the pairs up row by row through the client index:
        // hash them. SQLite would read the pairs twice, once more for a list of their clients
        // to seek in the work table's index: the unary plus keeps it to the settlement's rows,
        // each checked against the pairs once.
        {
            const HashedJoins hashed(db);
            const QString client = dialect::filterOnly(db.engine(), QStringLiteral("B.CLIENTCD"));
            result.unflagged = db.exec(
                QStringLiteral("UPDATE %1 AS B SET TRFFLAG = NULL WHERE B.SETTNO = :S AND B.TRFFLAG IS NOT NULL"
                               " AND (%4, B.SCRIPCD, B.SCROLLNO) IN (SELECT CLIENTCD, SCRIPCD, SCROLLNO FROM %2"
                               " WHERE SETTNO = :S AND TRXTYPE = 'C' AND %3)")
                    .arg(session.table(QStringLiteral("BENPAYIN")), ledger, run, client),
                binds);
        }
        result.deleted = db.exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(ledger, run), binds);
        if (result.deleted == 0) {
            ui.message(o.dematNew ? QStringLiteral("Nothing to delete: settlement %1 has no pay-in pair (remark CUS) in %2.")
                                        .arg(sett, payin::ledgerTableName(o.cusaLedger))
                                  : QStringLiteral("Nothing to delete: settlement %1 has no pay-in pair of scroll number %2"
                                                   " posted on %3.")
                                        .arg(sett, o.refNo, o.execDate.toString(QStringLiteral("dd-MM-yyyy"))),
                       kValidate);
            result.unflagged = result.pairs = 0;
            return result;  // the transaction rolls back
        }
        tx.commit();
    } catch (const std::exception& e) {
        result.failed = true;
        result.unflagged = result.deleted = result.pairs = 0;
        ShowErrorMessage(session, e);
        return result;
    }
    ui.message(QStringLiteral("Data Deleted Successfully\n%1 pay-in pair%2 deleted (%3 ledger rows), %4 work row%5 unposted.")
                   .arg(result.pairs)
                   .arg(result.pairs == 1 ? QString() : QStringLiteral("s"))
                   .arg(result.deleted)
                   .arg(result.unflagged)
                   .arg(result.unflagged == 1 ? QString() : QStringLiteral("s")),
               QStringLiteral("Message"));
    return result;
}

std::map<QString, double> openObligations(Session& session, const QString& settNo, bool cusaLedger)
{
    std::map<QString, double> owed;
    const QString open = openObligationSql(session, PostOptions{.settNo = settNo, .cusaLedger = cusaLedger});
    if (open.isEmpty()) return owed;
    for (const Row& r : session.db().rows(open, {{QStringLiteral("S"), settNo}})) owed[r.text(0) + QChar(0x1f) + r.text(1)] = r.num(2);
    return owed;
}

}  // namespace tamvex::payin_post
