#include "postings/PostingsScreens.h"

#include "core/shell/MenuRegistry.h"
#include "postings/tds/TdsScreens.h"

namespace tamvex {

void registerPostingsScreens(MenuRegistry& registry)
{
    (void)registry;
    registry.add(QString::fromLatin1(kTdsEntryMenu), openTdsBankPay);
}

}  // namespace tamvex
