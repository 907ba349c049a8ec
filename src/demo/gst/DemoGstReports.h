// The demo rows of the GST reports: charge prefixes with their descriptions, the firm's and
// branches' GSTINs, numbered non-trade charge postings of every invoice type (client row and
// its contra row booked for the client), HSN sale and purchase vouchers, and "OTH" credits in
// the currency back office's ledger, on the demo's last trading day.
#pragma once

#include <QDate>
#include <QString>
#include <vector>

namespace tamvex {
class Db;

// Returns the rows written.
qint64 addGstReportsDemoRows(Db& db, const QString& owner, const std::vector<QDate>& days);

}  // namespace tamvex
