// Stock reconciliation over STOCKTRN: per scrip as on a date (received, delivered, their
// net and the stock balance), per stock date and settlement (the balance of all accounts
// beside the broker's own account and the station's clearing bank), and one scrip's
// balances per stock date and settlement over all dates.
#pragma once

#include <QString>

#include "platform/db/Db.h"

namespace tamvex {

class Session;

namespace stock {

// SCRIPCD, SH_NAME, RECV, DELV, QTY, STOCKBAL over the entries dated on or before the
// date ("dd-mm-yyyy"; a Refusal "Invalid Date" for other text); scrips whose stock balance
// is 0 are left out when ignoreZero.
Result scripWiseStock(Session& session, const QString& dateText, bool ignoreZero);

// SDATE, SETTNO, STOCK, BROK, BANK over every entry whose settlement begins with a
// station code; groups whose STOCK is 0 left out when ignoreZero.
Result settlementWiseStock(Session& session, bool ignoreZero);

// SCRIPCD, SH_NAME, SDATE, SETTNO, RECV, DELV, QTY, STOCKBAL of one scrip, all dates.
Result scripStockDetail(Session& session, const QString& scrip, bool ignoreZero);

}  // namespace stock
}  // namespace tamvex
