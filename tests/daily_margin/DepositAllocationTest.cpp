#include <gtest/gtest.h>

#include "daily_margin/calc/DepositAllocation.h"

namespace tamvex::dmargin {
namespace {

TEST(DepositAllocation, RankingOrders)
{
    for (const auto& [exch, main, peak] : std::vector<std::tuple<const char*, const char*, const char*>>{
             {"NSE", "A", "C"}, {"NFO", "B", "A"}, {"MCX", "B2", "B2"}, {"ICEX", "B6", "B6"}, {"NSESX", "NSESX", "NSESX"}}) {
        EXPECT_EQ(mainRank(QString::fromLatin1(exch)), QString::fromLatin1(main)) << exch;
        EXPECT_EQ(peakRank(QString::fromLatin1(exch)), QString::fromLatin1(peak)) << exch;
    }
    // Unlisted codes come after the listed ones, currency before securities lending.
    EXPECT_LT(mainRank(QStringLiteral("ICEX")), mainRank(QStringLiteral("NSESX")));
    EXPECT_LT(mainRank(QStringLiteral("NSESX")), mainRank(QStringLiteral("SLB")));
    // The first exchange of the requirement run lists five codes only: ICEX by its own text.
    EXPECT_LT(firstRank(QStringLiteral("ICEX")), firstRank(QStringLiteral("NSESX")));
    EXPECT_GT(firstRank(QStringLiteral("ICEX")), firstRank(QStringLiteral("NCDEX")));
}

struct WalkCase {
    const char* name;
    std::vector<double> amounts;
    double deposit;
    std::vector<double> allocations, remaining;
};

TEST(DepositAllocation, SimpleWalkTable)
{
    const WalkCase cases[] = {
        {"spread in order", {600, 300, 500}, 1000, {600, 300, 100}, {400, 100, 0}},
        {"deposit 0", {100, 50}, 0, {0, 0}, {0, 0}},
        {"equal amount takes all", {100, 50}, 100, {100, 0}, {0, 0}},
        {"negative deposit on the first row", {100, 50}, -40, {-40, 0}, {0, 0}},
        {"negative delivery margin gives back", {-50, 120}, 100, {-50, 120}, {150, 30}},
    };
    for (const WalkCase& c : cases) {
        const auto w = simpleWalk(c.amounts, c.deposit);
        ASSERT_EQ(w.size(), c.amounts.size()) << c.name;
        for (size_t i = 0; i < w.size(); ++i) {
            EXPECT_DOUBLE_EQ(w[i].allocation, c.allocations[i]) << c.name << " row " << i;
            EXPECT_DOUBLE_EQ(w[i].remaining, c.remaining[i]) << c.name << " row " << i;
        }
    }
}

TEST(DepositAllocation, DepositWalkSpendsPledgeOnCommodityRowsOnly)
{
    // Pledge 200 and deposit 100 over MCX 150 and NCDEX 120.
    auto w = depositWalk({{QStringLiteral("MCX"), 150}, {QStringLiteral("NCDEX"), 120}}, 100, 200);
    EXPECT_DOUBLE_EQ(w[0].allocation, 150);
    EXPECT_DOUBLE_EQ(w[0].remaining, 100);
    EXPECT_DOUBLE_EQ(w[1].allocation, 120);
    EXPECT_DOUBLE_EQ(w[1].remaining, 30);
    // An NSE row of 0 leaves the pledge for the MCX row; the NFO row cannot use it.
    w = depositWalk({{QStringLiteral("NSE"), 0}, {QStringLiteral("NFO"), 80}, {QStringLiteral("MCX"), 90}}, 50, 100);
    EXPECT_DOUBLE_EQ(w[1].allocation, 50);
    EXPECT_DOUBLE_EQ(w[2].allocation, 90);
    // A negative requirement is taken whole and leaves the deposit as it was.
    w = depositWalk({{QStringLiteral("NSE"), -30}, {QStringLiteral("NFO"), 100}}, 60, 0);
    EXPECT_DOUBLE_EQ(w[0].allocation, -30);
    EXPECT_DOUBLE_EQ(w[0].remaining, 60);
    EXPECT_DOUBLE_EQ(w[1].allocation, 60);
}

TEST(DepositAllocation, PeakShortfallChargedInPeakOrder)
{
    // NFO 100, MCX 100, NSE 400 (peak order); shortfall 250 then 700.
    auto c = peakWalk({100, 100, 400}, 250);
    ASSERT_EQ(c.size(), 3u);
    EXPECT_TRUE(c[0].zero);
    EXPECT_TRUE(c[1].zero);
    EXPECT_FALSE(c[2].zero);
    EXPECT_DOUBLE_EQ(c[2].less, 50);
    c = peakWalk({100, 100, 400}, 700);
    ASSERT_EQ(c.size(), 3u);
    EXPECT_TRUE(c[2].zero);  // the 100 left over is dropped
    EXPECT_EQ(peakWalk({100, 100}, 60).size(), 1u);  // spent on the first row
}

}  // namespace
}  // namespace tamvex::dmargin
