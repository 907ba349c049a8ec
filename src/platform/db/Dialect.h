// What differs between the engines in SQL text that the program writes itself.
#pragma once

#include "platform/db/Db.h"

namespace tamvex::dialect {

// Maps Oracle column types in a CREATE TABLE / ALTER TABLE text to the engine's:
// VARCHAR2(n) -> VARCHAR(n), NUMBER(p,s) -> NUMERIC(p,s), NUMBER -> NUMERIC, DATE stays DATE.
// Text inside quotes is left alone.
QString ddl(Engine engine, const QString& oracleDdl);

}  // namespace tamvex::dialect
