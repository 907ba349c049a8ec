#include "payin/PayinScreens.h"

#include "core/shell/MenuRegistry.h"
#include "payin/payin_edit/PayinEditExp.h"
#include "payin/payin_edit/PayinEditHooks.h"
#include "payin/payin_files/PayinFileHooks.h"
#include "payin/payin_post/PayinPostCommands.h"

namespace tamvex {

void registerPayinScreens(MenuRegistry& registry)
{
    registry.add(QString::fromLatin1(kPayinEditMenu), openPayinEditExp);
    // The pay-in screen's steps and buttons of the other folders (set afresh at each registration).
    payin::PayinEditHooks& hooks = payin::payinEditHooks();
    hooks = {};
    payin::hookPayinPostSteps(hooks);
    payin_files::addPayinFileHooks(hooks);
}

}  // namespace tamvex
