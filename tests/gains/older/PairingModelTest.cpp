// The in-memory pairings against a model that works row by row, as the operations are
// described: every selection and every sale list read afresh from the rows at each step.
// Random rows of a few clients, scrips and days must come out the same.
#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <random>

#include "gains/older/ClientFifo.h"
#include "gains/older/JobbingPairing.h"

namespace tamvex::test {
namespace {

using gains::LongTermRow;
using gains::SaleDate;

constexpr int kPasses = 5;

// The rows and their places in the order (a rest takes the place of the row it was split from).
struct Table {
    std::vector<LongTermRow> rows;
    std::vector<int> place;

    explicit Table(std::vector<LongTermRow> r) : rows(std::move(r))
    {
        for (std::size_t i = 0; i < rows.size(); ++i) place.push_back(int(i));
    }
    int copy(int i)
    {
        const LongTermRow c = rows[i];
        rows.push_back(c);
        place.push_back(place[i]);
        return int(rows.size() - 1);
    }
    template <typename Pred>
    std::vector<int> select(Pred pred) const
    {
        std::vector<int> out;
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (pred(rows[i])) out.push_back(int(i));
        std::stable_sort(out.begin(), out.end(), [&](int a, int b) { return place[a] < place[b]; });
        return out;
    }
};

void modelJobbing(Table& t)
{
    const auto purchase = [](const LongTermRow& r) { return r.qty > 0 && r.brokType.isEmpty(); };
    std::vector<int> sel = t.select(purchase);
    int passes = 0;
    bool split = false;
    std::size_t pos = 0;
    while (pos < sel.size()) {
        const int p = sel[pos];
        const LongTermRow P = t.rows[p];
        const std::vector<int> sales = t.select([&](const LongTermRow& r) {
            return r.qty < 0 && r.brokType.isEmpty() && r.date.isValid() && r.date == P.date &&
                   r.client == gains::pairingCode(P.client) && r.scrip == gains::pairingCode(P.scrip);
        });
        if (!sales.empty()) {
            const int s = sales.front();
            const qint64 q = P.qty, sq = -t.rows[s].qty;
            const auto rate = t.rows[s].rate;
            if (sq < q) {
                t.rows[p].qty = q - sq;
                t.copy(p);
                t.rows[p].qty = sq;
                t.rows[p].balQty = sq;
                split = true;
            } else if (sq > q) {
                t.rows[s].qty += q;
                t.copy(s);
                t.rows[p].balQty = q;
                t.rows[s].qty = -q;
            } else {
                t.rows[p].balQty = sq;
            }
            t.rows[p].brokType = t.rows[s].brokType = QStringLiteral("NN");
            t.rows[p].badlaRate = rate;
            t.rows[p].sdate = t.rows[s].sdate = P.date;
        }
        if (t.rows[p].brokType.isEmpty()) t.rows[p].brokType = QStringLiteral("DL");
        ++pos;
        if (split && pos < sel.size()) {
            split = false;
            sel = t.select(purchase);
            pos = 0;
        }
        if (pos >= sel.size() && passes < kPasses) {
            sel = t.select(purchase);
            pos = 0;
            ++passes;
        }
    }
}

void modelFifo(Table& t, SaleDate saleDate)
{
    const bool after = saleDate == SaleDate::OnOrAfter;
    const auto later = [](const LongTermRow& r) { return r.qty > 0 && r.transFlag.isEmpty(); };
    const auto firstSel = [&](const LongTermRow& r) { return r.qty > 0 && (after || r.transFlag.isEmpty()); };
    bool first = true;
    std::vector<int> sel = t.select(firstSel);
    if (sel.empty()) return;
    int passes = 0;
    bool split = false;
    std::size_t pos = 0;
    while (pos < sel.size()) {
        const int p = sel[pos];
        if (t.rows[p].transFlag == QLatin1String("M")) {
            ++pos;
        } else {
            const LongTermRow P = t.rows[p];
            std::vector<int> sales = t.select([&](const LongTermRow& r) {
                return r.qty < 0 && r.transFlag.isEmpty() && r.client == gains::pairingCode(P.client) &&
                       r.scrip == gains::pairingCode(P.scrip);
            });
            std::stable_sort(sales.begin(), sales.end(), [&](int a, int b) {
                const QDate &x = t.rows[a].date, &y = t.rows[b].date;
                if (x.isValid() != y.isValid()) return x.isValid();
                return x < y;
            });
            for (const int s : sales) {
                const QDate e = t.rows[s].date;
                if (!e.isValid() || !P.date.isValid() || (after ? e < P.date : e > P.date)) continue;
                const qint64 q = P.qty, sq = -t.rows[s].qty;
                const auto rate = t.rows[s].rate;
                if (sq < q) {
                    t.rows[p].qty = q - sq;
                    t.copy(p);
                    t.rows[p].qty = sq;
                    t.rows[p].balQty = sq;
                    split = true;
                } else if (sq > q) {
                    t.rows[s].qty += q;
                    t.copy(s);
                    t.rows[p].qty = q;
                    t.rows[p].balQty = q;
                    t.rows[s].qty = -q;
                } else {
                    t.rows[p].balQty = sq;
                }
                t.rows[p].transFlag = t.rows[s].transFlag = QStringLiteral("M");
                t.rows[p].badlaRate = rate;
                t.rows[p].sdate = e;
                t.rows[s].sdate = P.date;
                t.rows[p].days = P.date.daysTo(e);
                break;
            }
            if (t.rows[p].transFlag.isEmpty()) t.rows[p].transFlag = QStringLiteral("D");
            const bool last = pos + 1 == sel.size();
            ++pos;
            if (last && !sales.empty()) {
                // The restart of the first selection of on-or-after without a split is counted.
                if (first && after && !split) {
                    if (passes < kPasses) {
                        ++passes;
                        sel = t.select(firstSel);
                        pos = 0;
                    }
                } else {
                    sel = first ? t.select(firstSel) : t.select(later);
                    pos = 0;
                }
            }
            if (split && pos < sel.size()) {
                split = false;
                first = false;
                sel = t.select(later);
                pos = 0;
            }
        }
        if (pos >= sel.size() && passes < kPasses) {
            first = false;
            sel = t.select(later);
            pos = 0;
            ++passes;
        }
    }
    for (LongTermRow& r : t.rows)
        if (r.transFlag == QLatin1String("D")) r.transFlag.clear();
}

QStringList describe(const std::vector<LongTermRow>& rows)
{
    QStringList out;
    for (const LongTermRow& r : rows)
        out << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
                   .arg(r.client, r.scrip, r.date.toString(Qt::ISODate), QString::number(r.qty),
                        r.balQty ? QString::number(*r.balQty) : QStringLiteral("~"),
                        r.badlaRate ? QString::number(*r.badlaRate) : QStringLiteral("~"), r.transFlag,
                        r.sdate.toString(Qt::ISODate), r.brokType) +
                   (r.days ? QStringLiteral("|%1").arg(*r.days) : QStringLiteral("|~"));
    out.sort();
    return out;
}

// Rows of two clients (one also typed with a blank and in lower case), two scrips and five
// days (two in the rounds of many splits), in the order client, scrip, date.
std::vector<LongTermRow> randomRows(std::mt19937& gen, bool jobbing)
{
    std::uniform_int_distribution<int> count(1, 14), pick(0, 99), qty(1, 40), day(1, 5), small(1, 8), large(40, 90);
    // Some rounds have large purchases and small sales of one client and scrip: purchases split
    // many times.
    const bool splits = pick(gen) < 30;
    const char* clients[] = {"C1", "C2", "c1 "};
    const char* scrips[] = {"S1", "S2"};
    std::vector<LongTermRow> rows;
    const int n = count(gen);
    for (int i = 0; i < n; ++i) {
        LongTermRow r;
        r.client = QString::fromLatin1(splits ? "C1" : clients[pick(gen) % (pick(gen) < 10 ? 3 : 2)]);
        r.scrip = QString::fromLatin1(splits ? "S1" : scrips[pick(gen) % 2]);
        r.date = pick(gen) < 3 ? QDate() : QDate(2024, 4, splits ? 1 + day(gen) / 4 : day(gen));
        const bool buy = pick(gen) < (splits ? 25 : 50);
        r.qty = buy ? (splits ? large(gen) : qty(gen)) : -(splits ? small(gen) : qty(gen));
        r.rate = 10 + pick(gen);
        if (jobbing) {
            r.brokType = pick(gen) < 85 ? QString() : QStringLiteral("DL");
        } else {
            r.brokType = QStringLiteral("DL");
            const int f = pick(gen);
            r.transFlag = f < 80 ? QString() : f < 90 ? QStringLiteral("M") : QStringLiteral("D");
        }
        rows.push_back(r);
    }
    std::stable_sort(rows.begin(), rows.end(), [](const LongTermRow& a, const LongTermRow& b) {
        if (a.client != b.client) return a.client < b.client;
        if (a.scrip != b.scrip) return a.scrip < b.scrip;
        if (a.date.isValid() != b.date.isValid()) return a.date.isValid();
        return a.date < b.date;
    });
    return rows;
}

TEST(PairingModel, JobbingGivesTheRowsOfTheRowByRowModel)
{
    std::mt19937 gen(20240401);
    for (int round = 0; round < 3000; ++round) {
        const std::vector<LongTermRow> input = randomRows(gen, true);
        std::vector<LongTermRow> fast = input;
        gains::pairJobbing(fast);
        Table model(input);
        modelJobbing(model);
        ASSERT_EQ(describe(fast), describe(model.rows)) << "round " << round << "\n"
                                                        << describe(input).join("\n").toStdString();
    }
}

TEST(PairingModel, FifoGivesTheRowsOfTheRowByRowModelInBothDirections)
{
    std::mt19937 gen(20240402);
    for (const SaleDate saleDate : {SaleDate::OnOrAfter, SaleDate::OnOrBefore}) {
        for (int round = 0; round < 3000; ++round) {
            const std::vector<LongTermRow> input = randomRows(gen, false);
            std::vector<LongTermRow> fast = input;
            gains::matchClientFifo(fast, saleDate);
            Table model(input);
            modelFifo(model, saleDate);
            ASSERT_EQ(describe(fast), describe(model.rows))
                << "round " << round << (saleDate == SaleDate::OnOrAfter ? " after" : " before") << "\n"
                << describe(input).join("\n").toStdString();
        }
    }
}

}  // namespace
}  // namespace tamvex::test
