// What the FIFO (MTF) screen reads in the demo firm: funded trades of three clients on the
// last trading days (purchases sold later, purchases still held, a sale beyond the stock,
// same-day jobbing pairs), funded positions carried in from more than a year before, and the
// charges of the clients' bills of the year.
#pragma once

#include <QDate>
#include <QString>
#include <vector>

namespace tamvex {

class Db;

// `days`: the firm's trading days of the year. Rows written.
qint64 addFifoDemoRows(Db& db, const QString& owner, const std::vector<QDate>& days);

}  // namespace tamvex
