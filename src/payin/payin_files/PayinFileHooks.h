// The pay-in screen's file buttons: "Export(F12)", "Early Payin(NSDL)", "BSE Early Payin",
// "Csv Export", "Easiest(CDSL)", the picker beside "Export File Path" and the tick "new format
// export", added to the screen's hooks.
#pragma once

namespace tamvex::payin {
struct PayinEditHooks;
}

namespace tamvex::payin_files {

void addPayinFileHooks(payin::PayinEditHooks& hooks);

}  // namespace tamvex::payin_files
