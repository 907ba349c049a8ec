#include "demo/gains/DemoMarket31Jan2018.h"

#include "platform/db/Db.h"
#include "platform/db/Names.h"

namespace tamvex {

qint64 addMarket31Jan2018DemoRows(Db& db, const QString& owner)
{
    const auto t = [&](const char* name) { return qualified(owner, QString::fromLatin1(name)); };
    // One rate per funded scrip: 90% of its lowest funded purchase rate.
    return db.exec(QStringLiteral("INSERT INTO %1 (TRN_SCRIP, MRATE)"
                                  " SELECT T.TRN_SCRIP, ROUND(MIN(T.TRN_MKTRATE) * 0.9, 2) FROM %2 T"
                                  " WHERE T.FUND_FLAG = 'Y' AND T.TRN_QTY > 0"
                                  " AND NOT EXISTS (SELECT 1 FROM %1 M WHERE M.TRN_SCRIP = T.TRN_SCRIP)"
                                  " GROUP BY T.TRN_SCRIP")
                       .arg(t("MARKET_31JAN2018"), t("TRNMAST_SUMM")));
}

}  // namespace tamvex
