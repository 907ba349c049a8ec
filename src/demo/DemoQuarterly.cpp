#include "demo/DemoQuarterly.h"

#include "platform/db/Db.h"
#include "platform/db/Names.h"

namespace tamvex {

qint64 addQuarterlyDemoRows(Db& db, const QString& owner)
{
    // A settlement pays its client through the bank: the amount paid is the client's bank
    // payments of the settlement's day, none without one, so that every paid line of the
    // quarterly file finds the bank it was paid from.
    const QString ledger = qualified(owner, QStringLiteral("PARTYTRN"));
    qint64 n = db.exec(QStringLiteral("UPDATE %1 AS C SET BPV = -NVL((SELECT ROUND(SUM(T.DEBIT), 2) FROM %2 T WHERE T.PARTY_CD = C.CODE"
                                      " AND T.BILLNO LIKE 'BPV%' AND T.VALUE_DATE = C.TRADE_DATE AND T.ETAX_CLIENT IS NOT NULL), 0)")
                           .arg(qualified(owner, QStringLiteral("CM_SETTLED_CLIENTS")), ledger));
    // The statement of accounts of each settlement, sent on the day of the settlement.
    return n + db.exec(QStringLiteral("INSERT INTO %1 (CODE, DOC_DATE, DOC_TYPE, SENDDATE)"
                                  " SELECT C.CODE, C.TRADE_DATE, 'SETL_LTR', C.TRADE_DATE FROM %2 C"
                                  " WHERE EXISTS (SELECT 1 FROM %3 P WHERE P.PAR_CODE = C.CODE)"
                                  " AND NOT EXISTS (SELECT 1 FROM %1 L WHERE L.CODE = C.CODE AND L.DOC_DATE = C.TRADE_DATE"
                                  " AND L.DOC_TYPE = 'SETL_LTR')")
                       .arg(qualified(owner, QStringLiteral("DIGITAL_LOGFILE")), qualified(owner, QStringLiteral("CM_SETTLED_CLIENTS")),
                            qualified(owner, QStringLiteral("PARTYMST"))));
}

}  // namespace tamvex
