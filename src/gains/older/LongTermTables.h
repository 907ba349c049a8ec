// The older long-term trade table and its opening rows, one twelve-column layout, kept in the
// fixed schema SYSADM for every workstation.
#pragma once

#include "core/schema/OwnTable.h"

namespace tamvex {
class Db;
}

namespace tamvex::gains {

extern const OwnTable kLongTerm;    // LONGTERM: the trades of a client's period, paired in place
extern const OwnTable kLongTermOp;  // LONGTERM_OP: opening rows, filled outside the program

// The schema both tables live in.
QString longTermSchema();

// Creates either table when it is missing and adds the columns an older one lacks (DAYS).
void ensureLongTermTables(Db& db);

}  // namespace tamvex::gains
