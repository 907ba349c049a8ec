// The client securities deposited as collateral with the clearing corporation (SEC_CC) and
// with the clearing member (SEC_CM), valued for one as-on date.
#pragma once

#include <QDate>

namespace tamvex {

class Session;
struct TrialOptions;

// Replaces the as-on date's rows of SEC_CC and SEC_CM: per account key (the deposit's
// CLIENTCD, or its REFNO when SEC_REFNO is "Y", then only for deposits of the PRO codes)
// listed in SECCODE_CC / SECCODE_CM and known to the master, and per scrip of the scrip
// master, the net quantity deposited up to the date, valued at the scrip's rate on
// `rateDate` (RATEFILE, else CLGRATE, else 0) times its VAR percentage (SEC_CC: RATE_VAR,
// or RATE_VAR_NOELM when SECURITY_VARELM is not "Y"; SEC_CM: RATE_VAR) / 100. Both tables
// in one transaction; DbError on failure (a key longer than the CODE column included) with
// the date's earlier rows in place.
void refreshSecurities(Session& session, const TrialOptions& options, const QDate& rateDate);

}  // namespace tamvex
