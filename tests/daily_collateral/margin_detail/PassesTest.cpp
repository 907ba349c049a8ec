// The margin detail passes in memory, each as tables of the worked cases: the first pass's
// running segment cash, the second pass's bank and segment order, the FD/guarantee split's
// running pools and the broker's guarantee-then-cash cover.
#include <gtest/gtest.h>

#include "daily_collateral/margin_detail/passes/BrokerCover.h"
#include "daily_collateral/margin_detail/passes/ClientPasses.h"
#include "daily_collateral/margin_detail/passes/DepositSplit.h"
#include "daily_collateral/margin_detail/passes/FirstPass.h"
#include "daily_collateral/margin_detail/passes/RemainingDeposit.h"

using namespace tamvex::daily::margin;
using tamvex::daily::allo::BCOM;
using tamvex::daily::allo::CD;
using tamvex::daily::allo::CM;
using tamvex::daily::allo::FO;
using tamvex::daily::allo::MCX;
using tamvex::daily::allo::SLB;

namespace {

FirstPassClient client(const char* code, double depo, double fo, double cm, double slb = 0)
{
    FirstPassClient c{QString::fromLatin1(code), depo, {}};
    c.uncovered[FO] = fo;
    c.uncovered[CM] = cm;
    c.uncovered[SLB] = slb;
    return c;
}

SegAmounts segs(std::initializer_list<std::pair<Seg, Amount>> values)
{
    SegAmounts a{};
    for (const auto& [s, v] : values) a[size_t(s)] = v;
    return a;
}

}  // namespace

TEST(MarginFirstPass, RunningSegmentCashServesClientsInOrder)
{
    struct Case {
        const char* name;
        std::vector<FirstPassClient> clients;
        // per client: FO_A, FO_CASH_A, CM_A, CM_CASH_A, DEPO_REM
        std::vector<std::array<double, 5>> rows;
    };
    const SegAmounts cash = segs({{FO, 100.0}, {CM, 50.0}});
    const std::vector<Case> cases{
        {"P then Q", {client("P", 120, 80, 60), client("Q", 70, 50, 30)}, {{{80, 20, 40, 10, 0}}, {{20, 0, 10, 0, 40}}}},
        {"Q first", {client("Q", 70, 50, 30), client("P", 120, 80, 60)}, {{{50, 50, 20, 30, 0}}, {{50, 0, 30, 0, 40}}}},
        {"debit balance passes the cash on", {client("D", 0, 80, 60), client("E", 500, 10, 10)},
         {{{0, 100, 0, 50, 0}}, {{10, 90, 10, 40, 480}}}},
        {"covered by pledges", {client("C", 75, 0, 0)}, {{{0, 100, 0, 50, 75}}}},
        {"all three equal", {client("Z", 100, 100, 0)}, {{{100, 0, 0, 50, 0}}}},
    };
    for (const Case& c : cases) {
        const auto rows = runFirstPass(c.clients, cash);
        ASSERT_EQ(rows.size(), c.rows.size()) << c.name;
        for (size_t i = 0; i < rows.size(); ++i) {
            const auto& e = c.rows[i];
            EXPECT_DOUBLE_EQ(rows[i].a[FO], e[0]) << c.name << " " << i;
            EXPECT_DOUBLE_EQ(rows[i].cashA[FO], e[1]) << c.name << " " << i;
            EXPECT_DOUBLE_EQ(rows[i].a[CM], e[2]) << c.name << " " << i;
            EXPECT_DOUBLE_EQ(rows[i].cashA[CM], e[3]) << c.name << " " << i;
            EXPECT_DOUBLE_EQ(rows[i].depoRem, e[4]) << c.name << " " << i;
            EXPECT_EQ(rows[i].a[CD], 0) << c.name;
            EXPECT_EQ(rows[i].cashA[CD], 0) << c.name;
        }
    }
}

