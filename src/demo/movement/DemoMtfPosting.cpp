#include "demo/movement/DemoMtfPosting.h"

#include "platform/db/Db.h"
#include "platform/db/Names.h"

namespace tamvex {

qint64 addMtfPostingDemoData(Db& db, const QString& owner, const QDate& mtfDay)
{
    const QString pcr = qualified(owner, QStringLiteral("RMS_PCR"));
    const QString n = QStringLiteral("TO_NUMBER(SUBSTR(PARTY_CD, 2))");
    qint64 rows = 0;
    // One client in four short (MTF balance below 0, ledger to cover it), the others in surplus
    // with the day's MTF sale to move back.
    rows += db.exec(QStringLiteral("UPDATE %1 SET"
                                   " MTF_BAL = CASE WHEN MOD(%2, 4) = 3 THEN -(20000 + MOD(%2 * 7, 31) * 1000)"
                                   " ELSE 30000 + MOD(%2 * 11, 23) * 1500 END,"
                                   " MTF_NF_VAR = 0, MTF_BF_VAR = 0, MTF_NC_VAR = 0, MTF_BC_VAR = 0,"
                                   " MTF_NF_FULL = 0, MTF_BF_FULL = 0, MTF_NC_FULL = 0, MTF_BC_FULL = 0,"
                                   " LDG_BAL_CLOSING = 12000 + MOD(%2 * 13, 17) * 1000, LEDGER_TODAY = 15000 + MOD(%2 * 5, 19) * 1000,"
                                   " MGN_POSTED = 0, ADLM = 0, SHORT_SALE = 0, BG = 0, BGTP = 0, IFSD = 0, FDR = 0, FDRTP = 0,"
                                   " MGNBAL = 0, MTF_NSESALE_TODAY = -(4000 + MOD(%2, 9) * 1250.5)"
                                   " WHERE MTF_NSE_NET < 0")
                        .arg(pcr, n));
    rows += db.exec(QStringLiteral("INSERT INTO %1 (PARTY_CD, MGNDATE, CASH_COMP)"
                                   " SELECT PARTY_CD, :D, CASE WHEN MOD(%3, 7) = 0 THEN -500 ELSE 6000 + MOD(%3 * 3, 11) * 1000 END"
                                   " FROM %2 WHERE MTF_NSE_NET < 0")
                        .arg(qualified(owner, QStringLiteral("RMS_MTF")), pcr, n),
                    {{QStringLiteral("D"), mtfDay}});
    return rows;
}

}  // namespace tamvex
