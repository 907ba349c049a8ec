// The clearing-member balances of a whole period (EN_ZRV, EN_MRG_ZRV, EN_T_ZRV), worked out in memory: the figures up to the
// first day, each later day's sums added in turn, and every day's rows bulk written, so the
// statements do not grow with the days.
#include <QHash>
#include <algorithm>
#include <vector>

#include "daily_collateral/chain/CalcRun.h"
#include "daily_collateral/collectors/ClearingMember.h"
#include "daily_collateral/collectors/StagingRun.h"
#include "daily_collateral/collectors/StagingTables.h"
#include "platform/db/numbers/Rounding.h"

namespace tamvex::daily::staging {

namespace {

struct CmbSegmentFigure {
    QString seg;
    double bal = 0;
    double balNm = 0;
};
// Per "SRC\nPARTY_CD": the figures of each segment.
using CmbFigureSet = QHash<QString, std::vector<CmbSegmentFigure>>;

struct CmbDaySums {
    QDate day;
    QString account;
    CmbSegmentFigure sums;
};

struct CmbMapEntry {
    QVariant code;
    QVariant exch;
    QString account;  // "SRC\nACCT"; empty: no figure
    QString seg;
    bool anySeg = false;
    bool own = false;
    bool required = false;
    bool zrvOnly = false;
};

QString cmbAccount(const Row& row, int at) { return row.isNull(at) || row.isNull(at + 1) ? QString() : row.text(at) + QLatin1Char('\n') + row.text(at + 1); }

CmbSegmentFigure cmbSegmentFigure(const Row& row, int at) { return {row.text(at), row.num(at + 1), row.num(at + 2)}; }

void cmbAddSegment(std::vector<CmbSegmentFigure>& segments, const CmbSegmentFigure& sums)
{
    for (CmbSegmentFigure& f : segments)
        if (f.seg == sums.seg) {
            f.bal += sums.bal;
            f.balNm += sums.balNm;
            return;
        }
    segments.push_back(sums);
}

void cmbAddFigure(CmbFigureSet& figures, const QString& account, const CmbSegmentFigure& sums) { cmbAddSegment(figures[account], sums); }

// One table's rows for every day from the run's date to `last`: per party and segment the sum
// of the figures its map rows name (EN_ZRV: the party's own without its margin entries); a row
// stands when one of its map rows needs no figure or finds one.
void cmbWriteBalances(StagingRun& r, const OwnTable& target, bool withoutMargin, const std::vector<CmbMapEntry>& map, CmbFigureSet figures,
                      const std::vector<CmbDaySums>& later, const QDate& last)
{
    // Every account of the later days has its figures before the days are walked, so that each
    // map row and each day's sums look theirs up once (no insertion moves them afterwards).
    for (const CmbDaySums& d : later) (void)figures[d.account];
    std::vector<std::vector<CmbSegmentFigure>*> mapped(map.size(), nullptr), laterAt(later.size(), nullptr);
    for (size_t i = 0; i < map.size(); ++i)
        if (!map[i].account.isEmpty())
            if (const auto it = figures.find(map[i].account); it != figures.end()) mapped[i] = &it.value();
    for (size_t i = 0; i < later.size(); ++i) laterAt[i] = &figures.find(later[i].account).value();
    // Where the map rows of each party and segment end.
    std::vector<size_t> groupEnd(map.size());
    for (size_t i = 0, end = 0; i < map.size(); i = end) {
        for (end = i; end < map.size() && map[end].code == map[i].code && map[end].exch == map[i].exch;) ++end;
        groupEnd[i] = end;
    }

    auto insert = r.db.bulkInsert(r.t(target.name), {QStringLiteral("WDATE"), QStringLiteral("EXCH"), QStringLiteral("CODE"), QStringLiteral("VALUE")});
    BulkField row[4];
    row[0].kind = BulkField::Plain;
    row[1].kind = row[2].kind = BulkField::Value;
    row[3].kind = BulkField::Real;
    size_t next = 0;
    for (QDate day = r.date; day <= last; day = day.addDays(1)) {
        for (; next < later.size() && later[next].day <= day; ++next) cmbAddSegment(*laterAt[next], later[next].sums);
        const QByteArray dayText = day.toString(Qt::ISODate).toLatin1();
        row[0].data = dayText.constData();
        row[0].size = dayText.size();
        for (size_t i = 0, end = 0; i < map.size(); i = end) {
            double sum = 0;
            bool stands = false;
            end = groupEnd[i];
            for (size_t j = i; j < end; ++j) {
                const CmbMapEntry& m = map[j];
                if (m.zrvOnly && !withoutMargin) continue;
                bool found = false;
                if (const std::vector<CmbSegmentFigure>* segments = mapped[j])
                    for (const CmbSegmentFigure& f : *segments)
                        if (m.anySeg || f.seg == m.seg) {
                            found = true;
                            sum += withoutMargin && m.own ? f.balNm : f.bal;
                        }
                stands = stands || !m.required || found;
            }
            if (!stands) continue;
            row[1].value = &map[i].exch;
            row[2].value = &map[i].code;
            row[3].real = toPaisa(sum);
            insert->addFields(row, 4);
        }
    }
    insert->finish();
}

std::vector<CmbMapEntry> cmbReadMap(StagingRun& r, const QString& map)
{
    std::vector<CmbMapEntry> entries;
    for (Result q = r.db.query(map, r.binds); q.next();) {
        const Row& row = q.row();
        entries.push_back({row.value(0), row.value(1), cmbAccount(row, 2), row.text(4), row.isNull(4), row.num(5) == 1, row.num(6) == 1,
                           row.num(7) == 1});
    }
    return entries;
}

}  // namespace

void writePeriodBalances(StagingRun& r, const QString& map, const QString& tradingMemberMap, const QString& start, const QString& later)
{
    const std::vector<CmbMapEntry> entries = cmbReadMap(r, map);
    CmbFigureSet figures;
    for (Result q = r.db.query(start, r.binds); q.next();) cmbAddFigure(figures, cmbAccount(q.row(), 0), cmbSegmentFigure(q.row(), 2));
    std::vector<CmbDaySums> days;
    for (Result q = r.db.query(later, r.binds); q.next();) days.push_back({q.row().date(0), cmbAccount(q.row(), 1), cmbSegmentFigure(q.row(), 3)});
    std::stable_sort(days.begin(), days.end(), [](const CmbDaySums& a, const CmbDaySums& b) { return a.day < b.day; });
    cmbWriteBalances(r, kEnZrv, true, entries, figures, days, r.calc.toDate());
    cmbWriteBalances(r, kEnMrgZrv, false, entries, figures, days, r.calc.toDate());
    cmbWriteBalances(r, kEnTZrv, false, cmbReadMap(r, tradingMemberMap), std::move(figures), days, r.calc.toDate());
}

}  // namespace tamvex::daily::staging
