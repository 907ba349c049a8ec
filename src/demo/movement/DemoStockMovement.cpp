#include "demo/movement/DemoStockMovement.h"

#include "platform/db/Db.h"
#include "platform/db/Names.h"

namespace tamvex {

qint64 addStockMovementDemoData(Db& db, const QString& owner, const QDate& reportDay, const QDate& holdingDay)
{
    auto t = [&](const char* table) { return qualified(owner, QLatin1String(table)); };
    const QString clients =
        QStringLiteral("P.PAR_CODE LIKE 'C%' AND LENGTH(P.PAR_CODE) = 7 AND SUBSTR(P.PAR_CODE, 2, 1) BETWEEN '0' AND '9'");
    const Binds binds{{QStringLiteral("R"), reportDay}, {QStringLiteral("H"), holdingDay}};
    qint64 n = 0;

    // One client in five on the report: half of them short, some by more than five lacs, with
    // a cash-market part of the requirement; the other half in surplus.
    n += db.exec(QStringLiteral("INSERT INTO %1 (PARTY_CD, WDATE, PAR_NAME, SURPLUS_RMS, REQ, CM_VAR, CM_ELM, CM_ADLM, CM_MTMLOSS)"
                                " SELECT P.PAR_CODE, :R, P.PAR_NAME,"
                                " CASE WHEN MOD(K.N, 10) = 3 THEN -(5000 + MOD(K.N * 37, 97) * 7500) ELSE 2500 + MOD(K.N, 50) * 100 END,"
                                " 100000 + MOD(K.N * 13, 40) * 25000, MOD(K.N, 5) * 1000, 500, 0, MOD(K.N, 3) * 250"
                                " FROM %2 P JOIN (SELECT PAR_CODE AS CODE, TO_NUMBER(SUBSTR(PAR_CODE, 2)) AS N FROM %2 P WHERE %3) K"
                                " ON K.CODE = P.PAR_CODE WHERE MOD(K.N, 5) = 3")
                     .arg(t("SHORT_RPT_CLIENT"), t("PARTYMST"), clients),
                 binds);

    // Three holdings of each short client, in pledgeable scrips that the movements may take and
    // that have a closing rate on the report day.
    const QString holdings =
        QStringLiteral("WITH E AS (SELECT S.SH_CODE, S.ISINCODE, ROW_NUMBER() OVER (ORDER BY S.SH_CODE) AS RN FROM %1 S"
                       " WHERE S.PLEDGEABLE = 'Y' AND NVL(S.MTF_MOVE_ALLOW, 'Y') IN ('Y', 'F')"
                       " AND EXISTS (SELECT 1 FROM %2 R WHERE R.RATE_CODE = S.SH_CODE AND R.RDATE = :R)),"
                       " M AS (SELECT COUNT(*) AS CNT FROM E),"
                       " K AS (SELECT P.PAR_CODE AS CODE, P.DPCODE, P.DPACCOUNTNO, TO_NUMBER(SUBSTR(P.PAR_CODE, 2)) AS N"
                       " FROM %3 P JOIN %4 R ON R.PARTY_CD = P.PAR_CODE AND R.WDATE = :R AND R.SURPLUS_RMS < 0"
                       " WHERE P.DPCODE IS NOT NULL),"
                       " J AS (SELECT 0 AS J UNION ALL SELECT 1 UNION ALL SELECT 2)"
                       " SELECT K.CODE, K.DPCODE, K.DPACCOUNTNO, E.SH_CODE, E.ISINCODE, 10 + MOD(K.N * 31 + J.J * 17, 400) AS QTY"
                       " FROM K CROSS JOIN J CROSS JOIN M JOIN E ON E.RN = 1 + MOD(K.N * 7 + J.J * 13, M.CNT)"
                       " WHERE K.DPCODE %5 LIKE 'IN%'")
            .arg(t("SHAREMST"), t("RATEFILE"), t("PARTYMST"), t("SHORT_RPT_CLIENT"));
    n += db.exec(QStringLiteral("INSERT INTO %1 (PARTY_CODE, DPID, CLIENTID, SCRIPCD, ISINCODE, HOLDING, HOLDINGDATE, BLOCKLOCKFLAG)"
                                " SELECT CODE, DPCODE, DPACCOUNTNO, SH_CODE, ISINCODE, QTY, :H, 'F' FROM (%2) X")
                     .arg(t("CDSL_HOLDINGMST"), holdings.arg(QStringLiteral("NOT"))),
                 binds);
    n += db.exec(QStringLiteral("INSERT INTO %1 (PARTY_CODE, DPID, CLIENTID, SCRIP_CODE, ISINCODE, HOLDING, WDATE, BFACTYPE_NEW,"
                                " BLOCKLOCKFLAG) SELECT CODE, DPCODE, DPACCOUNTNO, SH_CODE, ISINCODE, QTY, :H, '21', 'F' FROM (%2) X")
                     .arg(t("DPHOLDINGMST"), holdings.arg(QString())),
                 binds);

    // The same short clients short of MTF funds at NSE: half with an open MTF position on the
    // holding day, the other half with shares kept for them in the firm's MTF account.
    const QString mtfClients =
        QStringLiteral("SELECT P.PAR_CODE AS CODE, TO_NUMBER(SUBSTR(P.PAR_CODE, 2)) AS N FROM %1 P WHERE %2")
            .arg(t("PARTYMST"), clients);
    n += db.exec(QStringLiteral("INSERT INTO %1 (PARTY_CD, MTF_NSE_NET, MTF_NSE_BAL, MTF_BSE_NET, MTF_BSE_BAL)"
                                " SELECT K.CODE, -(2000 + MOD(K.N * 41, 53) * 500), -(1500 + MOD(K.N * 17, 29) * 250.25), 0, 0"
                                " FROM (%2) K WHERE MOD(K.N, 10) = 3")
                     .arg(t("RMS_PCR"), mtfClients));
    n += db.exec(QStringLiteral("INSERT INTO %1 (WDATE, EXCHANGE, CLIENTCD, SCRIPCD, TOT_QTY)"
                                " SELECT :H, 'NSE', K.CODE, NULL, 50 + MOD(K.N, 7) * 10 FROM (%2) K WHERE MOD(K.N, 20) = 3")
                     .arg(t("MTF_DETAIL"), mtfClients),
                 binds);
    n += db.exec(QStringLiteral("INSERT INTO %1 (SCROLLNO, DDATE, SCROLLDATE, CLIENTCD, CLIENTTO, SCRIPCD, ISINCODE, DEBIT,"
                                " CREDIT, TRXTYPE, MKTTO)"
                                " WITH E AS (SELECT S.SH_CODE, S.ISINCODE, ROW_NUMBER() OVER (ORDER BY S.SH_CODE) AS RN FROM %2 S"
                                " WHERE S.PLEDGEABLE = 'Y' AND NVL(S.MTF_MOVE_ALLOW, 'Y') IN ('Y', 'M')"
                                " AND EXISTS (SELECT 1 FROM %3 R WHERE R.RATE_CODE = S.SH_CODE AND R.RDATE = :R)),"
                                " M AS (SELECT COUNT(*) AS CNT FROM E),"
                                " J AS (SELECT 0 AS J UNION ALL SELECT 1)"
                                " SELECT 'MTFIN', :R, :R, 'MTF-NSE', K.CODE, E.SH_CODE, E.ISINCODE, 5 + MOD(K.N * 11 + J.J * 7, 60),"
                                " 0, 'B', 'MT' FROM (%4) K CROSS JOIN J CROSS JOIN M"
                                " JOIN E ON E.RN = 1 + MOD(K.N * 5 + J.J * 11, M.CNT) WHERE MOD(K.N, 20) = 13")
                     .arg(t("DEMATLGR"), t("SHAREMST"), t("RATEFILE"), mtfClients),
                 binds);

    // Other clients in surplus at NSE, with entries on their MTF ledger account (M-<code>, some
    // in credit, some owing), the day's MTF sales for those with a margin account, an open
    // position for some and shares kept for them in "MTF-NSE": the reverse movement's input.
    const QString surplusClients =
        QStringLiteral("SELECT K.CODE, K.N, K.MGN FROM (SELECT P.PAR_CODE AS CODE, TO_NUMBER(SUBSTR(P.PAR_CODE, 2)) AS N,"
                       " NULLIF(P.MGNCODE, '') AS MGN FROM %1 P WHERE %2) K"
                       " WHERE MOD(K.N, 10) = 7 OR (K.MGN IS NOT NULL AND MOD(K.N, 10) <> 3)")
            .arg(t("PARTYMST"), clients);
    n += db.exec(QStringLiteral("INSERT INTO %1 (PARTY_CD, MTF_NSE_NET, MTF_NSE_BAL, MTF_NSESALE_TODAY, MTF_BSE_NET, MTF_BSE_BAL)"
                                " SELECT K.CODE, 3000 + MOD(K.N * 29, 41) * 400,"
                                " CASE WHEN K.MGN IS NOT NULL THEN MOD(K.N * 13, 17) * 150.5 - 600 ELSE -MOD(K.N, 7) * 50 END,"
                                " CASE WHEN K.MGN IS NOT NULL THEN -(1000 + MOD(K.N, 9) * 250) ELSE 0 END, 0, 0 FROM (%2) K")
                     .arg(t("RMS_PCR"), surplusClients));
    n += db.exec(QStringLiteral("INSERT INTO %1 (PARTY_CD, WDATE, VALUE_DATE, NARR, DEBIT, CREDIT, SEGMENT, TRN_TYPE)"
                                " SELECT 'M-' || K.CODE, :R, :R, 'MTF funding', CASE WHEN MOD(K.N, 30) = 7 THEN 750 ELSE 0 END,"
                                " CASE WHEN MOD(K.N, 30) = 7 THEN 0 ELSE 500 + MOD(K.N * 7, 23) * 125 END, 'NSE', 'V'"
                                " FROM (%2) K")
                     .arg(t("PARTYTRN"), surplusClients),
                 binds);
    n += db.exec(QStringLiteral("INSERT INTO %1 (WDATE, EXCHANGE, CLIENTCD, SCRIPCD, TOT_QTY)"
                                " SELECT :H, 'NSE', K.CODE, NULL, 20 + MOD(K.N, 5) * 10 FROM (%2) K WHERE MOD(K.N, 4) = 3")
                     .arg(t("MTF_DETAIL"), surplusClients),
                 binds);
    n += db.exec(QStringLiteral("INSERT INTO %1 (SCROLLNO, DDATE, SCROLLDATE, CLIENTCD, CLIENTTO, SCRIPCD, ISINCODE, DEBIT,"
                                " CREDIT, TRXTYPE, MKTTO)"
                                " WITH E AS (SELECT S.SH_CODE, S.ISINCODE, ROW_NUMBER() OVER (ORDER BY S.SH_CODE) AS RN FROM %2 S"
                                " WHERE S.PLEDGEABLE = 'Y' AND NVL(S.MTF_MOVE_ALLOW, 'Y') = 'Y'"
                                " AND EXISTS (SELECT 1 FROM %3 R WHERE R.RATE_CODE = S.SH_CODE AND R.RDATE = :R)),"
                                " M AS (SELECT COUNT(*) AS CNT FROM E),"
                                " J AS (SELECT 0 AS J UNION ALL SELECT 1 UNION ALL SELECT 2)"
                                " SELECT 'MTFIN', :R, :R, 'MTF-NSE', K.CODE, E.SH_CODE, E.ISINCODE, 10 + MOD(K.N * 13 + J.J * 7, 80),"
                                " 0, 'B', 'MT' FROM (%4) K CROSS JOIN J CROSS JOIN M"
                                " JOIN E ON E.RN = 1 + MOD(K.N * 3 + J.J * 11, M.CNT)")
                     .arg(t("DEMATLGR"), t("SHAREMST"), t("RATEFILE"), surplusClients),
                 binds);
    return n;
}

}  // namespace tamvex
