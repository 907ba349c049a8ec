// The option columns that the program adds to the back office's parameters row PARA, with
// their types and defaults (a reader takes a Null as the default). The supervision
// parameters screen edits them all; other screens read the ones they need.
#pragma once

#include "core/schema/OwnTable.h"

namespace tamvex {

extern const OwnColumns kParaOptions;

// Adds the missing option columns to the owner's PARA.
void ensureParaOptions(Session& session);

}  // namespace tamvex
