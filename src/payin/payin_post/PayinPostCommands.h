// The pay-in screen's steps of allocation, posting, deletion, grid editing and reports, set
// into the screen's hooks: "Auto Allocate", "Save(F9)", "Update Demat Ledger", "Update" behind
// the access code of "Pwd", the menu's "&Delete" and "Ben Holding", the grid's leave-cell
// rule, and the buttons "View(F11)" and "Dos Print(F12)".
#pragma once

namespace tamvex::payin {

struct PayinEditHooks;

void hookPayinPostSteps(PayinEditHooks& hooks);

}  // namespace tamvex::payin
