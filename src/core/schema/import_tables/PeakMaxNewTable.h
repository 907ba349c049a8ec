// The peak-margin snapshots of a day as the peak import fills them: one row per client code,
// snapshot file and segment. The daily margin run reads the worst snapshot per client.
#pragma once

#include "core/schema/OwnTable.h"

namespace tamvex {

extern const OwnTable kPeakMaxNew;

}  // namespace tamvex
