// The engine backends Db::open dispatches to.
#pragma once

#include <memory>

#include "platform/db/Db.h"

namespace tamvex {

std::unique_ptr<Db> openSqlite(const ConnectInfo& info);
std::unique_ptr<Db> openPostgres(const ConnectInfo& info);

}  // namespace tamvex
