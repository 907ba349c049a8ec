// The T5 debit screen's work: the ten latest "NG" pay-in dates up to a date, the T5 debits of
// each (the shared T5 engine, per-date results in T5DEBIT_RANGE), and the ageing of the
// stored debits over those dates, one line per client.
#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <vector>

#include "platform/db/Db.h"

namespace tamvex {

class Session;

namespace t5range {

constexpr int kDates = 10;

// The distinct pay-in dates of the "NG" settlements from `date` less 50 days to `date`,
// newest first, at most ten.
std::vector<QDate> payinDates(Session& session, const QDate& date);

struct CalcOptions {
    std::vector<QDate> dates;  // the date list; invalid entries compute nothing
    QString client;            // one client code, or empty for all
    QString excluded;          // client codes left out, separated by commas
    bool clearBalance = false; // bank vouchers dated by REALDATE, head-office clients left out
    std::function<void(const QString&)> caption;  // status line of each step
};

// Makes sure of the two result tables.
void ensureT5RangeTables(Session& session);
// Computes and stores the T5 debits of every date of the list; the clients with a T5 debit,
// summed over the dates.
qint64 calculateT5Range(Session& session, const CalcOptions& options);

// The ageing query: CODE, TRADING_CODE, PAR_NAME, BRANCH, T1 to T10 (T1 of dates[0], the
// newest), each column the greatest of those before it, for the clients of the stored debits
// of the dates (only `client` when set) outside head office, "TM" branches and "M-" codes,
// whose status begins "E" or whose T1 is at least 500 in debit.
struct Query {
    QString sql;
    Binds binds;
};
Query ageingQuery(Session& session, const std::vector<QDate>& dates, const QString& client);

}  // namespace t5range
}  // namespace tamvex
