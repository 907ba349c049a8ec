#include "weekly/clearing_member/LedgerRoll.h"

#include <algorithm>
#include <cmath>

#include "platform/db/Db.h"
#include "platform/db/Dialect.h"
#include "platform/db/numbers/Decimal8.h"
#include "platform/db/numbers/Rounding.h"

namespace tamvex::clearing {

void DaySeries::add(int bucket, qint64 paise)
{
    first_ = std::min(first_, bucket);
    if (bucket == 0) {
        opening_ += paise;
        return;
    }
    if (moves_.size() < size_t(bucket)) moves_.resize(size_t(bucket), 0);
    moves_[size_t(bucket) - 1] += paise;
}

void DaySeries::finish()
{
    qint64 running = opening_;
    for (qint64& m : moves_) m = running += m;
}

qint64 DaySeries::at(int day) const
{
    if (moves_.empty()) return opening_;
    return size_t(day) < moves_.size() ? moves_[size_t(day)] : moves_.back();
}

DaySeries& SeriesBook::at(int party, const QString& segment)
{
    qsizetype id = -1;
    for (qsizetype i = 0; i < segments_.size(); ++i)
        if (segments_[i] == segment && nullSegment_[size_t(i)] == segment.isNull()) {
            id = i;
            break;
        }
    if (id < 0) {
        segments_ << segment;
        nullSegment_.push_back(segment.isNull());
        id = segments_.size() - 1;
    }
    return series_[qint64(party) * 1024 + id];
}

std::vector<SeriesBook::Entry> SeriesBook::finish()
{
    std::vector<std::pair<qint64, DaySeries*>> keys;
    keys.reserve(series_.size());
    for (auto& [key, s] : series_) keys.emplace_back(key, &s);
    std::sort(keys.begin(), keys.end(), [&](const auto& a, const auto& b) {
        if (a.first / 1024 != b.first / 1024) return a.first < b.first;
        return segments_[a.first % 1024] < segments_[b.first % 1024];
    });
    std::vector<Entry> out;
    out.reserve(keys.size());
    for (auto& [key, s] : keys) {
        s->finish();
        const qsizetype id = qsizetype(key % 1024);
        out.push_back({int(key / 1024), nullSegment_[size_t(id)] ? QString() : segments_[id], s});
    }
    return out;
}

void readLedgerSums(Db& db, const QString& ledger, const QString& keyColumn, const Period& period,
                    const std::function<void(const LedgerSum&)>& sink)
{
    // The ledger is read whole up to the last day: in its stored order on SQLite.
    Result r = db.query(QStringLiteral("SELECT PARTY_CD, %1, CASE WHEN SCRIPCD IN ('F&OMT', 'F&OMAR', 'CDSMAR') THEN 1 ELSE 0 END,"
                                       " CASE WHEN WDATE < :F THEN NULL ELSE WDATE END, SUM(NVL(CREDIT, 0) - NVL(DEBIT, 0))"
                                       " FROM %2%3 WHERE WDATE <= :T GROUP BY 1, 2, 3, 4")
                            .arg(keyColumn, ledger, dialect::fullScan(db.engine())),
                        {{QStringLiteral("F"), period.from}, {QStringLiteral("T"), period.to}});
    LedgerSum s;
    while (r.next()) {
        const Row& row = r.row();
        s.account = row.text(0);
        s.key = row.isNull(1) ? QString() : row.text(1);
        s.marginScrip = row.i64(2) != 0;
        s.bucket = row.isNull(3) ? 0 : int(period.from.daysTo(row.date(3))) + 1;
        s.paise = wholePaise(row.num(4));
        sink(s);
    }
}

double roundPaise(double amount)
{
    // Half a paisa away from zero on the amount's 15-digit decimal, as SQL ROUND does.
    return Decimal8::fromDouble(amount, 2).toDouble();
}

}  // namespace tamvex::clearing
