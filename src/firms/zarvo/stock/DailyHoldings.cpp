#include "firms/zarvo/stock/DailyHoldings.h"

#include <algorithm>

#include "platform/db/Db.h"

namespace tamvex::zarvo::stock {

DayRates::DayRates(Db& db, const std::vector<std::pair<QDate, QDate>>& days, const QString& rateFile, const QString& clgRate,
                   const QString& scrips, const QString& rateSql, const QString& varSql)
{
    QDate low, high;
    for (const auto& [day, rateDate] : days)
        if (rateDate.isValid()) {
            if (!low.isValid() || rateDate < low) low = rateDate;
            if (!high.isValid() || rateDate > high) high = rateDate;
        }
    if (!low.isValid()) return;
    // Each rate table's rows from the first rate date to the last, through its date index.
    const QString sql = QStringLiteral(
        "SELECT Z.SCRIPCD, Z.RDATE, %1, %2 FROM (SELECT SC AS SCRIPCD, RD AS RDATE, MAX(CLOS) AS CLOS, MAX(R_VAR) AS R_VAR,"
        " MAX(R_VAR_NEW) AS R_VAR_NEW, MAX(R_NOELM) AS R_NOELM, MAX(CLG_RATE) AS CLG_RATE, MAX(C_VAR) AS C_VAR,"
        " MAX(C_NOELM) AS C_NOELM FROM ("
        "SELECT R.RATE_CODE AS SC, R.RDATE AS RD, R.CLOS AS CLOS, R.RATE_VAR AS R_VAR, R.RATE_VAR_NEW AS R_VAR_NEW,"
        " R.RATE_VAR_NOELM AS R_NOELM, NULL AS CLG_RATE, NULL AS C_VAR, NULL AS C_NOELM FROM %3 R"
        " WHERE R.RDATE >= :LO AND R.RDATE <= :HI AND R.RATE_CODE IN (SELECT SC FROM (%5) S1)"
        " UNION ALL SELECT C.CLG_SCRIPCD, C.CDATE, NULL, NULL, NULL, NULL, C.CLG_RATE, C.RATE_VAR, C.RATE_VAR_NOELM FROM %4 C"
        " WHERE C.CDATE >= :LO AND C.CDATE <= :HI AND C.CLG_SCRIPCD IN (SELECT SC FROM (%5) S2)) X GROUP BY SC, RD) Z")
        .arg(rateSql, varSql, rateFile, clgRate, scrips);
    QHash<QString, QHash<QDate, const DayRate*>> byDate;
    for (Result r = db.query(sql, {{"LO", low}, {"HI", high}}); r.next();) {
        const Row& row = r.row();
        const Decimal8 rate = decimalOf(row, 2), var = decimalOf(row, 3);
        rows_.push_back({rate, var, rate.toText().toLatin1(), var.toText().toLatin1()});
        byDate[row.text(0)].insert(row.date(1), &rows_.back());
    }
    for (auto it = byDate.cbegin(); it != byDate.cend(); ++it) {
        std::vector<const DayRate*>& perDay = byScrip_[it.key()];
        perDay.reserve(days.size());
        for (const auto& [day, rateDate] : days) perDay.push_back(rateDate.isValid() ? it.value().value(rateDate) : nullptr);
    }
}

const std::vector<const DayRate*>* DayRates::of(const QString& scrip) const
{
    const auto it = byScrip_.constFind(scrip);
    return it == byScrip_.cend() ? nullptr : &it.value();
}

namespace {

bool sameHolding(const Row& a, const Row& b, int keys)
{
    for (int i = 0; i < keys; ++i)
        if (a.isNull(i) != b.isNull(i) || a.text(i) != b.text(i)) return false;
    return true;
}

}  // namespace

DayFold::DayFold(const std::vector<Row>& rows, int keys, const QDate& first, int dayCount) : rows_(&rows), dayCount_(dayCount)
{
    moves_.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        if (holdings_.empty() || !sameHolding(rows[holdings_.back().head], r, keys)) {
            if (!holdings_.empty()) holdings_.back().end = i;
            holdings_.push_back({i, rows.size(), i, {}});
        }
        moves_.push_back({int(std::clamp<qint64>(first.daysTo(r.date(keys)), 0, dayCount)), decimalOf(r, keys + 1)});
    }
}

void DayFold::run(const std::function<void(int, int, const Decimal8&)>& day)
{
    for (Holding& x : holdings_) {
        x.at = x.head;
        x.sum = {};
    }
    for (int d = 0; d < dayCount_; ++d)
        for (size_t h = 0; h < holdings_.size(); ++h) {
            Holding& x = holdings_[h];
            for (; x.at < x.end && moves_[x.at].day <= d; ++x.at) x.sum += moves_[x.at].change;
            if (!x.sum.isZero()) day(int(h), d, x.sum);
        }
}

Decimal8 decimalOf(const Row& r, int column)
{
    return r.isNull(column) ? Decimal8() : Decimal8::fromDouble(r.num(column));
}

QString countingDay(const QString& ddate)
{
    return QStringLiteral("CASE WHEN %1 <= :FROMDT THEN :FROMDT ELSE %1 END").arg(ddate);
}

}  // namespace tamvex::zarvo::stock
