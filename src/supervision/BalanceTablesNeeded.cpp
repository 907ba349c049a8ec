#include "supervision/BalanceTablesNeeded.h"

#include "core/session/Session.h"
#include "platform/db/Catalog.h"
#include "platform/db/Db.h"

namespace tamvex {

void requireBalanceTables(Session& session, const QStringList& tables)
{
    Catalog catalog(session.db());
    for (const QString& t : tables)
        if (!catalog.tableExists(session.USER, t))
            throw DbError(QStringLiteral("%1 is missing: build the client balances of the date first (Vevevedd Supervision Report, \"Calc Data\").")
                              .arg(t));
}

}  // namespace tamvex
