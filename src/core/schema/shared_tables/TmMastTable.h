// TM_MAST: the trading-member map (member id at the clearing corporation, its party code,
// segment) that several screens rebuild from the back office's member lists before they read it.
#pragma once

#include "core/schema/OwnTable.h"

namespace tamvex {

extern const OwnTable kTmMast;

}  // namespace tamvex
