// The one-row holding parameters: the member's own demat accounts, its PAN and the options
// of the holding statements, saved from the Export Reports screen.
#pragma once

#include "core/schema/OwnTable.h"

namespace tamvex {

extern const OwnTable kHoldPara;

}  // namespace tamvex
