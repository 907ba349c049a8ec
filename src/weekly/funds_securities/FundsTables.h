// The tables of the weekly funds-and-securities balance: the securities of each client and
// scrip per as-on date, the day's counter of numbered NSE files, and the main-client code
// that the screen adds to the securities ledgers.
#pragma once

#include "core/schema/OwnTable.h"
#include "core/schema/shared_tables/SecuritiesTables.h"

namespace tamvex::fundsec {

// SECURITY_FUND: per as-on date (WDATE), client (CODE) and scrip, the quantity held
// (PLEDGEABLE "N") or pledged or deposited ("Y"), its rate, value and haircut value.
extern const OwnTable kSecurityFund;
// EN_RECORD: per day (WDATE) and exchange, the last number given to an upload file.
extern const OwnTable kEnRecord;
// MAINCODE of DEMATLGR and SECURITYDEPOSIT: the client whose margin or collateral account
// booked the row.
inline const OwnColumns& kDematMainCode = kDematLgrMainCode;
inline const OwnColumns& kDepositMainCode = kSecurityDepositMainCode;

// What the balance screen makes sure of when it opens: the PARA option columns, MAINCODE
// of both securities ledgers, EN_RECORD and SECURITY_FUND, and the registrations UCC_CODE
// that its "UCC Code Only" reads. Changes nothing on a schema
// that has them all.
void ensureFundsSecuritiesSchema(Session& session);

}  // namespace tamvex::fundsec
