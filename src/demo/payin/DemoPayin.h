// What the pay-in screen reads in the demo firm: in the NSE settlement (NN) of the last trading
// day, a few clients sell shares that the unpaid-securities account "CUSPA" keeps for them
// (settlement obligations), so that they owe them with the settlement's other sellers; two more receipts into that account on the last two trading
// days, one scroll from the firm's NSDL account and one from its CDSL account; the firm's
// unpaid-securities accounts per station, its beneficiary accounts in order of preference
// (BENPREF), the pay-in batch counter, the clients' demat-charge flag and the pay-in of clients
// with a power of attorney; and the settlement's
// work rows as the pay-in of the first receipt date leaves them, allocated and not posted.
#pragma once

#include <QDate>
#include <QString>
#include <vector>

namespace tamvex {

class Db;

// Rows written. Clients, scrips, settlements, rates and the unpaid purchases must be there.
qint64 addPayinDemoRows(Db& db, const QString& owner, const std::vector<QDate>& days);

}  // namespace tamvex
