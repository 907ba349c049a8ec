// The PostgreSQL backend over libpq. Parameters travel typed through PQexecParams
// (":NAME" and "?" markers rewritten to $n), results stream in single-row mode, bulk
// loads use COPY. Each connection sets DateStyle ISO, UTF8, no JIT and a search_path that puts
// the Oracle-compatible functions of schema TAMVEX_SQL ahead of pg_catalog.
#pragma once

#include <memory>

#include "platform/db/Db.h"

namespace tamvex {

std::unique_ptr<Db> openPostgres(const ConnectInfo& info);

}  // namespace tamvex
