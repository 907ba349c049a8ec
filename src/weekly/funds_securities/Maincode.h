// "Update Maincode": securities-ledger rows booked under a client's margin account code
// (MGNCODE) or collateral account code (COLLCODE) get that client's code in MAINCODE.
#pragma once

#include <QStringList>

namespace tamvex {
class Session;
}

namespace tamvex::fundsec {

struct MaincodeResult {
    qint64 rowsMapped = 0;
    // Codes that are the margin (or collateral) account of more than one client, as
    // "<code> (margin)" / "<code> (collateral)": their rows are left unmapped.
    QStringList ambiguous;
};

// In one transaction, only on rows whose MAINCODE is empty: DEMATLGR, then SECURITYDEPOSIT
// by MGNCODE; then both by COLLCODE (so a code that is one client's margin account and
// another's collateral account goes to the first). Rows already mapped never change. Only
// the rows of accounts that are margin or collateral codes are visited (by the ledgers'
// client index). DbError on failure, with nothing changed.
MaincodeResult updateMaincode(Session& session);

}  // namespace tamvex::fundsec
