// The allocation phases on both engines, one client per case: the ledger-balance waterfall
// and its fallback, the peak, the early pay-in, the unpaid and retained securities, as
// tables of the rows each client leaves in the phase tables.
#include <gtest/gtest.h>

#include "AllocationFixture.h"

using namespace tamvex;
using namespace tamvex::daily::allo;
using tamvex::test::AllocationDbTest;
using tamvex::test::PhaseExpect;

class AllocationPhases : public AllocationDbTest {
protected:
    void expectAll(const std::vector<PhaseExpect>& cases)
    {
        for (const PhaseExpect& c : cases) EXPECT_EQ(rows(c.table, c.client), QString(c.rows)) << c.client << " " << c.table;
    }
};

TEST_P(AllocationPhases, LedgerBalance)
{
    need("L1", {{FO, 30}, {CM, 150}});
    line("L1", "CM", {{10, 100.0}});
    need("L2", {{FO, 100}, {CM, 120}});
    line("L2", "CM", {{10, 100.0}});
    need("L3", {{FO, 100}});
    line("L3", "FO", {{10, 100.0}});
    need("L4", {{FO, 60}, {CM, 50}});
    line("L4", "FO", {{10, 60.0}});
    line("L4", "CM", {{10, 40.0}});
    need("L5", {{FO, 60}, {CM, 50}});
    line("L5", "FO", {{10, 200.0}});
    need("L6", {{CM, 100}, {FO, 50}});
    line("L6", "CM", {{10, -500.0}});
    need("L7", {{FO, 50}, {CM, 50}});  // equal greatest: FO
    line("L7", "CM", {{10, -1.0}});
    need("L8", {{FO, 50}, {ICEX, 70}});
    line("L8", "FO", {{10, 500.0}});
    need("L9", {{FO, 10}});  // no report rows
    // No requirement: each non-zero row through its first active segment (CM first).
    line("L10", "CM", {{10, 30.0}});
    line("L10", "FO", {{10, -5.0}});
    line("L10", "CD", {{10, 0.0}});
    registered("L10", "FO,CM");
    need("L11", {{CM, 80}});  // covered by the pool value
    line("L11", "CM", {{10, 40.0}, {21, 100.0}});
    registered("L11", "CM");
    line("L12", "CM", {{10, 25.0}});
    line("L12", "FO", {{10, -7.0}});
    registered("L12", "CD,FO", "CM");
    line("L13", "CM", {{10, 25.0}});
    registered("L13", "CM", {}, day.addDays(-1));  // another date's registration
    line("L16", "CM", {{10, 12.0}}, "U16");
    registered("U16", "FO");
    registered("L16", "CM");
    line("L17", "CM", {{10, 15.0}});
    db().exec("UPDATE SYSADM.EN_DAILY_REP SET UCC_CODE = NULL WHERE PAR_CODE = 'L17'");
    registered("L17", "SLB");
    // The firm's own accounts: allocated with a requirement, never without.
    need("P1", {{FO, 10}});
    line("P1", "FO", {{10, 5.0}});
    line("P2", "CM", {{10, 50.0}});
    registered("P2", "CM");
    line("P3", "CM", {{10, 50.0}});
    registered("P3", "CM");
    allocate({"P1", "P2"});

    expectAll({
        {"L1", "ALLO_BAL", "100: CM 100"},  // fit: the first requirement above the balance
        {"L2", "ALLO_BAL", "100: CM 100"},  // FO's 100 is not above 100
        {"L3", "ALLO_BAL", "100: FO 100"},
        {"L4", "ALLO_BAL", "100: FO 50, CM 50"},  // cover went to -10, the rest took it off FO
        {"L5", "ALLO_BAL", "200: FO 150, CM 50, CD 0, MCX 0, NCDEX 0, ICEX 0, NCOM 0, BCOM 0, SLB 0"},
        {"L6", "ALLO_BAL", "-500: CM -500"},
        {"L7", "ALLO_BAL", "-1: FO -1"},
        {"L8", "ALLO_BAL", "500: FO 50, CM 0, CD 0, MCX 0, NCDEX 0, ICEX 450, NCOM 0, BCOM 0, SLB 0"},
        {"L9", "ALLO_BAL", "0:"},
        {"L10", "ALLO_BAL", "-"},
        {"L10", "ALLO_BAL_1", "[L10] -5: CM -5; [L10] 30: CM 30"},
        {"L11", "ALLO_BAL", "-"},
        {"L11", "ALLO_BAL_1", "[L11] 40: CM 40"},
        {"L12", "ALLO_BAL_1", "[L12] -7: FO -7; [L12] 25: FO 25"},
        {"L13", "ALLO_BAL_1", "[L13] 25: rem 25"},
        {"L16", "ALLO_BAL_1", "[U16] 12: FO 12"},
        {"L17", "ALLO_BAL_1", "15: SLB 15"},
        {"P1", "ALLO_BAL", "5: FO 5"},
        {"P2", "ALLO_BAL_1", "-"},
        {"P3", "ALLO_BAL_1", "[P3] 50: CM 50"},
    });
    EXPECT_EQ(required("ALLO_BAL", "L8"), "FO 50, ICEX 70");
}

