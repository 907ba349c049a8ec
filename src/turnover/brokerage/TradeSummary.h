// The settlement's institutional rows of TRNMAST_SUMM, rebuilt from the trade book: one row
// per client, scrip, date and the other keys, purchases and sales apart.
#pragma once

#include <QString>

namespace tamvex {
class RowReplace;
class Session;
}

namespace tamvex::brokerage {

// Deletes the settlement's institutional summary rows (only the client's, when one is given)
// through `replace`, which holds the settlement's lock, and inserts them again from
// `tradeTable`. Returns the rows inserted.
qint64 rebuildTradeSummary(Session& session, RowReplace& replace, const QString& tradeTable, const QString& settNo,
                           const QString& client);

// The table and key a run locks for a settlement.
QString summaryTable(Session& session);

}  // namespace tamvex::brokerage
