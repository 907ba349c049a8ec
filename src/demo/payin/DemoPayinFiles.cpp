#include "demo/payin/DemoPayinFiles.h"

#include "platform/db/Db.h"
#include "platform/db/Names.h"

namespace tamvex {

qint64 addPayinFilesDemoRows(Db& db, const QString& owner)
{
    const auto t = [&](const char* table) { return qualified(owner, QString::fromLatin1(table)); };
    qint64 rows = 0;
    // The second CDSL account of each station: the BSE on-market upload's counterparty.
    rows += db.exec(QStringLiteral("UPDATE %1 SET CDSLDPID2 = CASE STN_CODE WHEN 'N' THEN '1100001000099999'"
                                   " ELSE '1200002000088888' END WHERE STN_CODE IN ('N', 'B') AND CDSLDPID2 IS NULL")
                        .arg(t("STNMAST")));
    // The firm's beneficiary accounts as parties with their NSDL account: the pay-in files
    // write the beneficiary account's DP id and client id. CUSPA holds the unpaid securities.
    rows += db.exec(QStringLiteral("INSERT INTO %1 (PAR_CODE, PAR_NAME, BRANCHIND) SELECT 'CUSPA', 'CLIENT UNPAID SECURITIES A/C', 'HO'"
                                   " WHERE NOT EXISTS (SELECT 1 FROM %1 WHERE PAR_CODE = 'CUSPA')")
                        .arg(t("PARTYMST")));
    rows += db.exec(QStringLiteral("UPDATE %1 SET DPCODE = (SELECT MIN(S.DPCODE) FROM %2 S WHERE S.CLIENTCD = %1.PAR_CODE),"
                                   " DPACCOUNTNO = (SELECT MIN(S.DPACNO) FROM %2 S WHERE S.CLIENTCD = %1.PAR_CODE)"
                                   " WHERE PAR_CODE IN ('POOL01', 'BEN01') AND DPCODE IS NULL")
                        .arg(t("PARTYMST"), t("SUBCLIENT")));
    rows += db.exec(QStringLiteral("UPDATE %1 SET DPCODE = 'IN300999', DPACCOUNTNO = '10009999' WHERE PAR_CODE = 'CUSPA' AND DPCODE IS NULL")
                        .arg(t("PARTYMST")));
    rows += db.exec(QStringLiteral("UPDATE %1 SET CDSLUSERID = 'DPADM1' WHERE CDSLUSERID IS NULL").arg(t("PARA")));
    rows += db.exec(QStringLiteral("INSERT INTO %1 (SCRIPCD, SYMBOL, STNCODE) SELECT SH_CODE, SH_SYMBOL, 'B' FROM %2"
                                   " WHERE SH_SYMBOL IS NOT NULL AND SH_CODE NOT IN (SELECT SCRIPCD FROM %1 WHERE SCRIPCD IS NOT NULL)")
                        .arg(t("NODFILE"), t("SHAREMST")));
    return rows;
}

}  // namespace tamvex
