#include "payin/payin_post/PayinTemp.h"

#include "core/lookups/MasterLookups.h"
#include "core/rules/ReplaceRows.h"
#include "core/rules/SettlementRoutines.h"
#include "core/schema/work_tables/TempTable.h"
#include "core/session/ErrorMessage.h"
#include "core/session/Session.h"
#include "payin/payin_edit/PayinCalc.h"
#include "payin/payin_post/PayinPostRules.h"
#include "platform/ui/Ui.h"

namespace tamvex::payin_post {

namespace {

const TempTable kPayinTemp{"PAYIN_TEMP",
                           "CLIENTCD VARCHAR2(20), SCRIPCD VARCHAR2(20), SETTNO VARCHAR2(20), TRNBAL NUMBER(14,2),"
                           " TRFBAL NUMBER(14,2), DEMBAL NUMBER(14,2), BENBAL NUMBER(14,2), BENCODE VARCHAR2(20),"
                           " RECTYPE VARCHAR2(20), DEMCHARG VARCHAR2(20), HOLDING1 NUMBER(14,2), HOLDING2 NUMBER(14,2),"
                           " REF_SETTNO VARCHAR2(10)"};

enum class Group { Net, Scroll, Other };

Group groupOf(const QString& settNo)
{
    const QString prefix = settNo.left(2);
    for (const char* p : {"NN", "NG", "NP", "BR", "BP", "MN", "BA", "NA", "MA", "SL", "SR", "NQ"})
        if (prefix == QLatin1String(p)) return Group::Net;
    for (const char* p : {"NW", "NU", "BO", "MW"})
        if (prefix == QLatin1String(p)) return Group::Scroll;
    return Group::Other;
}

bool needsBenCode(const Session& s)
{
    const QString upper = s.gCompanyName.toUpper();
    for (const char* p : {"YORR", "QOMB", "VANDU", "DURMO", "PELKO", "KAVRO", "QZC"})
        if (upper.startsWith(QLatin1String(p))) return true;
    return s.companyLike(QStringLiteral("SORLEN "));
}

// The computation's one INSERT into PAYIN_TEMP.
QString computeSql(Session& s, Group group, const QString& ledger, bool poaRule, bool includeAll)
{
    // The settlement's "C" rows count for CLIENTCD, its "B" rows for CLIENTTO; the party needs
    // a branch in BRANCHMST (and under the POA rule no POA).
    const QString parties =
        QStringLiteral("SELECT X.PARTY, X.TRXTYPE, X.SCRIPCD, X.SETTNO, NVL(:BEN, BR.BRCLIENTCODE) AS BENCODE, X.DEBIT, X.CREDIT,"
                       " X.SCROLLDATE FROM (SELECT CASE WHEN L.TRXTYPE = 'C' THEN L.CLIENTCD ELSE L.CLIENTTO END AS PARTY,"
                       " L.TRXTYPE, L.SCRIPCD, L.SETTNO, NVL(L.DEBIT, 0) AS DEBIT, NVL(L.CREDIT, 0) AS CREDIT, L.SCROLLDATE"
                       " FROM %1 L WHERE L.SETTNO = :S AND L.TRXTYPE IN ('C', 'B')) X"
                       " JOIN %2 P ON P.PAR_CODE = X.PARTY JOIN %3 BR ON BR.CODE = P.BRANCHIND%4")
            .arg(ledger, s.table(QStringLiteral("PARTYMST")), s.table(QStringLiteral("BRANCHMST")),
                 poaRule ? QStringLiteral(" WHERE NVL(P.POAFLAG, 'N') = 'N'") : QString());
    QString delivery;
    if (group == Group::Net) {
        delivery = QStringLiteral("SELECT PARTY AS CLIENTCD, SCRIPCD, SETTNO, BENCODE, -SUM(CREDIT - DEBIT) AS TRNBAL, 0 AS DEMBAL"
                                  " FROM (%1) D GROUP BY PARTY, SCRIPCD, SETTNO, BENCODE HAVING SUM(CREDIT - DEBIT) < 0")
                       .arg(parties);
    } else {
        // Unscrolled debits against scrolled credits, per kind of row; the "B" rows count against.
        delivery = QStringLiteral(
                       "SELECT PARTY AS CLIENTCD, SCRIPCD, SETTNO, BENCODE, SUM(AMT) AS TRNBAL, 0 AS DEMBAL FROM ("
                       "SELECT PARTY, SCRIPCD, SETTNO, BENCODE, CASE WHEN TRXTYPE = 'C' THEN ABS(V) ELSE -ABS(V) END AS AMT FROM ("
                       "SELECT PARTY, TRXTYPE, SCRIPCD, SETTNO, BENCODE,"
                       " SUM(CASE WHEN SCROLLDATE IS NULL THEN DEBIT ELSE 0 END)"
                       " - SUM(CASE WHEN SCROLLDATE IS NULL THEN 0 ELSE CREDIT END) AS V"
                       " FROM (%1) D GROUP BY PARTY, TRXTYPE, SCRIPCD, SETTNO, BENCODE) K WHERE V <> 0) A"
                       " GROUP BY PARTY, SCRIPCD, SETTNO, BENCODE HAVING SUM(AMT) > 0")
                       .arg(parties);
    }
    // The account's balance per client and scrip, over every settlement.
    const QString account = QStringLiteral(
                                "SELECT L.CLIENTTO AS CLIENTCD, L.SCRIPCD, :S AS SETTNO, :BEN AS BENCODE, 0 AS TRNBAL,"
                                " SUM(NVL(L.DEBIT, 0) - NVL(L.CREDIT, 0)) AS DEMBAL FROM %1 L"
                                " WHERE L.TRXTYPE = 'B' AND L.CLIENTCD = :BEN GROUP BY L.CLIENTTO, L.SCRIPCD%2")
                                .arg(ledger, includeAll ? QString()
                                                        : QStringLiteral(" HAVING SUM(NVL(L.CREDIT, 0) - NVL(L.DEBIT, 0)) < 0"));
    return QStringLiteral("INSERT INTO PAYIN_TEMP (CLIENTCD, SCRIPCD, SETTNO, TRNBAL, TRFBAL, DEMBAL, BENBAL, BENCODE, DEMCHARG)"
                          " SELECT CLIENTCD, SCRIPCD, SETTNO, SUM(TRNBAL), 0, SUM(DEMBAL), 0, BENCODE, 'Y'"
                          " FROM (%1 UNION ALL %2) U GROUP BY CLIENTCD, SCRIPCD, SETTNO, BENCODE HAVING SUM(TRNBAL) <> 0")
        .arg(delivery, account);
}

bool askMissingIsin(Session& s, const std::vector<Row>& rows)
{
    QStringList lines;
    for (const Row& r : rows) lines << r.text(0) + QLatin1Char(' ') + r.text(1);
    return s.ui().question(QStringLiteral("Scrips without ISIN:\n%1\n\nContinue?").arg(lines.join(QLatin1Char('\n'))),
                           QStringLiteral("Confirm")) == Answer::Yes;
}

}  // namespace

PayinTempResult CalcPayinTemp(Session& session, const PayinTempOptions& o)
{
    PayinTempResult result;
    Ui& ui = session.ui();
    if (o.benCode.trimmed().isEmpty() && needsBenCode(session)) {
        ui.message(QStringLiteral("Ben Code is required."));
        result.refused = true;
        return result;
    }
    const Group group = groupOf(o.settNo);
    if (group == Group::Other) {
        ui.message(QStringLiteral("Settlement type \"%1\" has no pay-in computation.").arg(o.settNo.left(2)),
                   QStringLiteral("Validate"));
        result.refused = true;
        return result;
    }
    try {
        bool clear = false;
        if (o.refresh) {
            if (IsSettlementLocked(session, o.settNo)) {
                result.refused = true;
                return result;
            }
            if (!o.processAllBene) clear = ui.question(QStringLiteral("Are you sure to refresh?")) == Answer::Yes;
        }
        Db& db = session.db();
        const QString benpayin = session.table(QStringLiteral("BENPAYIN"));
        const bool poaRule = db.scalar(QStringLiteral("SELECT NVL(MAX(POAINPAYIN), 'N') FROM %1")
                                           .arg(session.table(QStringLiteral("PARAMETERS"))))
                                 .toString() == QLatin1String("N");
        RowReplace replace(session, {QStringLiteral("Calc Payin"), o.settNo});
        Transaction tx(db);
        payin::lockPayinSettlement(replace, session, o.settNo);
        if (clear) db.exec(QStringLiteral("DELETE FROM %1 WHERE SETTNO = :S").arg(benpayin), {{"S", o.settNo}});
        // Earlier rows of the settlement (of the account, when every account is worked through).
        QString earlierSql = QStringLiteral("SELECT 1 FROM %1 WHERE SETTNO = :S").arg(benpayin);
        Binds earlierBinds{{"S", o.settNo}};
        if (o.processAllBene) {
            earlierSql += QStringLiteral(" AND BENCODE = :B");
            earlierBinds.push_back({"B", o.benCode});
        }
        const bool earlier = db.first(earlierSql + QStringLiteral(" LIMIT 1"), earlierBinds).has_value();
        if (!earlier) {
            emptyTempTable(db, kPayinTemp);
            const QString ledger = session.table(payin::ledgerTableName(o.cusaLedger));
            db.exec(computeSql(session, group, ledger, poaRule, o.includeAll), {{"S", o.settNo}, {"BEN", o.benCode}});
            result.rows = db.exec(
                QStringLiteral("INSERT INTO %1 (CLIENTCD, SCRIPCD, SETTNO, TRNBAL, DEMBAL, BENBAL, BENCODE, RECTYPE, DEMCHARG,"
                               " HOLDING1, HOLDING2) SELECT CLIENTCD, SCRIPCD, SETTNO, TRNBAL, DEMBAL, BENBAL, BENCODE, '1', 'Y',"
                               " 0, 0 FROM PAYIN_TEMP")
                    .arg(benpayin));
            result.computed = true;
        }
        if (!o.ignoreScrip.isEmpty()) {
            Binds binds{{"S", o.settNo}};
            QStringList marks;
            for (const QString& code : o.ignoreScrip.split(QLatin1Char(','))) {
                marks << QStringLiteral(":I%1").arg(marks.size());
                binds.push_back({marks.back().mid(1), code});
            }
            db.exec(QStringLiteral("DELETE FROM %1 WHERE SETTNO = :S AND SCRIPCD IN (%2)").arg(benpayin, marks.join(", ")), binds);
        }
        tx.commit();

        const std::vector<Row> noIsin = db.rows(
            QStringLiteral("SELECT DISTINCT M.SH_CODE, M.SH_NAME, M.ISINCODE, M.SH_SYMBOL, M.SH_SERIES FROM %1 B"
                           " JOIN %2 M ON M.SH_CODE = B.SCRIPCD WHERE B.SETTNO = :S AND M.ISINCODE IS NULL ORDER BY M.SH_CODE")
                .arg(benpayin, session.table(QStringLiteral("SHAREMST"))),
            {{"S", o.settNo}});
        bool go = true;
        if (!noIsin.empty()) go = o.confirmMissingIsin ? o.confirmMissingIsin(noIsin) : askMissingIsin(session, noIsin);
        if (!go) {
            result.stopped = true;
            return result;
        }
        if (HasDuplicateRateCodes(session, o.settNo)) {
            ui.message(QStringLiteral("Double Closing Rate in Settlement: ") + o.settNo, QStringLiteral("Error"), Icon::Critical);
            result.duplicateRates = true;
        } else {
            result.refreshDone = true;
        }
    } catch (const std::exception& e) {
        result = PayinTempResult{};
        result.refused = true;
        ShowErrorMessage(session, e);
    }
    return result;
}

}  // namespace tamvex::payin_post
