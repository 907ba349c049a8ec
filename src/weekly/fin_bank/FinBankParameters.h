// The settings that the screen "Financial and Bank Book Export" loads when it opens.
#pragma once

#include "weekly/fin_bank/FinBankRequest.h"

namespace tamvex {
class Session;
}

namespace tamvex::finbank {

// In this order: the separate databases (capital market), the first PARA row (a Null
// column gives its default; without a row the session's values stay), then the member PAN
// from the first HOLD_PARA row of gComDbUser (capital market with INCL_COM "Y") or of the
// owner. Puts gClientPostingDate, gEnhVoucher, gInclCom, gInclClosed, gIgnCustCode and
// gMgnFin into the session. Without a HOLD_PARA row the PAN of `previous` stays. DbError on
// failure.
FinBankParameters loadFinBankParameters(Session& session, const FinBankParameters& previous = {});

}  // namespace tamvex::finbank
