// The grouping of a date's holding lines: sums per key, the fixed order, and the same
// object used date after date; and the table of positions they are made from.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <tuple>

#include "weekly/holding/builders/HoldingLines.h"

namespace tamvex::test {
namespace {

using holding::HoldingLine;
using holding::LineGroups;
using holding::LineKey;
using holding::PositionKey;
using holding::PositionTable;

struct Expected {
    double pledge = 0, free = 0;
};

// Many keys, each added several times in a shuffled order, over two dates: every line once,
// summed, in the order of exchange code, account, type and ISIN, zero totals left out on
// request; the second date sees nothing of the first.
TEST(LineGroups, SumsAndOrdersManyKeysDateAfterDate)
{
    LineGroups groups;
    std::vector<int> accounts, types, clients, scrips;
    for (int i = 0; i < 3; ++i) accounts.push_back(groups.texts.id(QStringLiteral("AC%1").arg(2 - i)));
    for (const char* t : {"POOL", "CLNTBENE"}) types.push_back(groups.texts.id(QString::fromLatin1(t)));
    for (int i = 0; i < 60; ++i)
        clients.push_back(groups.clients.id(QStringLiteral("C%1").arg(59 - i, 3, 10, QLatin1Char('0')), QStringLiteral("N"), {}));
    for (int i = 0; i < 25; ++i)
        scrips.push_back(groups.scrips.id(QStringLiteral("INE%1").arg(24 - i, 3, 10, QLatin1Char('0')), QStringLiteral("S"), {}));

    std::mt19937 random(7);
    for (const bool dropZero : {false, true}) {
        // (client text, account text, type text, ISIN) -> sums
        std::map<std::tuple<QString, QString, QString, QString>, Expected> expected;
        std::vector<std::tuple<LineKey, double, double>> adds;
        for (int a : accounts)
            for (int t : types)
                for (int c : clients)
                    for (int s : scrips) {
                        if ((a + t + c + s) % 3 == 0) continue;
                        const bool zero = (c + s) % 7 == 0;  // some lines add up to 0
                        adds.emplace_back(LineKey{a, t, c, s}, 1.5, 0);
                        adds.emplace_back(LineKey{a, t, c, s}, 0, zero ? -1.5 : 2.25);
                    }
        std::shuffle(adds.begin(), adds.end(), random);
        for (const auto& [k, pledge, free] : adds) {
            groups.add(k, pledge, free);
            Expected& e = expected[{groups.clients.at(k.client)[0], groups.texts.text(k.account), groups.texts.text(k.type),
                                    groups.scrips.at(k.scrip)[0]}];
            e.pledge += pledge;
            e.free += free;
        }
        if (dropZero)
            std::erase_if(expected, [](const auto& e) { return e.second.pledge + e.second.free == 0; });
        const std::vector<HoldingLine> lines = groups.take(dropZero, LineGroups::Order::ByCode);
        EXPECT_TRUE(groups.empty());
        ASSERT_EQ(lines.size(), expected.size());
        auto e = expected.begin();
        for (const HoldingLine& l : lines) {
            EXPECT_EQ(std::tie(l.shortNm, l.memberAcNo, l.type, l.isin), e->first);
            EXPECT_EQ(l.pledge, e->second.pledge);
            EXPECT_EQ(l.free, e->second.free);
            EXPECT_EQ(l.total, e->second.pledge + e->second.free);
            EXPECT_EQ(l.secType, QStringLiteral("EQ"));
            ++e;
        }
    }
}

// The order given a piece at a time, few lines or many (sorted either way): the pieces put
// together are the lines take() gives, as often as asked, copies or views alike; the next
// add() starts the sums afresh.
TEST(LineGroups, GivesTheOrderAPieceAtATime)
{
    for (const int clientCount : {40, 200}) {
        SCOPED_TRACE(clientCount);
        LineGroups whole, pieces;
        std::mt19937 random(5);
        std::vector<std::tuple<LineKey, double, double>> adds;
        for (LineGroups* g : {&whole, &pieces}) {
            for (int i = 0; i < 3; ++i) g->texts.id(QStringLiteral("AC%1").arg(2 - i));
            for (const char* t : {"POOL", "CLNTBENE"}) g->texts.id(QString::fromLatin1(t));
            for (int i = 0; i < clientCount; ++i)
                g->clients.id(QStringLiteral("C%1").arg(clientCount - i, 4, 10, QLatin1Char('0')), QStringLiteral("N%1").arg(i), {});
            for (int i = 0; i < 12; ++i) g->scrips.id(QStringLiteral("INE%1").arg(11 - i, 3, 10, QLatin1Char('0')), QStringLiteral("S"), {});
        }
        for (int a = 1; a <= 3; ++a)
            for (int t = 4; t <= 5; ++t)
                for (int c = 0; c < clientCount; ++c)
                    for (int sc = 0; sc < 12; ++sc)
                        if ((a + c + sc) % 4 != 0) adds.emplace_back(LineKey{a, t, c, sc}, double(random() % 5), (c + sc) % 9 == 0 ? 0.0 : 1.25);
        std::shuffle(adds.begin(), adds.end(), random);
        for (const auto& [k, pledge, free] : adds) {
            whole.add(k, pledge, free);
            pieces.add(k, pledge, free);
        }
        const std::vector<HoldingLine> expected = whole.take(true, LineGroups::Order::ByCode);
        pieces.order(true, LineGroups::Order::ByCode);
        ASSERT_EQ(pieces.ordered(), expected.size());
        auto text = [](const std::vector<HoldingLine>& lines) {
            QStringList out;
            for (const HoldingLine& l : lines)
                out << QStringList{l.memberAcNo, l.type, l.shortNm, l.parName, l.isin, l.shName, l.secType}.join('|')
                           + QStringLiteral("|%1|%2|%3").arg(l.pledge).arg(l.free).arg(l.total);
            return out;
        };
        for (const bool views : {true, false, true}) {
            std::vector<HoldingLine> all, piece;
            for (size_t first = 0; first < pieces.ordered(); first += 1000) {
                if (views) pieces.views(first, 1000, piece);
                else pieces.lines(first, 1000, piece);
                EXPECT_EQ(piece.size(), std::min<size_t>(1000, pieces.ordered() - first));
                all.insert(all.end(), piece.begin(), piece.end());
            }
            EXPECT_EQ(text(all), text(expected)) << views;
        }
        pieces.add(LineKey{1, 4, 0, 0}, 2, 3);
        pieces.order(true, LineGroups::Order::ByCode);
        std::vector<HoldingLine> fresh;
        pieces.lines(0, 10, fresh);
        ASSERT_EQ(fresh.size(), 1u);
        EXPECT_EQ(fresh[0].total, 5.0);
    }
}

// Many keys, through several growths of the table, each added again and again, some falling
// to no rows and coming back: each live key once, in the order first met, with the sums of
// its rows since it last came back.
TEST(PositionTable, SumsKeysThroughGrowthAndDropOut)
{
    PositionTable table;
    std::vector<PositionKey> keys;
    for (int i = 0; i < 20000; ++i) keys.push_back({i % 5, i % 7, 0, i / 3, i % 11, i % 2});
    std::mt19937 random(11);
    struct Sum {
        double qty = 0;
        qint64 rows = 0;
    };
    std::vector<Sum> expected(keys.size());
    for (int round = 0; round < 3; ++round)
        for (size_t n = 0; n < keys.size(); ++n) {
            const double q = double(random() % 1000) / 8;
            // A third of the keys lose their rows in the second round, and come back in the third.
            const qint64 rows = round == 1 && n % 3 == 0 ? -expected[n].rows : 1;
            table.add(keys[n], q, rows);
            Sum& e = expected[n];
            if (e.rows == 0) e.qty = 0;
            e.qty += q;
            e.rows += rows;
        }
    size_t n = 0;
    for (auto it = table.cbegin(); it != table.cend(); ++it, ++n) {
        ASSERT_LT(n, keys.size());
        EXPECT_EQ(it.key(), keys[n]);
        EXPECT_EQ(it->qty, expected[n].qty);
        EXPECT_EQ(it->rows, expected[n].rows);
    }
    EXPECT_EQ(n, keys.size());
}

}  // namespace
}  // namespace tamvex::test
