#include "demo/payin/DemoPayin.h"

#include "demo/DemoSecurities.h"
#include "platform/db/Db.h"
#include "platform/db/Ddl.h"
#include "platform/db/Names.h"
#include "platform/db/PlannerSettings.h"

namespace tamvex {

namespace demopayin {

const QString kNsdlDp = QStringLiteral("IN300999");
const QString kCdslDpCode = QStringLiteral("01208160");  // a first "0" marks the CDSL side

struct BenPref {
    const char* exchange;
    const char* benCode;
    int slNo;
};

}  // namespace demopayin

qint64 addPayinDemoRows(Db& db, const QString& owner, const std::vector<QDate>& days)
{
    using namespace demopayin;
    if (days.size() < 2) return 0;
    const auto t = [&](const char* name) { return qualified(owner, QString::fromLatin1(name)); };
    const QDate last = days.back(), prev = days[days.size() - 2];
    const auto sett = db.first(QStringLiteral("SELECT SETTNO FROM %1 WHERE PERIODFROM = :D AND SETTNO LIKE 'NN%'").arg(t("SETTFILE")),
                               {{QStringLiteral("D"), last}});
    if (!sett) return 0;
    const QString settNo = sett->text(0);
    qint64 n = 0;

    // The firm's unpaid-securities accounts and pool ids per station, its beneficiary
    // accounts in order of preference, the pay-in batch counter and the demat-charge flag.
    n += db.exec(QStringLiteral("UPDATE %1 SET CUSPA_CDSL = '1208160000012345', CUSPA_NSDL = :N,"
                                " CMBPID = NVL(CMBPID, 'IN565656'), CDSLPOOLID = NVL(CDSLPOOLID, '1100001100012345'),"
                                " CDSL_DPAC_NAME = NVL(CDSL_DPAC_NAME, 'MERIDIAN STOCK BROKING CM POOL')"
                                " WHERE STN_CODE IN ('N', 'B')")
                     .arg(t("STNMAST")),
                 {{QStringLiteral("N"), kNsdlDp + QStringLiteral("10009999")}});
    const BenPref prefs[] = {{"N", "CUSPA", 1}, {"N", "POOL01", 2}, {"B", "CUSPA", 1}};
    for (const BenPref& p : prefs)
        n += db.exec(QStringLiteral("INSERT INTO %1 (EXCHANGE, BENCODE, SLNO) VALUES (:E, :C, :S)").arg(t("BENPREF")),
                     {{QStringLiteral("E"), QString::fromLatin1(p.exchange)},
                      {QStringLiteral("C"), QString::fromLatin1(p.benCode)},
                      {QStringLiteral("S"), qint64(p.slNo)}});
    if (!db.first(QStringLiteral("SELECT 1 FROM %1").arg(t("BATCHNO"))))
        n += db.exec(QStringLiteral("INSERT INTO %1 (BATCHNO) VALUES (1)").arg(t("BATCHNO")));
    n += db.exec(QStringLiteral("UPDATE %1 SET DEMAPPLIED = 'Y' WHERE PAR_CODE LIKE 'C%' AND LENGTH(PAR_CODE) = 7"
                                " AND SUBSTR(PAR_CODE, 2, 1) BETWEEN '0' AND '9' AND MOD(TO_NUMBER(SUBSTR(PAR_CODE, 2)), 2) = 0")
                     .arg(t("PARTYMST")));

    // A few clients owe the settlement shares that CUSPA keeps for them unpaid (their obligations
    // as the clearing corporation gives them): most three quarters of them, one in four five
    // more than it holds.
    const QString sales = QStringLiteral(
        "SELECT :D AS DDATE, H.CLIENT, H.SCRIP, S.ISINCODE, :S AS SETTNO,"
        " NULL AS EARLY, CASE WHEN MOD(H.RN, 4) = 0 THEN H.HELD + 5 ELSE CEIL(H.HELD * 0.75) END AS QTY FROM"
        " (SELECT L.CLIENTTO AS CLIENT, L.SCRIPCD AS SCRIP, SUM(NVL(L.DEBIT, 0) - NVL(L.CREDIT, 0)) AS HELD,"
        " ROW_NUMBER() OVER (ORDER BY L.CLIENTTO, L.SCRIPCD) AS RN FROM %1 L JOIN %2 P ON P.PAR_CODE = L.CLIENTTO"
        " WHERE L.CLIENTCD = 'CUSPA' AND L.TRXTYPE = 'U' GROUP BY L.CLIENTTO, L.SCRIPCD"
        " HAVING SUM(NVL(L.DEBIT, 0) - NVL(L.CREDIT, 0)) > 0) H"
        " JOIN %3 S ON S.SH_CODE = H.SCRIP WHERE H.RN <= 8")
                              .arg(t("DEMATLGR"), t("PARTYMST"), t("SHAREMST"));
    const Binds saleBinds{{QStringLiteral("S"), settNo}, {QStringLiteral("D"), last}};
    n += addDemoMovePairs(db, owner, saleBinds, sales, {}, {{}, QStringLiteral("C"), true},
                          {QStringLiteral("NSECC"), QStringLiteral("P"), false});

    // The clients who still owe shares in the settlement (their sales less early deliveries);
    // the firm's pay-in takes the clients with a power of attorney too.
    n += db.exec(QStringLiteral("UPDATE %1 SET POAINPAYIN = 'Y'").arg(t("PARAMETERS")));
    const QString owing =
        QStringLiteral("SELECT X.CLIENT, X.SCRIP, X.ISINCODE, X.OBL, TO_NUMBER(SUBSTR(X.CLIENT, 2)) AS K FROM ("
                       "SELECT CASE WHEN L.TRXTYPE = 'C' THEN L.CLIENTCD ELSE L.CLIENTTO END AS CLIENT, L.SCRIPCD AS SCRIP,"
                       " MAX(L.ISINCODE) AS ISINCODE, SUM(NVL(L.DEBIT, 0) - NVL(L.CREDIT, 0)) AS OBL"
                       " FROM %1 L WHERE L.SETTNO = :S AND L.TRXTYPE IN ('C', 'B')"
                       " GROUP BY CASE WHEN L.TRXTYPE = 'C' THEN L.CLIENTCD ELSE L.CLIENTTO END, L.SCRIPCD) X"
                       " JOIN %2 P ON P.PAR_CODE = X.CLIENT WHERE X.OBL > 0 AND LENGTH(X.CLIENT) = 7"
                       " AND SUBSTR(X.CLIENT, 2, 1) BETWEEN '0' AND '9'")
            .arg(t("DEMATLGR"), t("PARTYMST"));

    // Their unpaid purchases received into CUSPA: half on the day before from the firm's NSDL
    // pool, the rest on the last day from its CDSL pool (five more for some, none for others).
    const Binds firstBinds{{QStringLiteral("S"), settNo}, {QStringLiteral("D"), prev}};
    n += addDemoMovePairs(db, owner, firstBinds,
                          QStringLiteral("SELECT :D AS DDATE, O.CLIENT, O.SCRIP, O.ISINCODE, CEIL(O.OBL * 0.5) AS QTY,"
                                         " NULL AS SETTNO, NULL AS EARLY FROM (%1) O")
                              .arg(owing),
                          QStringLiteral("PAYN01"), {QStringLiteral("CUSPA"), QStringLiteral("U"), true},
                          {QStringLiteral("POOL01"), QStringLiteral("B"), false});
    const Binds secondBinds{{QStringLiteral("S"), settNo}, {QStringLiteral("D"), last}};
    n += addDemoMovePairs(db, owner, secondBinds,
                          QStringLiteral("SELECT :D AS DDATE, O.CLIENT, O.SCRIP, O.ISINCODE,"
                                         " O.OBL - CEIL(O.OBL * 0.5) + CASE WHEN MOD(O.K, 3) = 0 THEN 5 ELSE 0 END AS QTY,"
                                         " NULL AS SETTNO, NULL AS EARLY FROM (%1) O WHERE MOD(O.K, 4) <> 0 AND O.OBL > 1")
                              .arg(owing),
                          QStringLiteral("PAYC01"), {QStringLiteral("CUSPA"), QStringLiteral("U"), true},
                          {QStringLiteral("POOL01"), QStringLiteral("B"), false});
    db.exec(QStringLiteral("UPDATE %1 SET DPCODE = :N WHERE SCROLLNO = 'PAYN01'").arg(t("DEMATLGR")),
            {{QStringLiteral("N"), kNsdlDp}});
    db.exec(QStringLiteral("UPDATE %1 SET DPCODE = :C WHERE SCROLLNO = 'PAYC01'").arg(t("DEMATLGR")),
            {{QStringLiteral("C"), kCdslDpCode}});

    // The settlement's work rows for the first of those days: one per client, scrip and
    // scroll received since, each scroll allocated in turn until the obligation is met.
    // The ledger was filled in this transaction: without statistics PostgreSQL's plan of the
    // grouped joins below runs for many minutes at 20,000 clients.
    // Even with them the grouped sides are estimated at a row each; joined in nested loops
    // they cost their rows' product (18 s at 20,000 clients, hours at 200,000).
    ddl::analyze(db, owner, QStringLiteral("DEMATLGR"));
    const HashedJoins hashed(db);
    n += db.exec(
        QStringLiteral(
            "INSERT INTO %1 (CLIENTCD, SCRIPCD, SETTNO, TRNBAL, DEMBAL, BENBAL, TRFBAL, BENCODE, RECTYPE, DEMCHARG,"
            " HOLDING1, HOLDING2, DDATE, SCROLLNO, REF_SETTNO, REFNO)"
            " SELECT O.CLIENT, O.SCRIP, :S, O.OBL, H.HELD, G.BAL,"
            " GREATEST(0, LEAST(G.BAL, O.OBL - NVL(SUM(G.BAL) OVER (PARTITION BY O.CLIENT, O.SCRIP ORDER BY G.SCROLLNO, G.KIND"
            " ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0))),"
            " 'CUSPA', '1', NVL(P.DEMAPPLIED, 'N'), 0, 0, :D, G.SCROLLNO, G.KIND, 'PAYIN'"
            " FROM (%2) O JOIN %3 P ON P.PAR_CODE = O.CLIENT"
            " JOIN (SELECT CLIENTTO, SCRIPCD, SUM(NVL(DEBIT, 0) - NVL(CREDIT, 0)) AS HELD FROM %4"
            " WHERE CLIENTCD = 'CUSPA' AND TRXTYPE = 'U' GROUP BY CLIENTTO, SCRIPCD) H"
            " ON H.CLIENTTO = O.CLIENT AND H.SCRIPCD = O.SCRIP AND H.HELD > 0"
            " JOIN (SELECT CLIENTTO, SCRIPCD, SCROLLNO, CASE WHEN DPCODE LIKE '0%' THEN 'C' ELSE 'N' END AS KIND,"
            " SUM(NVL(DEBIT, 0) - NVL(CREDIT, 0)) AS BAL FROM %4 WHERE CLIENTCD = 'CUSPA' AND TRXTYPE = 'U' AND DDATE >= :D"
            " GROUP BY CLIENTTO, SCRIPCD, SCROLLNO, CASE WHEN DPCODE LIKE '0%' THEN 'C' ELSE 'N' END) G"
            " ON G.CLIENTTO = O.CLIENT AND G.SCRIPCD = O.SCRIP AND G.BAL > 0")
            .arg(t("BENPAYIN"), owing, t("PARTYMST"), t("DEMATLGR")),
        firstBinds);
    return n;
}

}  // namespace tamvex
