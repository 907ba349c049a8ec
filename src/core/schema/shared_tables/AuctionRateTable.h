// The auction rates saved per client and scrip of a settlement, which the auction provision
// posts (AUC_RATE).
#pragma once

#include "core/schema/OwnTable.h"

namespace tamvex {

extern const OwnTable kAucRate;

}  // namespace tamvex
