#include "core/DemoHoldingAccountTypes.h"

#include "platform/db/Db.h"
#include "platform/db/Names.h"

namespace tamvex {

void createDemoHoldingAccountTypes(Db& db, const QString& owner)
{
    db.exec(QStringLiteral("UPDATE %1 SET TYPE = CASE CLIENTCD WHEN 'BEN01' THEN 'CLNTBENE' WHEN 'POOL01' THEN 'POOL'"
                           " WHEN 'PLG-NSE' THEN 'PLEDGE' ELSE 'MTF' END"
                           " WHERE CLIENTCD IN ('BEN01', 'POOL01', 'PLG-NSE', 'MTF-NSE') AND TYPE IS NULL")
                .arg(qualified(owner, QStringLiteral("SUBCLIENT"))));
}

}  // namespace tamvex
