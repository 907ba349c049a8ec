#include "core/DemoHoldingParameters.h"

#include "core/tables/HoldingParameterTable.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"

namespace tamvex {

void createDemoHoldingParameters(Db& db, const QString& owner)
{
    ensureTable(db, owner, kHoldPara);
    const QString table = qualified(owner, QStringLiteral("HOLD_PARA"));
    if (db.first(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(table))) return;
    db.exec(QStringLiteral("INSERT INTO %1 (PRO_CODE, N_BENE, PRO, COLL, CM_COLL, N_NPOOL, N_CPOOL, B_NPOOL, B_CPOOL,"
                           " M_NPOOL, M_CPOOL, BEN_MINUS_PLG, HOLDINGMST, SECURITYDEPOSIT, IGN_NEGHOLD, MEM_PANNO, EPI)"
                           " VALUES ('BEN01,POOL01', '10000101', '10000102', '10000103', '10000104', '10000105',"
                           " '1208160000000105', '10000106', '1208160000000106', '10000107', '1208160000000107',"
                           " '0', '0', '0', '1', 'AAACM1234K', '10000108')")
                .arg(table));
}

}  // namespace tamvex
