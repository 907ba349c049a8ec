#include "demo/postings/DemoQuarterly.h"

#include "platform/db/Db.h"
#include "platform/db/Names.h"

namespace tamvex {

qint64 addQuarterlyDemoRows(Db& db, const QString& owner)
{
    // A settlement pays its client through the bank: the amount paid is the client's bank
    // payments of the settlement's day, none without one, so that every paid line of the
    // quarterly file finds the bank it was paid from.
    const QString ledger = qualified(owner, QStringLiteral("PARTYTRN"));
    const QString settled = qualified(owner, QStringLiteral("CM_SETTLED_CLIENTS"));
    // Summed once per client and day: a correlated sum per settled row went through the date
    // index, every client's rows of the day, while the tables have no statistics yet.
    qint64 n = db.exec(QStringLiteral("UPDATE %1 SET BPV = 0").arg(settled));
    db.exec(QStringLiteral("UPDATE %1 SET BPV = -NVL(B.AMT, 0) FROM (SELECT T.PARTY_CD, T.VALUE_DATE, ROUND(SUM(T.DEBIT), 2) AS AMT"
                           " FROM %2 T WHERE T.BILLNO LIKE 'BPV%' AND T.ETAX_CLIENT IS NOT NULL GROUP BY T.PARTY_CD, T.VALUE_DATE) B"
                           " WHERE CM_SETTLED_CLIENTS.CODE = B.PARTY_CD AND CM_SETTLED_CLIENTS.TRADE_DATE = B.VALUE_DATE")
                .arg(settled, ledger));
    // The statement of accounts of each settlement, sent on the day of the settlement.
    return n + db.exec(QStringLiteral("INSERT INTO %1 (CODE, DOC_DATE, DOC_TYPE, SENDDATE)"
                                  " SELECT C.CODE, C.TRADE_DATE, 'SETL_LTR', C.TRADE_DATE FROM %2 C"
                                  " WHERE EXISTS (SELECT 1 FROM %3 P WHERE P.PAR_CODE = C.CODE)"
                                  " AND NOT EXISTS (SELECT 1 FROM %1 L WHERE L.CODE = C.CODE AND L.DOC_DATE = C.TRADE_DATE"
                                  " AND L.DOC_TYPE = 'SETL_LTR')")
                       .arg(qualified(owner, QStringLiteral("DIGITAL_LOGFILE")), settled,
                            qualified(owner, QStringLiteral("PARTYMST"))));
}

}  // namespace tamvex
