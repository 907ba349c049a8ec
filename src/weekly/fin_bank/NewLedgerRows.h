// The client rows of the "16012021" and "14022022" ledger files: this connection's table
// VEVEVED_FIN, one row per client, date and MTF indicator summed from the balance tables,
// collateral, vouchers and bills of the period, and their copy kept per date in
// VEVEVED_FIN_CODE for the client statements.
#pragma once

#include "weekly/fin_bank/FinBankRequest.h"

namespace tamvex {
class Session;
}

namespace tamvex::finbank {

// Capital market: rebuilds VEVEVED_FIN from the sources of the layout (the "14022022" one
// adds the option MTM and the MTF and collateral accounts, with an MTF row of its own),
// keeping only clients that pass "UCC Code Only", the closed-account and the
// custodial-participant rules; Kavro's early pay-in from SYSADM.MARGIN_BAL is then added.
void buildCapitalRows(Session& session, const FinBankRequest& request, const FinBankParameters& parameters,
                      bool layout2022);

// Commodity: rebuilds VEVEVED_FIN for the clients with an MCX row, their MCX short code the
// unique client code; "UCC Code Only" is the one filter.
void buildCommodityRows(Session& session, const FinBankRequest& request, const FinBankParameters& parameters);

// Replaces the period's rows of VEVEVED_FIN_CODE, in one transaction, by the rows of
// VEVEVED_FIN that the file reports: a balance A or B that is not zero, or an active client.
void storeClientRows(Session& session, const FinBankRequest& request);

}  // namespace tamvex::finbank