TEST(MarginFirstPass, ColumnRoundingKeepsTheRunningCashExact)
{
    // 33.333 of FO 100: stored 33.33 / 66.67; the next client is served from 66.667.
    const auto rows = runFirstPass({client("A", 500, 33.333, 0, 33.333), client("B", 500, 66.667, 0)},
                                   segs({{FO, 100.0}, {SLB, 100.0}}));
    EXPECT_DOUBLE_EQ(rows[0].a[FO], 33.33);
    EXPECT_DOUBLE_EQ(rows[0].cashA[FO], 66.67);
    EXPECT_DOUBLE_EQ(rows[0].a[SLB], 33.333);
    EXPECT_DOUBLE_EQ(rows[0].cashA[SLB], 66.667);
    EXPECT_DOUBLE_EQ(rows[0].depoRem, 500 - 33.333 - 33.333);
    EXPECT_DOUBLE_EQ(rows[1].a[FO], 66.67);
    EXPECT_EQ(rows[1].cashA[FO], 0);  // 66.667 - 66.667 read to 15 digits, not binary noise
    EXPECT_DOUBLE_EQ(rows[1].depoRem, 500 - 66.667);
}

TEST(MarginFirstPass, EmptyAndNegativeCash)
{
    // Empty FO cash allocates nothing; a negative CM cash goes to the first client served.
    const auto rows = runFirstPass({client("A", 50, 10, 10), client("B", 50, 10, 10)}, segs({{CM, -5.0}}));
    EXPECT_EQ(rows[0].a[FO], 0);
    EXPECT_EQ(rows[0].a[CM], -5);
    EXPECT_EQ(rows[0].cashA[CM], 0);
    EXPECT_EQ(rows[0].depoRem, 55);
    EXPECT_EQ(rows[1].a[CM], 0);
    EXPECT_EQ(rows[1].depoRem, 50);
    EXPECT_TRUE(runFirstPass({}, segs({{FO, 10.0}})).empty());
}

namespace {

RemainingPlan plan(double bank, std::initializer_list<std::pair<Seg, double>> caps, std::vector<Seg> order,
                   bool klat = false)
{
    RemainingPlan p;
    p.capacity.bank = bank;
    for (const auto& [s, v] : caps) p.capacity.segments[size_t(s)] = v;
    p.order = std::move(order);
    p.smallerFirstAtBank = klat;
    return p;
}

Registration active(std::initializer_list<Seg> s, int count = -1)
{
    Registration r;
    for (Seg x : s) r.segments |= 1u << x;
    r.count = count < 0 ? int(s.size()) : count;
    return r;
}

}  // namespace

TEST(MarginRemainingDeposit, BankOrderAndTheKlatReversal)
{
    const std::vector<RemainingClient> clients{{"A", 80, {}}, {"B", 50, {}}};
    const Registrations reg{{"A", active({CM})}, {"B", active({CM})}};
    struct Case {
        bool klat;
        double aBank, aCash, aRem, bBank, bCash, bRem;
    };
    for (const Case& c : {Case{false, 80, 20, 0, 20, 0, 30}, Case{true, 50, 0, 30, 50, 50, 0}}) {
        const auto rows = runRemainingDeposit(clients, reg, plan(100, {}, {CM}, c.klat));
        EXPECT_EQ(*rows[0].bankA, c.aBank) << c.klat;
        EXPECT_EQ(*rows[0].bankCashA, c.aCash) << c.klat;
        EXPECT_EQ(rows[0].depoRem, c.aRem) << c.klat;
        EXPECT_EQ(*rows[1].bankA, c.bBank) << c.klat;
        EXPECT_EQ(*rows[1].bankCashA, c.bCash) << c.klat;
        EXPECT_EQ(rows[1].depoRem, c.bRem) << c.klat;
    }
}

