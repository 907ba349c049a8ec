// Tells the user of repeated open transfers found by checkDuplicateTransfers: the warning,
// then the list itself ("Duplicate.txt" with its lines) in a list window of the program.
#pragma once

#include "movement/batch_creation/InstructionExport.h"

namespace tamvex {
class Session;
}

namespace tamvex::movement {

// True when there were repeats (and they were shown).
bool tellDuplicates(Session& session, const DuplicateCheck& dup);

}  // namespace tamvex::movement
