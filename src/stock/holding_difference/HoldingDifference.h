// Holding difference: per client code and scrip, as on a date, the holding the securities
// ledger shows in the firm's beneficiary accounts (BHOLD, TRXTYPE 'B' rows by CLIENTTO)
// against the client ledger (CHOLD, 'C' rows by CLIENTCD), with the rows carrying a scroll
// number of settlements paid out after the date taken back out of both (PHOLD), and
// DIFF = BHOLD + PHOLD - CHOLD. Read from SYSADM's tables, whatever the session's owner.
#pragma once

#include <QString>

#include "platform/db/Db.h"

namespace tamvex {

class Session;

namespace stock {

struct HoldingDifferenceOptions {
    QString dateText;       // "dd-mm-yyyy"; empty or other text: a Refusal
    bool diffOnly = false;  // "Diff Code Only": the pairs whose DIFF is not 0
    bool operator==(const HoldingDifferenceOptions&) const = default;
};

// CODE, SCRIPCD, BHOLD, CHOLD, PHOLD, DIFF, by code and scrip.
Result holdingDifference(Session& session, const HoldingDifferenceOptions& options);

// The SQL of the same (its one bind :D, the date), for the benchmark.
QString holdingDifferenceSql(Session& session, bool diffOnly);

}  // namespace stock
}  // namespace tamvex
