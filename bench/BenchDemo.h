// The demo data a benchmark measures on.
#pragma once

#include "BenchSupport.h"
#include "core/DemoData.h"
#include "platform/db/Catalog.h"
#include "platform/db/Db.h"
#include "platform/db/PostgresSetup.h"

namespace tamvex::bench {

// Installs the program's SQL functions on a PostgreSQL data source and, when the client
// master is empty, fills it with demo data of that size. DbError on failure.
inline void ensureDemoData(const ConnectInfo& ci, int clients, qint64 ledgerRows)
{
    auto db = Db::open(ci);
    if (ci.engine == Engine::Postgres) installPostgresFunctions(*db);
    const bool filled = Catalog(*db).tableExists(QStringLiteral("SYSADM"), QStringLiteral("PARTYMST")) &&
                        db->scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.PARTYMST")).toLongLong() > 0;
    if (filled) return;
    DemoOptions o;
    o.clients = clients;
    o.ledgerRows = ledgerRows;
    out(QStringLiteral("Creating demo data: %1 clients, %2 ledger rows").arg(o.clients).arg(o.ledgerRows));
    const double s = seconds([&] { createDemoData(*db, o); });
    out(QStringLiteral("  done in %1 s").arg(s, 0, 'f', 1));
}

}  // namespace tamvex::bench
