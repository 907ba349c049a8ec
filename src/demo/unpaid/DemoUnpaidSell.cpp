#include "demo/unpaid/DemoUnpaidSell.h"

#include "platform/db/Db.h"
#include "platform/db/Names.h"

namespace tamvex {

qint64 addUnpaidSellDemoRows(Db& db, const QString& owner)
{
    const auto t = [&](const char* name) { return qualified(owner, QString::fromLatin1(name)); };
    const auto day = db.first(QStringLiteral("SELECT MAX(WDATE) FROM %1").arg(t("FOMARGIN")));
    if (!day || day->isNull(0)) return 0;
    const Binds d{{QStringLiteral("D"), day->date(0)}};
    if (db.first(QStringLiteral("SELECT 1 FROM %1 WHERE CDATE = :D LIMIT 1").arg(t("CLGRATE")), d) ||
        db.first(QStringLiteral("SELECT 1 FROM %1 WHERE RDATE = :D LIMIT 1").arg(t("RATEFILE")), d))
        return 0;
    return db.exec(QStringLiteral("INSERT INTO %1 (CLG_SCRIPCD, CDATE, CLG_RATE, RATE_VAR, RATE_VAR_NOELM, CLG_SETTNO)"
                                  " SELECT R.RATE_CODE, :D, MAX(R.CLOS), MAX(R.RATE_VAR), MAX(R.RATE_VAR_NOELM), MAX(R.RATE_SETTNO)"
                                  " FROM %2 R JOIN (SELECT RATE_CODE, MAX(RDATE) AS RDATE FROM %2 WHERE RDATE < :D AND CLOS IS NOT NULL"
                                  " AND RATE_CODE IN (SELECT SCRIPCD FROM %3 WHERE CLIENTCD = 'CUSPA' AND TRXTYPE = 'U')"
                                  " GROUP BY RATE_CODE) L ON L.RATE_CODE = R.RATE_CODE AND L.RDATE = R.RDATE GROUP BY R.RATE_CODE")
                       .arg(t("CLGRATE"), t("RATEFILE"), t("DEMATLGR")),
                   d);
}

}  // namespace tamvex
