// Slab brokerage of delivery trades: the per-unit brokerage of each kind, the terms taken
// column by column from the client's, the group's and the default slab, and clients without
// slabs.
#include <gtest/gtest.h>

#include "BrokerageFixture.h"
#include "turnover/brokerage/BrokerageRun.h"
#include "turnover/brokerage/RecalculationPass.h"

using namespace tamvex;
using namespace tamvex::brokerage;

class SlabBrokerage : public test::BrokerageDbTest {
protected:
    // Percentage 0.5 above a threshold of 10 with a minimum of 0.05 a unit; 1 % at or below with 0.02.
    test::Slab exampleSlab(const char* code) { return {code, 0.5, 0.05, 1, 0.02, 10}; }
    void pass(const SettlementOptions& o)
    {
        Transaction tx(s().db());
        const PassResult r = BrokerageRecal(s(), o);
        ASSERT_TRUE(r.duplicates.isEmpty());
        tx.commit();
    }
};

TEST_P(SlabBrokerage, EachTradeOfBothKindsAsTheWorkedExampleAndTheMinimumComparedUnrounded)
{
    struct Case {
        const char* scrip;
        double qty, rate;
        const char* kindC;  // BROKROUND|TRN_NETRATE|TRN_BROK|BROKRECAL
        const char* kindP;
    };
    const Case cases[] = {
        {"A", 100, 250.00, "1.250|251.2500|125.00|Y", "1.250|248.7500|-125.00|Y"},
        {"B", -40, 8.00, "0.080|7.9200|3.20|Y", "0.080|8.0800|-3.20|Y"},
        {"C", 1000, 12.345, "0.060|12.4050|60.00|Y", "0.060|12.2850|-60.00|Y"},
        {"D", -300, 9.60, "0.100|9.5000|30.00|Y", "0.100|9.7000|-30.00|Y"},
        {"E", 200, 1.50, "0.020|1.5200|4.00|Y", "0.020|1.4800|-4.00|Y"},  // below the minimum
        {"F", 50, 10.00, "0.100|10.1000|5.00|Y", "0.100|9.9000|-5.00|Y"},  // 10 is not above 10
    };
    client("KC", "C");
    client("KP", "P");
    client("KM", nullptr);  // no STAXFILE row: kind "C"
    for (const char* code : {"KC", "KP", "KM"}) slab(exampleSlab(code));
    for (const Case& c : cases)
        for (const char* code : {"KC", "KP", "KM"}) trade({code, c.qty, c.rate, c.scrip});
    // x = 10.80 x 0.5 % = 0.054 is above the minimum 0.052, so U = 0.05 comes out below it.
    client("MIN");
    slab({"MIN", 0.5, 0.052, 1, 0.02, 10});
    trade({"MIN", 100, 10.80, "A"});
    pass(settlementOptions());
    for (const Case& c : cases) {
        EXPECT_EQ(priced("KC", c.scrip), c.kindC) << c.scrip;
        EXPECT_EQ(priced("KM", c.scrip), c.kindC) << c.scrip;
        EXPECT_EQ(priced("KP", c.scrip), c.kindP) << c.scrip;
    }
    EXPECT_EQ(priced("MIN", "A"), "0.050|10.8500|5.00|Y");
}

TEST_P(SlabBrokerage, TermsFallBackColumnByColumnAndOwnAndGroupSlabsAreTakenAtTheSlabDate)
{
    // Own slab: the percentage above only; group slab: the minimum above and a threshold it
    // leaves empty; default slab: the second pair and the threshold.
    client("FB", "C", "GRP1", 3);
    slab({"FB", 0.5, {}, {}, {}, {}});
    slab({"GRP1", 0.9, 0.05, {}, {}, {}});
    slab({"ZZZZZZ", 2, 1, 1, 0.02, 10});
    // Not valid on the slab date, another station code, a scrip-wise line, a same-day line: none counts.
    slab({"FB", 7, 7, 7, 7, 7, QDate(2024, 6, 11), QDate(2025, 3, 31)});
    slab({"FB", 7, 7, 7, 7, 7, QDate(2024, 4, 1), QDate(2025, 3, 31), "BR"});
    slab({"FB", 7, 7, 7, 7, 7, QDate(2024, 4, 1), QDate(2025, 3, 31), "NN", "DL", "A"});
    slab({"FB", 7, 7, 7, 7, 7, QDate(2024, 4, 1), QDate(2025, 3, 31), "NN", "SD"});
    trade({"FB", 100, 250.00, "A"});
    trade({"FB", 100, 10.00, "B"});
    trade({"FB", 1000, 12.345, "C"});
    pass(settlementOptions());
    EXPECT_EQ(test::tableRows(s().db(), "SELECT CODE, JDFLAG, FIXBROK, FIXMIN, FIXBROK_NEW, FIXMIN_NEW, SHARERATE, BROKUPTODEC,"
                                        " BROKERAGE FROM CAPBROK_TEMP"),
              QStringList{"FB|DL|0.5|0.05|1|0.02|10|3|C"});
    EXPECT_EQ(priced("FB", "A"), "1.250|251.2500|125.00|Y");
    EXPECT_EQ(priced("FB", "B"), "0.100|10.1000|10.00|Y");
    // Three decimals for this client: 0.061725 rounds to 0.062.
    EXPECT_EQ(priced("FB", "C"), "0.062|12.4070|62.00|Y");
}

TEST_P(SlabBrokerage, AClientWithoutSlabsKeepsItsRateAndEndsWithNoBrokerage)
{
    client("NC", "C");
    client("NP", "P");
    trade({"NC", 100, 250.00, "A"});
    trade({"NP", -100, 250.00, "A"});
    // The slab pass alone leaves kind "C" without brokerage, kind "P" with 0.
    pass(settlementOptions());
    EXPECT_EQ(priced("NC", "A"), "~|250.0000|~|Y");
    EXPECT_EQ(priced("NP", "A"), "~|250.0000|0.00|Y");
    // The run gives the empty brokerage 0.
    bROK_DATARANGE(s(), settlementOptions());
    EXPECT_EQ(priced("NC", "A"), "0.000|250.0000|0.00|Y");
    EXPECT_EQ(priced("NP", "A"), "~|250.0000|0.00|Y");
}

TAMVEX_ON_ENGINES(SlabBrokerage);
