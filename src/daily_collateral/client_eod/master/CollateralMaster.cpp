#include "daily_collateral/client_eod/master/CollateralMaster.h"

#include "core/session/Session.h"
#include "daily_collateral/client_eod/ClientEodTables.h"
#include "daily_collateral/masters/BrokerMasters.h"
#include "platform/db/Db.h"
#include "platform/ui/DisplayFormat.h"

namespace tamvex::daily {

void ensureCollateralMaster(Session& session)
{
    ensureTable(session, cashAllocateColl());
    ensureColumns(session, kMarginIncrement);
}

std::optional<double> marginIncrementPercent(Session& session)
{
    const QVariant v = session.db().scalar(
        QStringLiteral("SELECT MARGIN_INCR_PER FROM %1 WHERE MARGIN_INCR_PER IS NOT NULL LIMIT 1").arg(session.table(QStringLiteral("PARA"))));
    if (v.isNull()) return std::nullopt;
    return v.toDouble();
}

bool saveMarginIncrement(Session& session, const QString& text)
{
    if (text.isEmpty()) return false;
    Db& db = session.db();
    Transaction tx(db);
    db.exec(QStringLiteral("UPDATE %1 SET MARGIN_INCR_PER = :P").arg(session.table(QStringLiteral("PARA"))),
            {{QStringLiteral("P"), leadingNumber(text)}});
    tx.commit();
    return true;
}

}  // namespace tamvex::daily
