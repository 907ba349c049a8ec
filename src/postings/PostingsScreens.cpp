#include "postings/PostingsScreens.h"

#include "core/shell/MenuRegistry.h"

namespace tamvex {

void registerPostingsScreens(MenuRegistry& registry)
{
    (void)registry;
}

}  // namespace tamvex
