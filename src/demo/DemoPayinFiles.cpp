#include "demo/DemoPayinFiles.h"

#include "platform/db/Db.h"
#include "platform/db/Names.h"

namespace tamvex {

qint64 addPayinFilesDemoRows(Db& db, const QString& owner)
{
    const auto t = [&](const char* table) { return qualified(owner, QString::fromLatin1(table)); };
    qint64 rows = 0;
    struct Station {
        const char* code;
        const char* bpId;
        const char* pool;
        const char* second;
        const char* poolName;
    };
    for (const Station& s : {Station{"N", "IN555001", "1100001000012345", "1100001000099999", "NSCCL CDSL POOL"},
                             Station{"B", "IN555002", "1200002000054321", "1200002000088888", "ICCL CDSL POOL"}}) {
        rows += db.exec(QStringLiteral("UPDATE %1 SET CMBPID = COALESCE(CMBPID, :BP), CDSLPOOLID = COALESCE(CDSLPOOLID, :POOL),"
                                       " CDSLDPID2 = COALESCE(CDSLDPID2, :SECOND), CDSL_DPAC_NAME = COALESCE(CDSL_DPAC_NAME, :NAME)"
                                       " WHERE STN_CODE = :S")
                            .arg(t("STNMAST")),
                        {{QStringLiteral("BP"), QString::fromLatin1(s.bpId)},
                         {QStringLiteral("POOL"), QString::fromLatin1(s.pool)},
                         {QStringLiteral("SECOND"), QString::fromLatin1(s.second)},
                         {QStringLiteral("NAME"), QString::fromLatin1(s.poolName)},
                         {QStringLiteral("S"), QString::fromLatin1(s.code)}});
    }
    rows += db.exec(QStringLiteral("UPDATE %1 SET CDSLUSERID = 'DPADM1' WHERE CDSLUSERID IS NULL").arg(t("PARA")));
    rows += db.exec(QStringLiteral("INSERT INTO %1 (BATCHNO) SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM %1)").arg(t("BATCHNO")));
    rows += db.exec(QStringLiteral("INSERT INTO %1 (SCRIPCD, SYMBOL, STNCODE) SELECT SH_CODE, SH_SYMBOL, 'B' FROM %2"
                                   " WHERE SH_SYMBOL IS NOT NULL AND SH_CODE NOT IN (SELECT SCRIPCD FROM %1 WHERE SCRIPCD IS NOT NULL)")
                        .arg(t("NODFILE"), t("SHAREMST")));
    return rows;
}

}  // namespace tamvex
