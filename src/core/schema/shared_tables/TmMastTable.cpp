#include "core/schema/shared_tables/TmMastTable.h"

namespace tamvex {

const OwnTable kTmMast{"TM_MAST", "TMID VARCHAR2(20), CLIENTID VARCHAR2(20), EXCHANGE VARCHAR2(10)",
                       {{"TM_MAST_IX1", "CLIENTID, EXCHANGE"}}, "Financial and Bank Book Export"};

}  // namespace tamvex
