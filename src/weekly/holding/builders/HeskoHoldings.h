// The firm Hesko's holdings: each client's ledger holding spread over the demat accounts in
// which it lies (deposits by reference, pools, the CDSL beneficiary account, the rest in
// the client's own beneficiary account), with the firm's accounts as installation
// settings (Firms/Hesko...), and three tables the firm fills itself (TMP_JAN05, TMP_POOL,
// CDSL_BENE).
#pragma once

#include "weekly/holding/builders/HoldingSource.h"

namespace tamvex::holding {

// The deposit references the builder reads, in order.
inline const char* const kHeskoDepositRefs[] = {"RIDED", "BSEMARGIN", "CGCURR", "MARGIN", "NSE", "CGCM", "CBFOM", "CGBCURR", "CGMCURR"};

std::unique_ptr<HoldingSource> makeHeskoHoldings(Session& session, const HoldingRunOptions& o);

}  // namespace tamvex::holding
