// The clearing member's files of the screen "Financial and Bank Book Export", shown for the
// firms that clear for trading members and custodial participants:
//
//   showdata_ZARVO          the cash collateral file (20 columns)
//   showdata_COM_ZARVO      the NCDEX (30 columns) and MCX (26 columns) collateral files
//   showdata_SEC_ZARVO      the securities holding file "STOCK" (13 columns)
//   showdata_SECVALUE_ZARVO the securities value file "STK-VAL" (16 columns)
//
// Each stages every calendar day of the period first. The clearing-member id of a file is
// the run's own: the session's gCmId and gMemberId stay as they were.
#pragma once

#include <optional>

#include "weekly/fin_bank/FinBankDispatch.h"
#include "weekly/fin_bank/LedgerFile.h"

namespace tamvex::clearing {

using finbank::FinBankParameters;
using finbank::FinBankRequest;
using finbank::LedgerFile;

// The file of the build (one of the clearing-member builds). nullopt after a "Validate"
// message when a date box is empty (the securities files then show their captions alone).
// DbError on failure.
std::optional<LedgerFile> showClearingMemberFile(Session& session, finbank::Build build, const FinBankRequest& request,
                                                 const FinBankParameters& parameters);

std::optional<LedgerFile> showCashCollateral(Session& session, const FinBankRequest& request, const FinBankParameters& parameters);
std::optional<LedgerFile> showCommodityCollateral(Session& session, const FinBankRequest& request,
                                                  const FinBankParameters& parameters);
LedgerFile showSecurities(Session& session, const FinBankRequest& request, const FinBankParameters& parameters, bool valued);

QStringList cashCollateralCaptions(bool nse);
QStringList commodityCaptions(bool mcx);
QStringList securitiesCaptions(bool nse, bool valued);

}  // namespace tamvex::clearing
