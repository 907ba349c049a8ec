// The owner's table of the FIFO run.
#pragma once

#include "core/schema/OwnTable.h"

namespace tamvex::gains {

// LONGTERMTEMP_MTF: the rows of the last flagging run of any workstation, all clients, in
// the columns of the work table LONGTERMTEMP_M. Each run replaces them whole.
extern const OwnTable kLongTermTempMtf;

}  // namespace tamvex::gains
