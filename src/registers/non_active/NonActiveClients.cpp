#include "registers/non_active/NonActiveClients.h"

#include "core/schema/work_tables/TempTable.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "core/session/SessionLoaders.h"
#include "core/session/Settings.h"
#include "platform/db/Catalog.h"
#include "platform/db/Names.h"

namespace tamvex::registers {

namespace {

// Per-connection work tables: two workstations never share a run's rows.
const TempTable kNonActiveCodeList{"CODE_LIST", "CODE VARCHAR2(20)"};
const TempTable kNonActiveMaxTradeDate{"CODE_MXTDATE", "CODE VARCHAR2(20), TDATE DATE"};
const TempTable kNonActiveFinBal{"CODE_FINBAL", "CODE VARCHAR2(20), BAL NUMBER(14,2)"};

// The labels of the ACTIVEFLAG positions the listing shows, in order.
struct SegmentLabel {
    int position;
    const char* label;
};
constexpr SegmentLabel kNonActiveSegmentLabels[] = {
    {1, "NSE,"},   {2, "BSE,"},    {3, "FO,"},     {4, "BFO,"},      {6, "MCXCOM,"},
    {7, "NCDEX,"}, {9, "ICEX,"},   {10, "NSE-SX,"}, {11, "MCX-SX,"}, {13, "BSE-SX,"},
    {14, "MCXEQ,"}, {16, "DP,"},   {17, "MU_FUND,"}, {18, "NCOM,"},  {19, "BCOM"}};

QString nonActiveSegmentSql()
{
    QStringList first, second;
    int i = 0;
    for (const SegmentLabel& s : kNonActiveSegmentLabels)
        (i++ < 8 ? first : second)
            << QStringLiteral("CASE WHEN SUBSTR(P.ACTIVEFLAG, %1, 1) = '1' THEN '%2' END").arg(s.position).arg(QLatin1String(s.label));
    return QStringLiteral("CONCAT(CONCAT(%1), CONCAT(%2))").arg(first.join(QStringLiteral(", ")), second.join(QStringLiteral(", ")));
}

// The candidates' tests on the client master (alias P) other than the account status.
const char* const kNonActiveCandidateTests =
    " P.GROUPCODE = 'Sundry Debtors/Creditors' AND P.GROUPCODE = P.GROUPLEVEL1 AND P.PAR_CODE NOT LIKE 'M-%'"
    " AND NVL(P.BRANCHIND, 'HO') NOT IN ('FII', 'CFII', 'H.O.', 'VA', 'Z399', 'HO', 'PUSA', 'PURC', 'OWN')"
    " AND NVL(P.BRANCHIND, 'HO') NOT LIKE 'TM%' AND NVL(P.BRANCHIND, 'HO') NOT LIKE 'FII%'"
    " AND LENGTH(TRIM(P.ITAXNO)) > 0"
    " AND NVL(P.PAR_NAME, ' ') NOT LIKE '%(EXP)%' AND NVL(P.PAR_NAME, ' ') NOT LIKE '%(BEXP)%'"
    " AND NVL(P.PAR_NAME, ' ') NOT LIKE '%(REXP)%' AND NVL(P.PAR_NAME, ' ') NOT LIKE '%(KEXP)%'"
    " AND NVL(P.PAR_NAME, ' ') NOT LIKE '%FUND%' AND NVL(P.PAR_NAME, ' ') NOT LIKE '%TRUST%'";

// Where a run reads: the owner's tables (Cap) or the commodity back office's (Com).
struct NonActiveSource {
    Session& session;
    NonActiveMode mode;
    QString t(const char* name) const
    {
        return mode == NonActiveMode::Cap ? session.table(QString::fromLatin1(name))
                                          : qualified(QStringLiteral("COMM"), QString::fromLatin1(name));
    }
};

// The previous year's ledger, when this data source is the one the setting pairs with it.
QString previousYearLedger(Session& session)
{
    const QString dbName = session.settings().value(QLatin1String(kPrevYearDbNameKey)).trimmed();
    if (dbName.isEmpty() || dbName != session.DBNAME) return {};
    const QString link = session.settings().value(QLatin1String(kPrevYearLinkKey)).trimmed();
    if (link.isEmpty())
        throw kit::Refusal(QStringLiteral("Set the previous year's link (setting %1)").arg(QLatin1String(kPrevYearLinkKey)));
    if (!isIdent(link))
        throw kit::Refusal(QStringLiteral("The previous year's link (setting %1) is not a valid name: %2")
                                .arg(QLatin1String(kPrevYearLinkKey), link));
    bool found = false;
    try {
        found = Catalog(session.db()).tableExistsAtLink(link, session.USER, QStringLiteral("PARTYTRN"));
    } catch (const DbError&) {
        found = false;
    }
    if (!found)
        throw kit::Refusal(QStringLiteral("The previous year's link %1 (setting %2) reaches no ledger PARTYTRN")
                                .arg(link, QLatin1String(kPrevYearLinkKey)));
    return session.table(QStringLiteral("PARTYTRN"), link, session.USER);
}

void fillNonActiveCodes(const NonActiveSource& src, const QString& previousLedger, const Binds& binds)
{
    Session& s = src.session;
    QStringList active;
    QString candidates;
    if (src.mode == NonActiveMode::Cap) {
        candidates = QStringLiteral("SELECT P.PAR_CODE FROM %1 P WHERE NVL(P.ACSTATUS, 'Enable') NOT IN"
                                    " ('Disabled', 'Closed', 'Suspended') AND")
                         .arg(src.t("PARTYMST")) +
                     QLatin1String(kNonActiveCandidateTests);
        // Activity since the from date, with no upper bound.
        active << QStringLiteral("SELECT D.CLIENTCD AS CODE FROM %1 D WHERE D.SETTNO IN"
                                 " (SELECT F.SETTNO FROM %2 F WHERE F.PERIODFROM >= :DFROM)")
                      .arg(src.t("DELV100"), src.t("SETTFILE"))
               << QStringLiteral("SELECT B.CLIENTID FROM %1 B WHERE B.BDATE >= :DFROM").arg(src.t("FOBILL"));
        if (!s.gCurrLink.isEmpty())
            active << QStringLiteral("SELECT C.CLIENTID FROM %1 C WHERE C.BDATE >= :DFROM")
                          .arg(s.table(QStringLiteral("CUBILL"), s.gCurrLink, s.gCurrDbUser));
        active << QStringLiteral("SELECT P.PAR_CODE FROM %1 P WHERE NVL(P.ACSTATUSDATE, P.INTRODATE) >= :DFROM"
                                 " AND P.GROUPCODE = 'Sundry Debtors/Creditors' AND P.GROUPCODE = P.GROUPLEVEL1")
                      .arg(src.t("PARTYMST"))
               << QStringLiteral("SELECT R.PARTY_CD FROM %1 R WHERE R.VALUE_DATE >= :DFROM AND R.BILLNO LIKE 'BRV%'")
                      .arg(src.t("PARTYTRN"));
        if (!previousLedger.isEmpty())
            active << QStringLiteral("SELECT R.PARTY_CD FROM %1 R WHERE R.VALUE_DATE >= :DFROM AND R.BILLNO LIKE 'BRV%'")
                          .arg(previousLedger);
    } else {
        candidates = QStringLiteral("SELECT P.PAR_CODE FROM %1 P JOIN %2 X ON X.PARTY_CD = P.PAR_CODE"
                                    " WHERE NVL(X.ENABLEFLAG, 'Enable') NOT IN ('Closed', 'Disabled', 'Suspended') AND")
                         .arg(src.t("PARTYMST"), src.t("PARTYMST_FIXES")) +
                     QLatin1String(kNonActiveCandidateTests);
        active << QStringLiteral("SELECT B.CLIENTID AS CODE FROM %1 B WHERE B.BDATE BETWEEN :DFROM AND :ASON")
                      .arg(src.t("COBILL"))
               << QStringLiteral("SELECT P.PAR_CODE FROM %1 P WHERE P.INTRODATE BETWEEN :DFROM AND :ASON"
                                 " AND P.GROUPCODE = 'Sundry Debtors/Creditors' AND P.GROUPCODE = P.GROUPLEVEL1")
                      .arg(src.t("PARTYMST"))
               << QStringLiteral("SELECT R.PARTY_CD FROM %1 R WHERE R.VALUE_DATE >= :DFROM AND R.BILLNO LIKE 'BRV%'")
                      .arg(src.t("PARTYTRN"));
    }
    s.db().exec(QStringLiteral("INSERT INTO CODE_LIST (CODE) %1 EXCEPT SELECT A.CODE FROM (%2) A")
                    .arg(candidates, active.join(QStringLiteral(" UNION ALL "))),
                binds);
}

void fillNonActiveMaxTradeDates(const NonActiveSource& src, const Binds& binds)
{
    Session& s = src.session;
    QStringList parts;
    const QString part = QStringLiteral("SELECT %2 AS CODE, MAX(%3) AS TDATE FROM %1 WHERE %3 <= :ASON"
                                        " AND %2 IN (SELECT CODE FROM CODE_LIST) GROUP BY %2");
    if (src.mode == NonActiveMode::Cap) {
        parts << part.arg(src.t("DELV100"), QStringLiteral("CLIENTCD"), QStringLiteral("TDATE"))
              << part.arg(src.t("FOBILL"), QStringLiteral("CLIENTID"), QStringLiteral("BDATE"));
        if (!s.gCurrLink.isEmpty())
            parts << part.arg(s.table(QStringLiteral("CUBILL"), s.gCurrLink, s.gCurrDbUser), QStringLiteral("CLIENTID"),
                              QStringLiteral("BDATE"));
    } else {
        parts << part.arg(src.t("COBILL"), QStringLiteral("CLIENTID"), QStringLiteral("BDATE"));
    }
    s.db().exec(QStringLiteral("INSERT INTO CODE_MXTDATE (CODE, TDATE) SELECT M.CODE, MAX(M.TDATE) FROM (%1) M"
                               " GROUP BY M.CODE")
                    .arg(parts.join(QStringLiteral(" UNION ALL "))),
                binds);
}

void fillNonActiveBalances(const NonActiveSource& src, const Binds& binds)
{
    src.session.db().exec(
        QStringLiteral("INSERT INTO CODE_FINBAL (CODE, BAL) SELECT R.PARTY_CD, ROUND(SUM(NVL(R.CREDIT, 0) - NVL(R.DEBIT, 0)), 2)"
                       " FROM %1 R WHERE R.WDATE <= :ASON AND R.PARTY_CD IN (SELECT CODE FROM CODE_LIST) GROUP BY R.PARTY_CD")
            .arg(src.t("PARTYTRN")),
        binds);
}

QString nonActiveListingSql(const NonActiveSource& src)
{
    return QStringLiteral(
               "SELECT L.CODE AS CODE, P.SHORTNM AS SHORTNM, P.PAR_NAME AS NAME, P.BRANCHIND AS BRANCH,"
               " P.ITAXNO AS PANNO, P.INTRODATE AS OPDATE, M.TDATE AS MXTDATE, %1 AS ACTIVE_SEGMENT,"
               " P.UCICATG AS AC_TYPE, NVL(P.ACSTATUS, 'Enabled') AS CL_STATUS, U.USERDEFINED33 AS KRA_STATUS,"
               " P.CKYC_REFNO AS CKYC_STATUS, P.EMAILNO AS EMAILNO, P.MOBILENOS AS MOBILENOS, F.BAL AS BAL,"
               " NVL(P.RMCODE, B.CODE) AS RMCODE,"
               " CASE WHEN R.RMCODE IS NOT NULL THEN R.RMDESC ELSE B.NAME END AS RM_NAME,"
               " CASE WHEN R.RMCODE IS NOT NULL THEN R.EMAILNO ELSE B.EMAILNO END AS RMEMAIL,"
               " CASE WHEN R.RMCODE IS NOT NULL THEN R.MOBILENO ELSE B.MOBILENO END AS RM_MOBILE,"
               " CASE WHEN R.RMCODE IS NOT NULL THEN R.RH_HEAD ELSE B.RM_CODE END AS RH_HEAD,"
               " CASE WHEN R.RMCODE IS NOT NULL THEN R.RH_NAME END AS RH_NAME"
               " FROM CODE_LIST L JOIN %2 P ON P.PAR_CODE = L.CODE"
               " LEFT JOIN CODE_MXTDATE M ON M.CODE = L.CODE"
               " LEFT JOIN CODE_FINBAL F ON F.CODE = L.CODE"
               " LEFT JOIN %3 U ON U.PARTY_CD = L.CODE"
               " LEFT JOIN %4 R ON R.RMCODE = P.RMCODE"
               " LEFT JOIN %5 B ON B.CODE = P.BRANCHIND"
               " ORDER BY L.CODE")
        .arg(nonActiveSegmentSql(), src.t("PARTYMST"), src.t("PARTYMST_USERDEF"), src.t("RMMASTER"), src.t("FRANMASTER"));
}

}  // namespace

QDate nonActiveFromDate(const QDate& asOn) { return asOn.addMonths(-12); }

Result nonActiveClients(Session& session, const NonActiveOptions& o)
{
    if (o.asOn.trimmed().isEmpty()) throw kit::Refusal(QStringLiteral("Date is Missing: enter a dd-mm-yyyy date"));
    const QDate asOn = kit::requireDate(o.asOn);
    if (o.mode == NonActiveMode::Cap) LoadSeparateDatabases(session);
    const NonActiveSource src{session, o.mode};
    // Checked before the run's transaction: a link is reached outside one.
    const QString previousLedger = o.mode == NonActiveMode::Cap ? previousYearLedger(session) : QString();
    const Binds binds{{QStringLiteral("DFROM"), nonActiveFromDate(asOn)}, {QStringLiteral("ASON"), asOn}};
    Db& db = session.db();
    {
        Transaction tx(db);
        emptyTempTable(db, kNonActiveCodeList);
        emptyTempTable(db, kNonActiveMaxTradeDate);
        emptyTempTable(db, kNonActiveFinBal);
        fillNonActiveCodes(src, previousLedger, binds);
        fillNonActiveMaxTradeDates(src, binds);
        fillNonActiveBalances(src, binds);
        tx.commit();
    }
    return db.query(nonActiveListingSql(src));
}

}  // namespace tamvex::registers