TEST(MarginRemainingDeposit, FewerRegistrationsFirstThenLargerDepositThenCode)
{
    // After a bank of 0: CM 60, FO 50 later in the order.
    const std::vector<RemainingClient> clients{{"X", 40, {}}, {"Y", 100, {}}};
    const Registrations reg{{"X", active({CM})}, {"Y", active({CM, FO})}};
    auto rows = runRemainingDeposit(clients, reg, plan(0, {{CM, 60}, {FO, 50}}, {CM, FO}));
    EXPECT_EQ(*rows[0].bankA, 0);
    EXPECT_EQ(*rows[0].a[CM], 40);
    EXPECT_EQ(*rows[0].cashA[CM], 20);
    EXPECT_EQ(rows[0].depoRem, 0);
    EXPECT_FALSE(rows[0].a[FO]);
    EXPECT_FALSE(rows[0].cashA[FO]);
    EXPECT_EQ(*rows[1].a[CM], 20);
    EXPECT_EQ(*rows[1].cashA[CM], 0);
    EXPECT_EQ(*rows[1].a[FO], 50);
    EXPECT_EQ(*rows[1].cashA[FO], 0);
    EXPECT_EQ(rows[1].depoRem, 30);

    // Equal counts: larger deposit first; a capacity run out still writes placed 0.
    rows = runRemainingDeposit({{"Q", 30, {}}, {"P", 90, {}}}, {{"P", active({CM, FO})}, {"Q", active({CM, FO})}},
                               plan(0, {{CM, 60}}, {CM}));
    EXPECT_EQ(*rows[1].a[CM], 60);
    EXPECT_EQ(rows[1].depoRem, 30);
    EXPECT_EQ(*rows[0].a[CM], 0);
    EXPECT_EQ(*rows[0].cashA[CM], 0);
    EXPECT_EQ(rows[0].depoRem, 30);

    // Everything equal: the lower client code first.
    rows = runRemainingDeposit({{"K2", 50, {}}, {"K1", 50, {}}}, {{"K1", active({CM})}, {"K2", active({CM})}},
                               plan(0, {{CM, 50}}, {CM}));
    EXPECT_EQ(*rows[1].a[CM], 50);
    EXPECT_EQ(*rows[0].a[CM], 0);
}

TEST(MarginRemainingDeposit, WhoIsServedWhere)
{
    // S9 is matched by its short name; N1 has no registration at all; a segment listed twice
    // is served once.
    const std::vector<RemainingClient> clients{{"S1", 30, "X9"}, {"N1", 30, {}}, {"S2", 30, {}}};
    const Registrations reg{{"X9", active({CD})}, {"S1", active({FO})}, {"S2", active({}, 1)}};
    const auto rows = runRemainingDeposit(clients, reg, plan(10, {{CD, 100}, {FO, 100}}, {CD, FO, CD}));
    EXPECT_EQ(*rows[0].bankA, 10);
    EXPECT_EQ(*rows[0].a[CD], 20);
    EXPECT_EQ(*rows[0].cashA[CD], 80);
    EXPECT_FALSE(rows[0].a[FO]);
    EXPECT_EQ(rows[0].depoRem, 0);
    EXPECT_FALSE(rows[1].bankA);
    EXPECT_EQ(rows[1].depoRem, 30);
    EXPECT_EQ(*rows[2].bankA, 0);  // active in a segment outside the nine: the bank only
    EXPECT_FALSE(rows[2].a[CD]);
    EXPECT_EQ(rows[2].depoRem, 30);

    // No segment order: only the seeding.
    const auto seeded = runRemainingDeposit(clients, reg, plan(10, {{CD, 100}}, {}));
    EXPECT_FALSE(seeded[0].bankA);
    EXPECT_EQ(seeded[0].depoRem, 30);
}

TEST(MarginDepositSplit, RunningPoolsPerSegment)
{
    std::vector<SplitRow> rows(3);
    const char* codes[] = {"P", "Q", "R"};
    const double cm[] = {70, 60, 40};
    for (int i = 0; i < 3; ++i) {
        rows[size_t(i)].code = QString::fromLatin1(codes[i]);
        rows[size_t(i)].a[CM] = cm[i];
    }
    rows[2].a[SLB] = 10;  // split after CM: the last segment decides DEPO_REM
    rows[0].a[FO] = 0.0;  // zero: not touched
    SplitPools pools;
    pools.fd[CM] = 100.0;
    pools.bg[CM] = 50.0;
    pools.fd[SLB] = 10.0;
    splitPlacements(rows, pools, false);
    struct E {
        double fd, fdCash, bg, bgCash;
    };
    const E expect[] = {{70, 30, 0, 50}, {30, 0, 30, 20}, {0, 0, 20, 0}};
    for (int i = 0; i < 3; ++i) {
        const SplitColumns& c = rows[size_t(i)].split[CM];
        EXPECT_EQ(*c.fd, expect[i].fd) << i;
        EXPECT_EQ(*c.fdCash, expect[i].fdCash) << i;
        EXPECT_EQ(*c.bg, expect[i].bg) << i;
        EXPECT_EQ(*c.bgCash, expect[i].bgCash) << i;
    }
    EXPECT_EQ(*rows[0].depoRem, 0);
    EXPECT_EQ(*rows[1].depoRem, 0);
    EXPECT_EQ(*rows[2].depoRem, 0);  // CM left 20, SLB covered by its FD
    EXPECT_FALSE(rows[0].split[FO].fd);
    EXPECT_EQ(*rows[2].split[SLB].fd, 10);

    // Pools of 0 leave the whole placement as the rest; the commodity database splits MCX,
    // NCDEX and ICEX only; no cash row leaves the sums alone.
    std::vector<SplitRow> com(1);
    com[0].a[CM] = 50.0;
    com[0].a[MCX] = 25.0;
    splitPlacements(com, SplitPools{}, true);
    EXPECT_FALSE(com[0].split[CM].fd);
    EXPECT_EQ(*com[0].split[MCX].fd, 0);
    EXPECT_EQ(*com[0].split[MCX].bgCash, 0);
    EXPECT_EQ(*com[0].depoRem, 25);
    std::vector<SplitRow> none(1);
    none[0].a[CM] = 50.0;
    splitPlacements(none, std::nullopt, false);
    EXPECT_FALSE(none[0].split[CM].fd);
    EXPECT_FALSE(none[0].depoRem);

    EXPECT_FALSE(sumPlacements({}, {}));
    EXPECT_EQ(*sumPlacements(30.0, {}), 30);
    EXPECT_EQ(*sumPlacements(30.0, 20.0), 50);
}

