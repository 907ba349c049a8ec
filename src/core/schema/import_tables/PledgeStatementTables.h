// The clearing corporations' pledge statements as imported per statement date: the
// derivatives segment's (SEC_PLEDGE) and the cash market's (CSEC_PLEDGE), one line per client
// (CPUCC) and ISIN. Read by the Report New snapshot; made empty when missing.
#pragma once

#include "core/schema/OwnTable.h"

namespace tamvex {

extern const OwnTable kSecPledge;
extern const OwnTable kCSecPledge;

}  // namespace tamvex