TEST_P(AllocationPhases, MarginTradingRowsTakeNoPart)
{
    need("M1", {{CM, 30}, {FO, 100}});
    line("M1", "CM", {{10, 500.0}, {11, 1.0}, {12, 9.0}, {19, 70.0}, {20, 40.0}, {21, 30.0}, {25, 5.0}, {52, "MTF"}});
    line("M2", "CM", {{10, 500.0}, {12, 9.0}, {19, 70.0}, {20, 40.0}, {25, 5.0}, {52, "MTF"}});
    line("M2", "FO", {{10, 8.0}, {52, "NON MTF"}});
    line("M2", "CD", {{10, 6.0}});  // an empty A52 is no MTF row
    registered("M2", "CM");
    allocate();
    expectAll({{"M1", "ALLO_BAL", "0:"},
               {"M1", "ALLO_PEAK", "-"},
               {"M1", "ALLO_EPI", "0:"},
               {"M1", "ALLO_CUSA", "0:"},
               {"M2", "ALLO_BAL_1", "[M2] 6: CM 6; [M2] 8: CM 8"},
               {"M2", "ALLO_PEAK", "[M2] 0:; [M2] 0:"},
               {"M2", "ALLO_EPI_1", "-"},
               {"M2", "ALLO_CUSA_1", "-"},
               {"M2", "ALLO_RPLG_1", "-"}});
    EXPECT_EQ(required("ALLO_BAL", "M1"), "FO 100, CM 30");  // the pool value of the MTF row is not taken off
}

TEST_P(AllocationPhases, PeakAndEarlyPayIn)
{
    // Peak: the whole amount to the ledger phase's greatest segment, whatever it requires.
    need("K1", {{CM, 100}, {FO, 20}});
    line("K1", "CM", {{11, 100.0}, {12, 110.0}});
    line("K1", "FO", {{11, 50.0}, {12, 50.0}});
    line("K1", "CD", {{11, 10.0}, {12, 6.0}});
    line("K2", "CM", {{12, 20.0}});
    registered("K2", "FO");
    line("K3", "CM", {{12, 20.0}});
    line("P2", "CM", {{11, 2.0}, {12, 10.0}});  // the firm's own: allocated all the same
    registered("P2", "CM");
    // Early pay-in: CM first, capped cover.
    need("E1", {{CM, 80}, {FO, 70}});
    line("E1", "CM", {{20, 100.0}});
    need("E2", {{CM, 30}, {FO, 150}});
    line("E2", "CM", {{20, 100.0}});
    need("E3", {{CM, 40}});
    line("E3", "CM", {{20, 100.0}});
    need("E4", {{CM, 100}, {FO, 50}});  // the ledger balance covers all: no early pay-in row
    line("E4", "CM", {{10, 150.0}, {20, 30.0}});
    registered("E4", "FO");
    need("E5", {{CM, 100}, {FO, 50}});  // a negative ledger allocation leaves the requirement whole
    line("E5", "CM", {{10, -500.0}, {20, 120.0}});
    need("E6", {{FO, 10}});
    line("E6", "FO", {{10, 0.0}});
    need("E7", {{CM, 50}, {FO, 10}});  // the pool value covers CM in both phases
    line("E7", "CM", {{20, 5.0}, {21, 80.0}});
    need("E8", {{CM, 60}, {FO, 40}});  // the ledger balance's share is taken off
    line("E8", "CM", {{10, 70.0}, {20, 100.0}});
    allocate({"P2"});

    expectAll({
        {"K1", "ALLO_PEAK", "[K1] -4: CM -4; [K1] 0:; [K1] 10: CM 10"},
        {"K2", "ALLO_PEAK", "[K2] 20: FO 20"},
        {"K3", "ALLO_PEAK", "[K3] 20: rem 20"},
        {"P2", "ALLO_PEAK", "[P2] 8: CM 8"},
        {"E1", "ALLO_EPI", "100: FO 20, CM 80"},
        {"E2", "ALLO_EPI", "100: FO 100"},
        {"E3", "ALLO_EPI", "100: FO 0, CM 100, CD 0, MCX 0, NCDEX 0, ICEX 0, NCOM 0, BCOM 0, SLB 0"},
        {"E4", "ALLO_BAL", "150: FO 50, CM 100"},
        {"E4", "ALLO_EPI", "-"},
        {"E4", "ALLO_EPI_1", "[E4] 30: FO 30"},
        {"E5", "ALLO_BAL", "-500: CM -500"},
        {"E5", "ALLO_EPI", "120: FO 20, CM 100"},
        {"E6", "ALLO_EPI", "0:"},
        {"E7", "ALLO_EPI", "5: FO 5"},
        {"E8", "ALLO_BAL", "70: FO 40, CM 30"},
        {"E8", "ALLO_EPI", "100: FO 0, CM 100, CD 0, MCX 0, NCDEX 0, ICEX 0, NCOM 0, BCOM 0, SLB 0"},
    });
    EXPECT_EQ(required("ALLO_EPI", "E7"), "FO 10");
    EXPECT_EQ(required("ALLO_EPI", "E8"), "CM 30");
    EXPECT_EQ(required("ALLO_EPI", "E5"), "FO 50, CM 100");
}

