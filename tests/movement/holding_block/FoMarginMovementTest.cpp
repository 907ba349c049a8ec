// The F&O margin movement: which clients are short, which holdings cover them and how many
// shares of each move.
#include "MovementFixture.h"
#include "movement/holding_block/FoMarginMovement.h"
#include "movement/holding_block/HoldingBlock.h"

namespace tamvex::test::movementtest {

using namespace movement;

TEST(FoMarginTarget, ThirtyPerCentMoreHalfToTheEvenPaisa)
{
    EXPECT_DOUBLE_EQ(foMarginTarget(10000), 13000);
    EXPECT_DOUBLE_EQ(foMarginTarget(0.05), 0.07);  // 0.015 -> 0.02
    EXPECT_DOUBLE_EQ(foMarginTarget(0.15), 0.19);  // 0.045 -> 0.04
}

class FoMarginMovementTest : public MovementTest {
protected:
    std::vector<MovementRow> run(bool includeCm = false, bool largeOnly = false)
    {
        return foMarginMovement(s(), {kReport, kHolding, kClose, includeCm, largeOnly});
    }
};

TEST_P(FoMarginMovementTest, LargestValueFirstUntilThirtyPerCentMoreIsCovered)
{
    shortClient("C1", -10000);
    scrip("A", 100, 60);   // 100 shares: 6,000
    scrip("B", 200, 80);   // 50 shares: 8,000
    scrip("C", 10, 50);    // not needed
    cdsl("C1", "A", 100);
    nsdl("C1", "B", 50);
    cdsl("C1", "C", 10);
    const auto rows = run();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].scrip, "B");
    EXPECT_EQ(rows[0].dpId, "IN300123");
    EXPECT_EQ(rows[0].clientId, "10000001");
    EXPECT_EQ(rows[0].isin, "INEB");
    EXPECT_DOUBLE_EQ(rows[0].balance, 13000);
    EXPECT_DOUBLE_EQ(rows[0].trfQty, 50);
    EXPECT_DOUBLE_EQ(rows[0].value, 8000);
    EXPECT_EQ(rows[1].scrip, "A");
    EXPECT_DOUBLE_EQ(rows[1].balance, 5000);
    EXPECT_DOUBLE_EQ(rows[1].trfQty, 84);  // one share counts 60.00
    EXPECT_DOUBLE_EQ(rows[1].fullValue, 8400);
    EXPECT_DOUBLE_EQ(rows[1].countedValue, 5040);
    EXPECT_DOUBLE_EQ(rows[1].shortfall, 10000);
    EXPECT_EQ(movementCells(rows[1]),
              QStringList({"C1", "NAME OF C1", "A", "SCRIP A", "12081600", "00000001", "INEA", "5000", "100", "6000", "84",
                           "8400", "5040", "10000"}));
}

TEST_P(FoMarginMovementTest, HoldingsLessWhatIsRecordedOnlyFreePledgeableAndValued)
{
    shortClient("C1", -1000000);
    scrip("A", 10, 50);
    scrip("B", 10, 50);
    scrip("N", 10, 50, {{"PLEDGEABLE", QVariant()}});        // not pledgeable
    scrip("M", 10, 50, {{"MTF_MOVE_ALLOW", "M"}});           // MTF movement only
    scrip("F", 10, 50, {{"MTF_MOVE_ALLOW", "F"}, {"ISINCODE", "INF000F"}});
    scrip("Z", 0, 0);                                        // no rate at all
    scrip("K", 0, 0);                                        // BSE clearing rate only
    insert("SYSADM.CLGRATE", {{"CLG_SCRIPCD", "K"}, {"CLG_SETTNO", "BR24100"}, {"CLG_RATE", 20.0}, {"RATE_VAR", 40.0}});
    cdsl("C1", "A", 100);
    cdsl("C1", "B", 40);
    for (const char* sc : {"N", "M", "F", "Z", "K"}) cdsl("C1", sc, 10);
    nsdl("C1", "A", 7, "11");  // not a free POA balance
    // Recorded today: 30 of A, all of B; another day's and another account's moves count not.
    const auto recorded = [&](const QString& scripCd, double qty, const QDate& day, const QVariant& other = {}) {
        insert("SYSADM.DEMATLGR_POA", {{"DDATE", day}, {"CLIENTTO", "C1"}, {"CLIENTDP", "12081600"}, {"ACNO", "00000001"},
                                       {"SCRIPCD", scripCd}, {"DEBIT", qty}, {"MKTTO", "PO"}, {"OTHERACCOUNT", other}});
    };
    movement::ensureMovementTable(s());
    recorded("A", 30, kHolding);
    recorded("B", 40, kHolding);
    recorded("A", 50, kReport);
    recorded("A", 50, kHolding, "X1");
    std::map<QString, std::pair<double, double>> got;  // scrip: shares, value
    for (const MovementRow& r : run()) got[r.scrip] = {r.trfQty, r.value};
    const std::map<QString, std::pair<double, double>> want{{"A", {70, 350}}, {"F", {10, 50}}, {"K", {10, 80}}};
    EXPECT_EQ(got, want);
}

TEST_P(FoMarginMovementTest, ShortClientsByTheReportAndTheMovementPermissions)
{
    insert("SYSADM.BRANCHMST", {{"CODE", "BM"}, {"MTF_MOVE_ALLOW", "M"}});
    insert("SYSADM.BRANCHMST", {{"CODE", "BF"}, {"MTF_MOVE_ALLOW", "F"}});
    const std::map<QString, QVariant> cm300k{{"CM_VAR", 100000.0}, {"CM_ELM", 100000.0}, {"CM_ADLM", 50000.0}, {"CM_MTMLOSS", 50000.0}};
    shortClient("C1", -800000, cm300k);
    shortClient("C2", -400000);
    shortClient("C3", -1000, {{"REQ", 300000.0}, {"CM_VAR", 300000.0}});  // requirement all cash market
    shortClient("C4", -1000, {{"CM_ELM", QVariant()}});                      // a cash-market part empty
    shortClient("C5", -1000, {}, {{"MTF_MOVE_ALLOW", "M"}});
    shortClient("C6", -1000, {}, {{"MTF_MOVE_ALLOW", "F"}, {"BRANCHIND", "BF"}});
    shortClient("C7", -1000, {}, {{"BRANCHIND", "BM"}});
    shortClient("C8", 5000);                                                 // in surplus
    shortClient("C9", -1000, {{"WDATE", kHolding}});                         // another report date
    scrip("A", 1000, 100);
    for (const char* c : {"C1", "C2", "C3", "C4", "C5", "C6", "C7", "C8", "C9"}) cdsl(c, "A", 10000);
    const auto shortfalls = [&](bool includeCm, bool largeOnly) {
        std::map<QString, double> out;
        for (const MovementRow& r : run(includeCm, largeOnly)) out[r.client] = r.shortfall;
        return out;
    };
    using M = std::map<QString, double>;
    EXPECT_EQ(shortfalls(false, false), (M{{"C1", 500000}, {"C2", 400000}, {"C6", 1000}}));
    EXPECT_EQ(shortfalls(true, false), (M{{"C1", 800000}, {"C2", 400000}, {"C6", 1000}}));
    EXPECT_EQ(shortfalls(false, true), (M{{"C1", 500000}}));
}

TAMVEX_ON_ENGINES(FoMarginMovementTest);

}  // namespace tamvex::test::movementtest
