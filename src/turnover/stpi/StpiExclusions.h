// The client codes the STPI summary leaves out, kept in the program's table STPI_EXCLUSION
// (KIND, CODE): kind "X" codes count in no currency, derivatives or custodial charges row,
// neither as clients' nor as own business; kind "H" codes are left out of the two equity
// client rows only. The firm fills the table; an empty table excludes nothing.
#pragma once

#include "core/schema/OwnTable.h"

namespace tamvex::stpi {

extern const OwnTable kStpiExclusions;
inline constexpr const char* kExcludedClient = "X";
inline constexpr const char* kExcludedEquityAccount = "H";

void ensureStpiExclusions(Session& session);

}  // namespace tamvex::stpi
