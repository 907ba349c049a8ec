// The peak margin readers' own check of a line longer than its layout: fields past the
// layout may hold text (some exchange files end in one), but not a number.
#pragma once

#include "core/import/ImportFields.h"

namespace tamvex::peak {

// Refuses a line longer than `count` fields whose fields after the layout's last hold a
// number: a number written "1,234.50" in an unquoted line moved them.
void refuseLongerLine(const kit::FieldLine& line, int count);

}  // namespace tamvex::peak
