// "Update CM Margin After Bill and EPI Posting" of the "Latest Margin" screen's "NMASS files"
// area: each client's cash-market margin recomputed from the back office's trades and
// securities ledger, into TOTAL_MARGIN of the date's "CM" rows of EN_NMASS (matched by CODE;
// a row whose client has no value gets an empty margin; no row is added).
//
// The margin is one fifth of the open cash-market value, for the working date (settlement
// types "NN" and "NG" counted net per settlement, client and scrip, "NW" and "NU" trade by
// trade) and for the previous bill date ("NN" and "NW" only):
//   - a net-type group with a quantity sum above 0: |sum of quantity x rate| / 5, rounded;
//   - the purchases of a by-trade group: their value / 5, rounded;
//   - a client's scrip still owed in the date's settlements (the securities ledger's "C"
//     rows: the obligations billing posted, without a scroll number, less the early pay-in
//     rows "E"), valued at each sale rate of that client and scrip (a net-type group with a
//     quantity sum below 0, or the by-trade sales; sum of quantity x rate / sum of quantity,
//     rounded): |quantity owed x rate| / 5, once per sale rate.
// Trades of the clearing account "CNSE" and of scrips missing from the scrip master never
// count. The per-client sums are gathered in this connection's CMMARGIN_TEMP.
#pragma once

#include <QDate>

namespace tamvex {
class Session;
}

namespace tamvex::peak {

// One transaction under the lock of the date's "CM" rows. A null `date` changes nothing; a
// null `previousBillDate` adds nothing for it. Returns the EN_NMASS rows written.
qint64 updateCmMargin(Session& session, const QDate& date, const QDate& previousBillDate);

}  // namespace tamvex::peak
