#include "demo/registers/DemoLedgerAndPcr.h"

#include "demo/DemoSession.h"
#include "margin/pcr/PcrRun.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"

namespace tamvex {

qint64 addRegisterBalances(Db& db, const QString& owner)
{
    return db.exec(QStringLiteral("INSERT INTO %1 (PARTY_CODE, BDATE, DEBIT, CREDIT)"
                                  " SELECT PARTY_CD, WDATE, ROUND(SUM(NVL(DEBIT, 0)), 2), ROUND(SUM(NVL(CREDIT, 0)), 2)"
                                  " FROM %2 WHERE PARTY_CD IS NOT NULL AND WDATE IS NOT NULL GROUP BY PARTY_CD, WDATE")
                       .arg(qualified(owner, QStringLiteral("BALANCEFILE")), qualified(owner, QStringLiteral("PARTYTRN"))));
}

int runDemoPcr(const ConnectInfo& info, const QString& owner, const QDate& today)
{
    DemoSession s(info, owner, false, today);
    margin::PcrOptions o;
    o.from = o.to = today;
    return margin::runPcr(*s, o);
}

}  // namespace tamvex
