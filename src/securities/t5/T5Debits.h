// Each client's T5 debit on a date: the debit its money ledger showed on the date that later
// receipts and later net sales (each held scrip counted up to its value on the date) have not
// covered. Eight steps over this connection's work tables, each one set-based statement (two
// for the cap on later sales), in one transaction; the profile (T5Profile.h) says what the
// two computations of the program do differently.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "platform/db/Db.h"
#include "securities/t5/T5Profile.h"

namespace tamvex {

class Session;

namespace t5 {

struct Options {
    QDate date;        // the date D; an invalid date computes and removes nothing
    QString client;    // one client code, or empty for all
    QString excluded;  // client codes left out, split at each comma and taken as typed
    // The status line: the name of each step from the second on, as it starts.
    std::function<void(const QString&)> caption;
};

// The client filter of the steps: the one client when set, and none of the excluded codes
// (split at each comma, each piece as typed; an empty piece names nobody). Its values go into
// the binds given once (:CL, :EX0 ...); on() gives the condition on a column.
class ClientFilter {
public:
    ClientFilter(const QString& client, const QString& excluded, Binds& binds);
    QString on(const QString& column) const;

private:
    bool hasClient_ = false;
    QStringList excluded_;
};

// Runs the steps and writes the results where the profile says; returns the number of
// clients with a T5 debit (rows of T5DEBIT or of the date in T5DEBIT_RANGE).
qint64 computeT5Debits(Session& session, const Profile& profile, const Options& options);
// The same for each valid date of `dates` in turn (options.date is not read), the money
// ledger read once for all of them; each date is its own transaction. Returns the clients
// with a T5 debit, summed over the dates.
qint64 computeT5DebitsOnDates(Session& session, const Profile& profile, const std::vector<QDate>& dates,
                              const Options& options);

// The CDSL database's holding table of the day, as the profile names it ("HLD15012024" or
// "15012024HLD").
QString dayTableName(DayTableName kind, const QDate& date);

}  // namespace t5
}  // namespace tamvex
