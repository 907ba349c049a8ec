#include "gains/FifoTables.h"

#include "core/schema/work_tables/WorkTables.h"

namespace tamvex::gains {

const OwnTable kLongTermTempMtf{"LONGTERMTEMP_MTF", kLongTermLayout, {}, "Flag Upd"};

}  // namespace tamvex::gains
