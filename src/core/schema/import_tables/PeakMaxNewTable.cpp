#include "core/schema/import_tables/PeakMaxNewTable.h"

namespace tamvex {

const OwnTable kPeakMaxNew{"PEAK_MAX_NEW",
                           "WDATE DATE, CODE VARCHAR2(20), PEAK NUMBER, FILENAME VARCHAR2(50), SEGMENT VARCHAR2(20),"
                           " TMCODE VARCHAR2(20), BACKOFF_CODE VARCHAR2(20), FILENO VARCHAR2(20), FILETYPE VARCHAR2(20)",
                           {{"PEAK_MAX_NEW_IX1", "WDATE, CODE"}},
                           "Max Peak Import"};

}  // namespace tamvex