TEST(MarginBrokerCover, GuaranteeThenCash)
{
    struct Case {
        const char* name;
        double uncovered;
        Amount guarantee, cash;
        Amount a, cashA, b, cashB;
    };
    const std::vector<Case> cases{
        {"guarantee covers", 60, 100.0, 500.0, 60.0, 40.0, {}, {}},
        {"cash 30", 100, 40.0, 30.0, 40.0, 0.0, 30.0, 0.0},
        {"cash 80", 100, 40.0, 80.0, 40.0, 0.0, 60.0, 20.0},
        {"nothing to cover", 0, 40.0, 80.0, {}, {}, {}, {}},
        {"no guarantee, no cash", 100, {}, {}, 0.0, 0.0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        for (Seg s : {CM, BCOM}) {
            SegValues u{};
            u[size_t(s)] = c.uncovered;
            const BrokerCover r = coverBroker(u, segs({{s, c.guarantee}}), segs({{s, c.cash}}));
            EXPECT_EQ(r.a[size_t(s)], c.a) << c.name;
            EXPECT_EQ(r.cashA[size_t(s)], c.cashA) << c.name;
            EXPECT_EQ(r.b[size_t(s)], c.b) << c.name;
            EXPECT_EQ(r.cashB[size_t(s)], c.cashB) << c.name;
            EXPECT_FALSE(r.a[size_t(FO)]) << c.name;
        }
    }
}

TEST(MarginRemainingDeposit, CapacitiesFromTheFirstPassOrTheCashRow)
{
    using tamvex::daily::StagedClient;
    using tamvex::daily::allo::money;
    using tamvex::daily::allo::unsetAmounts;
    // With first-pass rows: the least cash left per segment and the least bank balance staged.
    std::vector<StagedClient> staged(2);
    staged[0].cashLeft = staged[1].cashLeft = unsetAmounts();
    for (Seg s : tamvex::daily::allo::kFoFirst) staged[0].cashLeft[s] = staged[1].cashLeft[s] = 0;
    staged[0].cashLeft[CM] = money(60.0);
    staged[1].cashLeft[CM] = money(40.0);
    staged[0].bankCash = staged[1].bankCash = money(25.0);
    BrokerCash row;
    row.cash[CM] = 500.0;
    row.bank = 100.0;
    auto c = remainingCapacities(staged, row, unsetAmounts());
    ASSERT_TRUE(c);
    EXPECT_EQ(c->segments[CM], 40);
    EXPECT_EQ(c->bank, 25);
    // Without: the cash row, the cash the broker's own accounts left where they left some.
    auto left = unsetAmounts();
    left[FO] = money(70.0);
    row.cash[FO] = 90.0;
    c = remainingCapacities({}, row, left);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->segments[FO], 70);
    EXPECT_EQ(c->segments[CM], 500);
    EXPECT_EQ(c->segments[CD], 0);
    EXPECT_EQ(c->bank, 100);
    // Without either: no step runs.
    EXPECT_FALSE(remainingCapacities({}, std::nullopt, left));
}
