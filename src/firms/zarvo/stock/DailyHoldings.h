// Pledged holdings valued day by day over a range: the days (each with its rate date), one
// rate row per scrip and rate date, and the ledger's movements folded to an opening position
// at the first day plus the later days' changes, so a range reads the ledger once and each
// day's position is a running sum.
#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

#include "platform/db/numbers/Decimal8.h"

namespace tamvex {
class Db;
class Row;
}

namespace tamvex::zarvo::stock {

// The rates of each scrip on each day of the range. The rate rows of a scrip and rate date
// are folded to one, alias Z, with the RATEFILE columns CLOS, R_VAR, R_VAR_NEW, R_NOELM and
// the CLGRATE columns CLG_RATE, C_VAR, C_NOELM (of several rows the highest); a day's RATE and
// VAR are the two expressions given over Z, read for the day's rate date. Only the scrips of
// the subquery `scrips`, whose one column is SC, are read.
struct DayRate {
    Decimal8 rate, var;
    QByteArray rateText, varText;
};
class DayRates {
public:
    // `days`: each day of the range with its rate date (invalid: none).
    DayRates(Db& db, const std::vector<std::pair<QDate, QDate>>& days, const QString& rateFile, const QString& clgRate,
             const QString& scrips, const QString& rateSql, const QString& varSql);
    // The scrip's rate row of each day by the day's index, null where it has none; null when
    // the scrip has none on any day.
    const std::vector<const DayRate*>* of(const QString& scrip) const;

private:
    std::deque<DayRate> rows_;
    QHash<QString, std::vector<const DayRate*>> byScrip_;
};

// Movement rows folded into each day's position. `rows` are sorted by their first `keys`
// columns (a holding), then by the counting day (column `keys`); column `keys + 1` is the
// change (a null changes nothing).
class DayFold {
public:
    DayFold(const std::vector<Row>& rows, int keys, const QDate& first, int dayCount);
    int holdings() const { return int(holdings_.size()); }
    const Row& holding(int n) const { return (*rows_)[holdings_[size_t(n)].head]; }  // its first row
    // Day by day, and within a day holding by holding in the rows' order (the order of a
    // (day, holding) index), calls day(the holding's number, the day's index, the running sum)
    // for every holding whose running sum on the day is not zero.
    void run(const std::function<void(int, int, const Decimal8&)>& day);

private:
    struct Move {
        int day;
        Decimal8 change;
    };
    struct Holding {
        size_t head, end, at;  // its rows [head, end); the next one to add
        Decimal8 sum;
    };
    const std::vector<Row>* rows_;
    int dayCount_;
    std::vector<Move> moves_;
    std::vector<Holding> holdings_;
};

// A number of a row as the exact decimal (a null is 0).
Decimal8 decimalOf(const Row& r, int column);

// The day a ledger row first counts in: the range's first day (:FROMDT) for rows dated on or
// before it, else its own date. `ddate` is the row's date column.
QString countingDay(const QString& ddate);

}  // namespace tamvex::zarvo::stock