TEST_P(AllocationPhases, UnpaidAndRetainedSecurities)
{
    need("C1", {{FO, 30}, {CM, 150}});
    line("C1", "CM", {{19, 100.0}});
    need("C2", {{FO, 100}, {CM, 50}});
    line("C2", "CM", {{19, 100.0}});
    need("C3", {{FO, 100}, {CM, 150}});
    line("C3", "CM", {{19, 500.0}});
    need("C4", {{FO, 10}, {CM, 20}});
    line("C4", "CM", {{19, -40.0}});
    need("C5", {{CM, 50}});  // the ledger balance covers it
    line("C5", "CM", {{10, 50.0}, {19, 10.0}});
    line("C5", "FO", {{19, 20.0}});
    registered("C5", "CM");
    need("C6", {{FO, 10}});
    line("C6", "FO", {{19, 0.0}});
    need("C7", {{CM, 80}});  // the pool value covers it
    line("C7", "CM", {{19, 7.0}, {21, 100.0}});
    registered("C7", "CM");
    need("C8", {{FO, 10}, {CM, 20}});  // A25 covers all: A26 goes without requirement
    line("C8", "CM", {{25, 50.0}, {26, 5.0}});
    registered("C8", "FO");
    line("C9", "CM", {{19, 10.0}, {26, 10.0}});  // summed per registration code for A26, not for A19
    line("C9", "FO", {{19, 20.0}, {26, 20.0}});
    registered("C9", "CM");
    line("C10", "CM", {{19, 9.0}, {25, 15.0}});  // listed, but active nowhere
    registered("C10", {}, "CM");
    line("C11", "CM", {{19, 3.0}, {25, 4.0}});  // no registration at all
    need("C13", {{FO, 50}, {ICEX, 70}});
    line("C13", "FO", {{19, 200.0}});
    need("C14", {{FO, 10}, {CM, 60}});  // A25 to CM by the fit, A26 to FO, A27 meets nothing
    line("C14", "CM", {{25, 50.0}, {26, 5.0}});
    need("P1", {{FO, 10}});
    line("P1", "FO", {{19, 5.0}});
    line("P2", "CM", {{19, 6.0}, {25, 7.0}});
    registered("P2", "CM");
    allocate({"P1", "P2"});

    expectAll({
        {"C1", "ALLO_CUSA", "100: CM 100"},
        {"C2", "ALLO_CUSA", "100: FO 100"},
        {"C3", "ALLO_CUSA", "500: FO 100, CM 400"},
        {"C4", "ALLO_CUSA", "-40: CM -40"},
        {"C5", "ALLO_CUSA", "-"},
        {"C5", "ALLO_CUSA_1", "[C5] 10: CM 10; [C5] 20: CM 20"},
        {"C6", "ALLO_CUSA", "0:"},
        {"C7", "ALLO_CUSA", "-"},
        {"C7", "ALLO_CUSA_1", "[C7] 7: CM 7"},
        {"C8", "ALLO_RPLG", "A25 50: FO 10, CM 40"},
        {"C8", "ALLO_RPLG_1", "A26 [C8] 5: FO 5"},
        {"C9", "ALLO_CUSA_1", "[C9] 10: CM 10; [C9] 20: CM 20"},
        {"C9", "ALLO_RPLG_1", "A26 [C9] 30: CM 30"},
        {"C10", "ALLO_CUSA_1", "[C10] 9: rem 9"},
        {"C10", "ALLO_RPLG_1", "A25 [C10] 15: CM 15"},
        {"C11", "ALLO_CUSA_1", "[C11] 3: rem 3"},
        {"C11", "ALLO_RPLG_1", "A25 [C11] 4: rem 4"},
        {"C13", "ALLO_CUSA", "200: FO 50, ICEX 150"},
        {"C14", "ALLO_RPLG", "A25 50: CM 50; A26 5: FO 5; A27 0:"},
        {"P1", "ALLO_CUSA", "5: FO 5"},
        {"P2", "ALLO_CUSA_1", "-"},
        {"P2", "ALLO_RPLG_1", "-"},
    });
    EXPECT_EQ(required("ALLO_CUSA", "C13"), "FO 50, ICEX 70");
}

TAMVEX_ON_ENGINES(AllocationPhases);
