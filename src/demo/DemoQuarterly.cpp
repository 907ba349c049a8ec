#include "demo/DemoQuarterly.h"

#include "platform/db/Db.h"
#include "platform/db/Names.h"

namespace tamvex {

qint64 addQuarterlyDemoRows(Db& db, const QString& owner)
{
    // The statement of accounts of each settlement, sent on the day of the settlement.
    return db.exec(QStringLiteral("INSERT INTO %1 (CODE, DOC_DATE, DOC_TYPE, SENDDATE)"
                                  " SELECT C.CODE, C.TRADE_DATE, 'SETL_LTR', C.TRADE_DATE FROM %2 C"
                                  " WHERE EXISTS (SELECT 1 FROM %3 P WHERE P.PAR_CODE = C.CODE)"
                                  " AND NOT EXISTS (SELECT 1 FROM %1 L WHERE L.CODE = C.CODE AND L.DOC_DATE = C.TRADE_DATE"
                                  " AND L.DOC_TYPE = 'SETL_LTR')")
                       .arg(qualified(owner, QStringLiteral("DIGITAL_LOGFILE")), qualified(owner, QStringLiteral("CM_SETTLED_CLIENTS")),
                            qualified(owner, QStringLiteral("PARTYMST"))));
}

}  // namespace tamvex
