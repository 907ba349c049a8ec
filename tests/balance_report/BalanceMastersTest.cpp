// The masters' saves: the percentage checks, the segment codes, a replaced row, and the
// lists as the screen shows them.
#include "balance_report/BalanceFixture.h"
#include "balance_report/masters/BalanceMasters.h"

namespace tamvex::test {
namespace {

using balance::RatioGrid;

class BalanceMasters : public BalanceDbTest {};

TEST_P(BalanceMasters, SavesPercentagesThatAddUpTo100OrNothing)
{
    const struct {
        RatioGrid grid;
        bool saved;
        const char* message;
    } cases[] = {
        {{{"FO", "33.33"}, {"CM", "33.33"}, {"CD", "33.34"}, {"MCX", "0"}}, true, "Successfully SAved"},
        {{{"FO", "50"}, {"CM", "49.99"}}, false, "Invalid Perc %"},
        {{{"FO", "0"}, {"CM", ""}}, true, "Successfully SAved"},
        {{{"FO", "100"}, {"XX", "0"}}, false, "Row 2: \"XX\" is not one of the segments CM, FO, CD, MCX, NCDEX, ICEX, NCOM, BCOM, SLB."},
        {{{"FO", "abc"}}, false, "Row 1: \"abc\" is no percentage."},
    };
    balance::saveSegmentRatios(s(), {{"CM", "100"}});
    for (const auto& c : cases) {
        EXPECT_EQ(balance::saveSegmentRatios(s(), c.grid), c.saved);
        EXPECT_EQ(ui().messageTexts().last(), QString::fromLatin1(c.message));
        const std::vector<QStringList> rows = balance::segmentRatioRows(s());
        if (c.saved) EXPECT_EQ(rows.size(), c.grid.size());
        else EXPECT_FALSE(rows.empty());
    }
    EXPECT_TRUE(balance::saveClientRatios(s(), QStringLiteral("A"), {{"FO", "100"}, {"NCOM", "0"}}));
    EXPECT_TRUE(balance::saveClientRatios(s(), QStringLiteral("B"), {{"CM", "100"}}));
    EXPECT_TRUE(balance::saveClientRatios(s(), QStringLiteral("A"), {{"CM", "60"}, {"FO", "40"}}));
    EXPECT_EQ(ui().messageTexts().last(), QStringLiteral("SuccessFully SAved"));
    EXPECT_EQ(balance::clientRatioRows(s()), (std::vector<QStringList>{{"A", "CM", "60"}, {"A", "FO", "40"}, {"B", "CM", "100"}}));
}

TEST_P(BalanceMasters, KeepsOneChargePerSegmentAndClient)
{
    EXPECT_FALSE(balance::saveCharge(s(), QStringLiteral("FO"), QString(), QStringLiteral("10")));
    EXPECT_EQ(ui().messageTexts().last(), QStringLiteral("Code is Mising"));
    EXPECT_FALSE(balance::saveCharge(s(), QStringLiteral("FO"), QStringLiteral("A"), QString()));
    EXPECT_EQ(ui().messageTexts().last(), QStringLiteral("Chrg is Mising"));
    EXPECT_TRUE(balance::saveCharge(s(), QStringLiteral("FO"), QStringLiteral("A"), QStringLiteral("100")));
    EXPECT_TRUE(balance::saveCharge(s(), QStringLiteral("CM"), QStringLiteral("A"), QStringLiteral("200.555")));
    EXPECT_TRUE(balance::saveCharge(s(), QStringLiteral("FO"), QStringLiteral("A"), QStringLiteral("300")));
    EXPECT_EQ(ui().messageTexts().last(), QStringLiteral("Successfully Updated"));
    EXPECT_EQ(balance::chargeRows(s()), (std::vector<QStringList>{{"CM", "A", "200.56"}, {"FO", "A", "300.00"}}));
    EXPECT_EQ(balance::firstCharge(s(), QStringLiteral("FO"), QString()), (QStringList{"FO", "A", "300.00"}));
    EXPECT_FALSE(balance::firstCharge(s(), QStringLiteral("MCX"), QString()));
}

TAMVEX_ON_ENGINES(BalanceMasters);

}  // namespace
}  // namespace tamvex::test
