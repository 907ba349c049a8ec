// The tables the margin postings read and the system does not fill.
#pragma once

#include "core/schema/OwnTable.h"

namespace tamvex::margin {

// OFSMARGIN: one bid of a client in an exchange's offer for sale (filled outside the system).
extern const OwnTable kOfsMargin;

}  // namespace tamvex::margin
