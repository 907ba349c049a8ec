// The custodial participants that a clearing member clears for: the imported master of an
// exchange per import date (EN_CPMASTER) and its copy per report date (EN_CP), one layout.
#pragma once

#include "core/schema/OwnTable.h"

namespace tamvex {

extern const OwnTable kEnCpMaster;
extern const OwnTable kEnCp;

// Both tables, as the Financial and Bank Book Export screen makes sure of them.
void ensureCpMasterTables(Session& session);

}  // namespace tamvex
