// Commodity-mode client balances: DRCRCODE_MARGIN and DRCRCODE_REAL_MARGIN for one as-on
// date, from the commodity back office that the session is connected to.
#pragma once

namespace tamvex {

class Session;
struct BalanceOptions;

// Per client and exchange registration (PARTYMST_FIXES): the client's own ledger of that
// exchange plus its cash-margin, daily-margin and fixed-deposit accounts there, margin
// entries included; by posting date into DRCRCODE_MARGIN (through this connection's
// DRCR_M_TEMP) and with the bank vouchers by their clearing date into DRCRCODE_REAL_MARGIN
// (through DRCR_TEMP). Writes BAL, CASHBAL, MCXBAL, NCDEXBAL, NMCEBAL and ICEXBAL. Each
// table's date is replaced in one transaction; DbError on failure.
void DRCR_COM(Session& session, const BalanceOptions& options);

}  // namespace tamvex
