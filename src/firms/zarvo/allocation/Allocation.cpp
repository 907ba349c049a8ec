#include "firms/zarvo/allocation/Allocation.h"

#include <QDir>

#include "core/schema/shared_tables/DailyCollateralTables.h"
#include "core/schema/OwnTable.h"
#include "core/session/Session.h"
#include "core/valuation/HoldingValuation.h"
#include "platform/db/Names.h"

namespace tamvex::zarvo::allocation {
namespace {

QString fixedAt(const char* schema, const char* table) { return qualified(QLatin1String(schema), QLatin1String(table)); }
QString sysT(const char* table) { return fixedAt("SYSADM", table); }

// The balances of one ledger for the listed clients `keep` (own code and margin account), as
// the five columns; `cols` gives the five sums over T.
QString ledgerBalances(const QString& ledger, const QString& cols, const QString& keep)
{
    const QString rows = QStringLiteral("FROM %1 T JOIN %2 P ON P.%3 = T.PARTY_CD WHERE T.WDATE <= :DT AND T.TRN_TYPE <> 'M'"
                                        " AND P.SHORTNM IS NOT NULL AND P.PAR_CODE IN (%4) GROUP BY P.PAR_CODE");
    return QStringLiteral("SELECT P.PAR_CODE AS CODE, %1 %2 UNION ALL SELECT P.PAR_CODE, %1 %3")
        .arg(cols, rows.arg(ledger, sysT("PARTYMST"), QStringLiteral("PAR_CODE"), keep),
             rows.arg(ledger, sysT("PARTYMST"), QStringLiteral("MARGINACCOUNT"), keep));
}

const char* kAmt = "NVL(T.CREDIT, 0) - NVL(T.DEBIT, 0)";

}  // namespace

AllocationDefaults allocationDefaults(Session& s)
{
    Db& db = s.db();
    ensureTable(db, QStringLiteral("SYSADM"), kEnStockRplg);
    AllocationDefaults d;
    d.date = s.today();
    d.rplgDate = db.scalar(QStringLiteral("SELECT MAX(WDATE) FROM %1").arg(sysT("EN_STOCKRPLG"))).toDate();
    d.rateDate = db.scalar(QStringLiteral("SELECT MAX(WDATE) FROM %1 WHERE WDATE < :D").arg(sysT("FOMARGIN")), {{"D", d.date}}).toDate();
    return d;
}

Report allocationReport(Session& s, const AllocationOptions& o)
{
    ensureTable(s.db(), QStringLiteral("SYSADM"), kEnStockRplg);
    const QString amt = QLatin1String(kAmt);
    // The clients the report lists; each part below reads only their rows.
    const QString keep = o.cpCodes ? QStringLiteral("SELECT CLIENTID FROM %1 UNION SELECT CLIENTID FROM %2")
                                         .arg(sysT("CUST_CODE"), fixedAt("COMM", "COCUST_CODE"))
                                   : QStringLiteral("SELECT CLIENTID FROM %1 UNION SELECT CLIENTID FROM %2")
                                         .arg(sysT("TMMASTER"), fixedAt("COMM", "TMMASTER"));
    const QString cm = ledgerBalances(
        sysT("PARTYTRN"),
        QStringLiteral("SUM(CASE WHEN T.SEGMENT IS NOT NULL AND T.SEGMENT <> 'NFO' THEN %1 ELSE 0 END) AS NSE,"
                       " SUM(CASE WHEN T.SEGMENT IS NULL OR T.SEGMENT = 'NFO' THEN %1 ELSE 0 END) AS FO, 0 AS CDS, 0 AS MCX, 0 AS NCDEX")
            .arg(amt),
        keep);
    const QString cur = ledgerBalances(fixedAt("CURR", "PARTYTRN"), QStringLiteral("0, 0, SUM(%1), 0, 0").arg(amt), keep);
    const QString com = ledgerBalances(fixedAt("COMM", "PARTYTRN"),
                                       QStringLiteral("0, 0, 0, SUM(CASE WHEN T.EXCHANGE = 'MCX' THEN %1 ELSE 0 END),"
                                                      " SUM(CASE WHEN T.EXCHANGE = 'MCX' THEN 0 ELSE %1 END)")
                                           .arg(amt),
                                       keep);
    QString margin;
    for (const QString& l : {sysT("PARTYTRN"), fixedAt("CURR", "PARTYTRN"), fixedAt("COMM", "PARTYTRN")})
        margin += QStringLiteral(" UNION ALL SELECT DISTINCT P.PAR_CODE, 0, 0, 0, 0, 0 FROM %1 T JOIN %2 P ON P.PAR_CODE = T.PARTY_CD"
                                 " WHERE T.TRN_TYPE = 'M' AND T.WDATE <= :DT AND P.SHORTNM IS NOT NULL AND P.PAR_CODE IN (%3)")
                      .arg(l, sysT("PARTYMST"), keep);
    valuation::ScripRates rates{sysT("RATEFILE"), sysT("CLGRATE"), valuation::RateKey::onDate(o.rateDate)};
    // The listed Sundry clients' pledges, read by client. The scrip master is joined, not an IN list,
    // so SQLite does not probe (CLIENTTO, SCRIPCD) once per scrip of every Sundry client; a repeated
    // scrip code only repeats a holding. Prices are read once per scrip, not once per holding.
    const QString held = QStringLiteral("%1 D JOIN %2 S ON S.SH_CODE = D.SCRIPCD WHERE D.TRXTYPE = 'M' AND D.DDATE <= :DT"
                                        " AND (D.SCROLLNO IS NULL OR D.SCROLLNO NOT LIKE 'PP%')"
                                        " AND D.CLIENTTO IN (SELECT PAR_CODE FROM %3 WHERE GROUPCODE LIKE 'Sundry%' AND PAR_CODE IN (%4))");
    const QString securities =
        QStringLiteral(" UNION ALL SELECT DISTINCT X.CLIENTTO, 0, 0, 0, 0, 0 FROM ("
                       "SELECT D.CLIENTTO, D.SCRIPCD, SUM(D.DEBIT - D.CREDIT) AS Q FROM %1"
                       " GROUP BY D.CLIENTTO, D.SCRIPCD, D.SEGMENT, D.EXCHANGE_NEW"
                       " UNION ALL SELECT D.CLIENTTO, D.SCRIPCD, SUM(D.DEBIT - D.CREDIT) FROM %2"
                       " GROUP BY D.CLIENTTO, D.SCRIPCD) X WHERE X.Q <> 0 AND X.SCRIPCD IN (SELECT M.SH_CODE FROM %3 M%4 WHERE %5 <> 0)")
            .arg(held.arg(sysT("DEMATLGR_FO"), sysT("SHAREMST"), sysT("PARTYMST"), keep),
                 held.arg(sysT("DEMATLGR"), sysT("SHAREMST"), sysT("PARTYMST"), keep), sysT("SHAREMST"),
                 valuation::rateJoins(rates, QStringLiteral("M.SH_CODE")), valuation::price(rates));
    const QString fdr = QStringLiteral(" UNION ALL SELECT DISTINCT SUBSTR(HEAD, 2, 12), 0, 0, 0, 0, 0 FROM %1 WHERE MATUREDATE > :TODAY"
                                       " AND SUBSTR(HEAD, 2, 12) IN (%2)")
                            .arg(sysT("FDR"), keep);
    const QString clients =
        QStringLiteral("CL AS (SELECT P.BRANCHIND AS BRANCHIND, B.CODE AS PARTY_CD, P.SHORTNM AS SHORTNM, P.PAR_NAME AS PAR_NAME,"
                       " SUM(B.NSE) AS DEPOSITNSE, SUM(B.FO) AS DEPOSITFO, SUM(B.CDS) AS DEPOSITCDS, SUM(B.MCX) AS DEPOSITMCX,"
                       " SUM(B.NCDEX) AS DEPOSITNCDEX FROM (%1 UNION ALL %2 UNION ALL %3%4%5%6) B LEFT JOIN %7 P ON P.PAR_CODE = B.CODE"
                       " GROUP BY P.BRANCHIND, B.CODE, P.PAR_NAME, P.SHORTNM)")
            .arg(cm, cur, com, margin, securities, fdr, sysT("PARTYMST"));
    const QString rplg = sysT("EN_STOCKRPLG");
    QString alloc, cols, order;
    if (o.cpCodes) {
        alloc = QStringLiteral(
                    "AL AS (SELECT CODE, SUM(NFO) AS NFO, SUM(CDS) AS CDS, SUM(MCX) AS MCX FROM ("
                    "SELECT P.PAR_CODE AS CODE, CASE WHEN L.LV - L.NL >= 0 THEN L.LV - L.NL ELSE 0 END AS NFO, 0 AS CDS, 0 AS MCX"
                    " FROM (SELECT E.TM, SUM(CASE WHEN E.LIVE IS NOT NULL THEN NVL(E.CASH_ALLO, 0) ELSE 0 END) AS LV,"
                    " SUM(CASE WHEN E.LIVE IS NULL THEN NVL(E.CASH_VALUE, 0) ELSE 0 END) AS NL FROM %1 E"
                    " WHERE E.WDATE = :RPLG AND E.SEGMENT = 'NFO' GROUP BY E.TM) L JOIN %2 P ON P.SHORTNM = L.TM"
                    " UNION ALL SELECT P.PAR_CODE, 0, E.CASH_ALLO, 0 FROM %1 E JOIN %2 P ON P.SHORTNM = E.TM"
                    " WHERE E.WDATE = :RPLG AND E.SEGMENT = 'NSE-SX' AND E.LIVE IS NULL"
                    " UNION ALL SELECT F.PARTY_CD, 0, 0, E.EOD FROM %1 E JOIN %3 F ON F.SHORTCODE = E.CPCODE AND F.EXCHANGE = 'MCX'"
                    " WHERE E.WDATE = :RPLG AND E.SEGMENT = 'MCX' AND E.CPCODE IS NOT NULL"
                    " AND E.BATCHNO = (SELECT MAX(BATCHNO) FROM %1 WHERE WDATE = :RPLG)) A GROUP BY CODE)")
                    .arg(rplg, sysT("PARTYMST"), fixedAt("COMM", "PARTYMST_FIXES"));
        cols = QStringLiteral("NVL(AL.NFO, 0) AS CASH_ALLO_NFO, NVL(AL.CDS, 0) AS CASH_ALLO_CDS, NVL(AL.MCX, 0) AS CASH_ALLO_MCX,"
                              " NVL(AL.NFO, 0) + NVL(AL.CDS, 0) + NVL(AL.MCX, 0) AS ALLO_TOTAL");
        order = QStringLiteral("CL.PARTY_CD");
    } else {
        alloc = QStringLiteral(
                    "AL AS (SELECT P.PAR_CODE AS CODE, SUM(CASE WHEN E.SEGMENT = 'NFO' THEN E.CASH_ALLO END) AS NFO,"
                    " SUM(CASE WHEN E.SEGMENT = 'NSE-SX' THEN E.CASH_ALLO END) AS CDS,"
                    " SUM(CASE WHEN E.SEGMENT = 'MCX' THEN E.TOT_COLL END) AS MCX FROM %1 E JOIN %2 P ON P.SHORTNM = E.TM"
                    " WHERE E.WDATE = :RPLG AND E.LIVE IS NULL GROUP BY E.TM, P.SHORTNM, P.PAR_CODE)")
                    .arg(rplg, sysT("PARTYMST"));
        cols = QStringLiteral("0 AS ALLOCATION_CM, NVL(AL.NFO, 0) AS CASH_ALLO_FNO, NVL(AL.CDS, 0) AS CASH_ALLO_CDS,"
                              " NVL(AL.MCX, 0) AS CASH_ALLO_MCX, 0 AS ALLOCATION_NCDEX,"
                              " NVL(AL.NFO, 0) + NVL(AL.CDS, 0) + NVL(AL.MCX, 0) AS ALLOCATION_TOTAL");
        order = QStringLiteral("CL.PARTY_CD, CL.BRANCHIND");
    }
    Report r;
    r.sql = QStringLiteral(
                "WITH %1, %2 SELECT CL.BRANCHIND, CL.PARTY_CD, CL.SHORTNM, CL.PAR_NAME, CL.DEPOSITNSE, CL.DEPOSITFO, CL.DEPOSITCDS,"
                " CL.DEPOSITMCX, CL.DEPOSITNCDEX, CL.DEPOSITNSE + CL.DEPOSITFO + CL.DEPOSITCDS + CL.DEPOSITMCX + CL.DEPOSITNCDEX"
                " AS DEPOSITTOTAL, %3 FROM CL LEFT JOIN AL ON AL.CODE = CL.PARTY_CD WHERE CL.PARTY_CD IN (%4) ORDER BY %5")
                .arg(clients, alloc, cols, keep, order);
    r.binds = {{"DT", o.date}, {"RPLG", o.rplgDate}, {"TODAY", s.today()}};
    valuation::addRateBinds(rates, r.binds);
    return r;
}

QString allocationExportPath(Session& s) { return QDir(s.programFolder()).filePath(QStringLiteral("ALLO_DETAIL.xlsx")); }

}  // namespace tamvex::zarvo::allocation
