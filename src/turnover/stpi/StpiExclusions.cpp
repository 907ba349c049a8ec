#include "turnover/stpi/StpiExclusions.h"

namespace tamvex::stpi {

const OwnTable kStpiExclusions{"STPI_EXCLUSION", "KIND VARCHAR2(1), CODE VARCHAR2(20)",
                               {{"STPI_EXCLUSION_IX1", "KIND, CODE"}}};

void ensureStpiExclusions(Session& session) { ensureTable(session, kStpiExclusions); }

}  // namespace tamvex::stpi
