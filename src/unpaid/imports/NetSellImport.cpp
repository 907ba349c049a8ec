#include "unpaid/imports/NetSellImport.h"

#include "core/schema/OwnTable.h"

namespace tamvex::unpaid {

void ensureNetSellTable(Session& session)
{
    ensureTable(session, kDematAllo1);
}

}  // namespace tamvex::unpaid
