// What the FIFO (MTF) screen reads in the demo firm: funded trades of three clients in the
// year (purchases sold later, purchases still held, a sale beyond the stock, same-day jobbing
// pairs), funded positions carried in from more than a year before, and the clients' bill
// charges of those days.
#pragma once

#include <QDate>
#include <QString>
#include <vector>

namespace tamvex {

class Db;

// `days`: the firm's trading days of the year. Rows written.
qint64 addFifoDemoRows(Db& db, const QString& owner, const std::vector<QDate>& days);

}  // namespace tamvex
