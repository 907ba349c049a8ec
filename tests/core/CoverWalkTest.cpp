#include <gtest/gtest.h>

#include <vector>

#include "core/rules/CoverWalk.h"

using namespace tamvex;

namespace {

struct Expected {
    std::size_t holding;
    double balance;
    qint64 qty;
};

TEST(CoverWalk, LargestValueFirstAndTheLastHoldingSplitToWholeShares)
{
    const struct {
        const char* what;
        double amount;
        std::vector<CoverHolding> holdings;
        std::vector<Expected> moves;
        double left;
    } cases[] = {
        {"130% of 10,000: B whole, then 84 of A, C not listed",
         13000, {{6000, 100}, {8000, 50}, {500, 10}}, {{1, 13000, 50}, {0, 5000, 84}}, 0},
        {"105% of 10,000: B whole, then 42 of A", 10500, {{6000, 100}, {8000, 50}}, {{1, 10500, 50}, {0, 2500, 42}}, 0},
        {"one holding worth less moves whole", 13000, {{6000, 100}}, {{0, 13000, 100}}, 7000},
        {"a split that needs every share",
         // u = 100.01 / 3 = 33.34; 100 / 33.34 = 2.999... -> 3
         100, {{100.01, 3}}, {{0, 100, 3}}, 0},
        {"worth the amount but the rounded one-share value asks for more shares: whole",
         // u = 1.00 / 3 = 0.33; 0.995 / 0.33 = 3.015 -> 4 > 3: whole, 0.995 - 1.00
         0.995, {{1.00, 3}}, {{0, 0.995, 3}}, -0.005},
        {"a whole quotient but for noise takes that many shares",
         // u = 0.10; 0.3 / 0.1 = 2.9999999999999996 -> 3
         0.3, {{1.00, 10}}, {{0, 0.3, 3}}, 0},
        {"u half to the even paisa: 0.125 -> 0.12",
         // 0.37 / 0.12 = 3.08 -> 4 (with 0.13, half away: 2.85 -> 3)
         0.37, {{0.5, 4}}, {{0, 0.37, 4}}, 0},
        {"u rounds to 0.00: the holding moves whole", 0.004, {{0.004, 100}}, {{0, 0.004, 100}}, 0},
        {"no value, no share: passed over", 50, {{0, 10}, {-5, 10}, {80, 0}, {40, 4}}, {{3, 50, 4}}, 10},
        {"equal values keep the order given", 150, {{100, 10}, {100, 20}}, {{0, 150, 10}, {1, 50, 10}}, 0},
        {"nothing to cover lists nothing", 0, {{100, 10}}, {}, 0},
        {"a negative amount lists nothing", -20, {{100, 10}}, {}, -20},
        {"no limit moves every holding whole", 999999999, {{250.5, 5}, {1000, 1}},
         {{1, 999999999, 1}, {0, 999998999, 5}}, 999998748.5},
        {"exact decimal subtraction: nothing left, no next holding",
         0.3, {{0.1, 1}, {0.2, 1}, {0.05, 1}}, {{1, 0.3, 1}, {0, 0.1, 1}}, 0},
    };
    for (const auto& c : cases) {
        const CoverWalk walk = walkCover(c.holdings, c.amount);
        ASSERT_EQ(walk.moves.size(), c.moves.size()) << c.what;
        for (std::size_t i = 0; i < c.moves.size(); ++i) {
            EXPECT_EQ(walk.moves[i].holding, c.moves[i].holding) << c.what << " #" << i;
            EXPECT_EQ(walk.moves[i].balance, c.moves[i].balance) << c.what << " #" << i;
            EXPECT_EQ(walk.moves[i].qty, c.moves[i].qty) << c.what << " #" << i;
        }
        EXPECT_EQ(walk.left, c.left) << c.what;
    }
}

}  // namespace
