#include "supervision/balances/DrcrCom.h"

#include "supervision/BalanceOptions.h"
#include "supervision/balances/BalanceSql.h"

namespace tamvex {

void DRCR_COM(Session& session, const BalanceOptions& options)
{
    balance::Context ctx(session, options);
    balance::buildComFigures(ctx);
    balance::replaceComMarginTables(ctx);
    ctx.dropLedgerFigures();
}

}  // namespace tamvex
