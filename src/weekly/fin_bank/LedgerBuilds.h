// The builders of the screen "Financial and Bank Book Export": each fills a LedgerFile with
// the rows of one file for the boxes of the request. The caller has checked that the From
// date is given.
//
//   first layout (13 columns)   showdata_fin; showdata_PELKO for the firms Pelko and Corvel
//   "16012021" (23 columns)     showdata_NEW (capital market), showdata_NEW_COM (commodity)
//   "14022022" (26 columns)     showdata_2022 (capital market), showdata_COM_14022022
//   bank balances               SHOWDATA (six days), SHOWDATA_BANK (one date)
//
// "Include Branch" adds "CODE", "BRANCH" and "MARGIN" to the commodity files. A period
// without days gives the captions alone. DbError on failure.
#pragma once

#include <optional>

#include "weekly/fin_bank/FinBankRequest.h"
#include "weekly/fin_bank/LedgerFile.h"

namespace tamvex {
class Session;
}

namespace tamvex::finbank {

QStringList firstLayoutCaptions();
QStringList layout2021Captions(bool branch);
QStringList layout2022Captions(bool branch);

// Both first-layout builds; `pelko` takes showdata_PELKO's rules.
LedgerFile showFirstLayout(Session& session, const FinBankRequest& request, const FinBankParameters& parameters, bool pelko);

// The "16012021" and "14022022" builds of the database in use. nullopt when a table they
// read is missing or the commodity PARA has no MCX row (the user was told).
std::optional<LedgerFile> showNewLayout(Session& session, const FinBankRequest& request, const FinBankParameters& parameters,
                                        bool layout2022);

// The bank balances of the From date and the five days after it (`sixDays`), or of the
// From date alone; nullopt when TRIAL_LIST is missing (the user was told).
std::optional<LedgerFile> showBankBalances(Session& session, const FinBankRequest& request, bool sixDays);

}  // namespace tamvex::finbank
