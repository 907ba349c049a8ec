#include "demo/firms/DemoZarvoDeposit.h"

#include "core/schema/import_tables/PledgeStatementTables.h"
#include "firms/zarvo/deposit/DepositFiles.h"
#include "firms/zarvo/deposit/DepositMail.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"

namespace tamvex {

qint64 addZarvoDepositDemoRows(Db& db, const QString& owner, const QDate& lastDay, const QDate& today)
{
    const auto t = [&](const char* name) { return qualified(owner, QString::fromLatin1(name)); };
    ensureTable(db, owner, kSecPledge);
    ensureTable(db, owner, zarvo::deposit::kSecFile);
    ensureTable(db, owner, zarvo::deposit::kDepPosEmail);
    qint64 rows = 0;
    // The margin pledges held on the day, priced at the scrip's last closing rate (100 without one).
    const QString held = QStringLiteral(
                             "SELECT X.CODE, X.ISINCODE, S.SH_SYMBOL, X.QTY, NVL(R.CLOS, 100) AS PRICE,"
                             " CASE WHEN SUBSTR(X.ISINCODE, 12, 1) IN ('3', '7') THEN 'CMF' ELSE 'EQ' END AS INSTR"
                             " FROM (SELECT TRADING_CODE AS CODE, ISINCODE, MIN(SCRIPCD) AS SCRIPCD, SUM(NVL(DEBIT, 0) - NVL(CREDIT, 0)) AS QTY"
                             " FROM %1 WHERE TRXTYPE = 'M' AND DDATE <= :D AND TRADING_CODE IS NOT NULL AND ISINCODE IS NOT NULL"
                             " GROUP BY TRADING_CODE, ISINCODE HAVING SUM(NVL(DEBIT, 0) - NVL(CREDIT, 0)) > 0) X"
                             " JOIN %2 S ON S.SH_CODE = X.SCRIPCD"
                             " LEFT JOIN (SELECT RATE_CODE, MAX(CLOS) AS CLOS FROM %3 WHERE RDATE = (SELECT MAX(RDATE) FROM %3 WHERE RDATE <= :D)"
                             " GROUP BY RATE_CODE) R ON R.RATE_CODE = X.SCRIPCD")
                             .arg(t("DEMATLGR"), t("SHAREMST"), t("RATEFILE"));
    for (const QDate& day : {lastDay, today}) {
        if (!day.isValid() || (day == today && today == lastDay)) continue;
        const Binds d{{QStringLiteral("D"), day}};
        rows += db.exec(QStringLiteral("INSERT INTO %1 (TDATE, TM, CPUCC, INST_TYPE, SYMB, ISINCD, SERIES, QTY, PRICE, GROSS_VAL, HAIRCUT,"
                                       " NET_VAL, OVERALL_PERM_QTY_ALL_SEG, MEMBER_PERM_QTY, NET_QTY_AFTR_LIMITS, NET_VALUE_AFTR_LIMITS,"
                                       " EXCESS_QTY, FINAL_VALUE)"
                                       " SELECT :D, 'DEMO', H.CODE, H.INSTR, H.SH_SYMBOL, H.ISINCODE, 'EQ', H.QTY, H.PRICE,"
                                       " ROUND(H.QTY * H.PRICE, 2), 20, ROUND(H.QTY * H.PRICE * 0.8, 2), TO_CHAR(H.QTY), TO_CHAR(H.QTY),"
                                       " TO_CHAR(H.QTY), TO_CHAR(ROUND(H.QTY * H.PRICE * 0.8, 2)), '0', TO_CHAR(ROUND(H.QTY * H.PRICE * 0.8, 2))"
                                       " FROM (%2) H")
                            .arg(t("SEC_PLEDGE"), held),
                        d);
        rows += db.exec(QStringLiteral("INSERT INTO %1 (TMID, CODE, ISIN, VALUE, INSTR, SYMBOL, OVERALL, MEMBERWISE, NET, EXCESS, WDATE)"
                                       " SELECT 'DEMO', H.CODE, H.ISINCODE, ROUND(H.QTY * H.PRICE * 0.8, 2), H.INSTR, H.SH_SYMBOL,"
                                       " TO_CHAR(H.QTY), TO_CHAR(H.QTY), ROUND(H.QTY * H.PRICE * 0.8, 2), 0, :D FROM (%2) H"
                                       " WHERE LENGTH(H.CODE) <= 15 AND LENGTH(H.SH_SYMBOL) <= 20")
                            .arg(t("SEC_FILE"), held),
                        d);
        // The open positions of the day, per client and contract.
        rows += db.exec(QStringLiteral("INSERT INTO %1 (PDATE, EXCHANGE, CLIENTCD, SEG_IND, SETT_TYPE, CMCODE, MEMTYPE, TMCODE, ACTYPE,"
                                       " INSTRUMENT_TYPE, SYMBOL, EXPIRY_DATE, STRIKE_PRICE, OPTIONTYPE, CALEVEL, BFLONGQTY, BFSHORTQTY,"
                                       " POSTEXAS_LONGQTY, POSTEXAS_SHORTQTY, SETTPRICE)"
                                       " SELECT :D, 'NFO', CLIENTCODE, 'FO', 'N', 'M50012', 'TM', 'T90012', 'C', INSTRUMENT_TYPE, SYMBOL,"
                                       " EXPIRYDATE, STRIKEPRICE, OPTIONTYPE, 0,"
                                       " SUM(CASE WHEN TRN_QTY > 0 THEN TRN_QTY ELSE 0 END), SUM(CASE WHEN TRN_QTY < 0 THEN -TRN_QTY ELSE 0 END),"
                                       " GREATEST(SUM(TRN_QTY), 0), GREATEST(-SUM(TRN_QTY), 0), ROUND(AVG(TRADEPRICE), 2)"
                                       " FROM %2 WHERE TRADE_DATE <= :D AND EXPIRYDATE >= :D"
                                       " GROUP BY CLIENTCODE, INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE, STRIKEPRICE, OPTIONTYPE HAVING SUM(TRN_QTY) <> 0")
                            .arg(t("POSITION_PS04"), t("FOTRNMAST")),
                        d);
    }
    // Recipients: the first few sundry clients with an address, and their branches.
    if (!db.first(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(t("DEP_POS_EMAIL")))) {
        rows += db.exec(QStringLiteral("INSERT INTO %1 (CODE, EMAILID, CODETYPE) SELECT PAR_CODE, EMAILNO, 'C' FROM %2"
                                       " WHERE EMAILNO IS NOT NULL AND GROUPCODE LIKE 'Sun%' ORDER BY PAR_CODE LIMIT 3")
                            .arg(t("DEP_POS_EMAIL"), t("PARTYMST")));
        rows += db.exec(QStringLiteral("INSERT INTO %1 (CODE, EMAILID, CODETYPE) SELECT CODE, 'branch.' || LOWER(CODE) || '@zarvo.example',"
                                       " 'B' FROM %2 ORDER BY CODE LIMIT 2")
                            .arg(t("DEP_POS_EMAIL"), t("BRANCHMST")));
    }
    return rows;
}

}  // namespace tamvex
