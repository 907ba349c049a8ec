#include "payin/payin_edit/PayinEditHooks.h"

namespace tamvex::payin {

PayinEditHooks& payinEditHooks()
{
    static PayinEditHooks hooks;
    return hooks;
}

}  // namespace tamvex::payin
