#include <gtest/gtest.h>

#include "DepositRunFixture.h"
#include "SecondWorkstation.h"
#include "daily_margin/calc/DailyMarginOptions.h"
#include "daily_margin/calc/DailyMarginRun.h"
#include "daily_margin/DailyMarginTables.h"
#include "daily_margin/calc/DepositAllocation.h"
#include "platform/db/Db.h"
#include "supervision/TableCreate.h"

namespace tamvex::test {
namespace {

using dmargin::DailyMarginOptions;

// The earlier screen's peak walk: the deposit walk where an NSE row takes the early pay-in
// value, never used up, in place of the pledge.
TEST(EarlierPeakWalk, NseRowsTakeTheEarlyPayinValue)
{
    struct Case {
        std::vector<dmargin::RequirementRow> rows;
        double deposit, pledge, epi;
        std::vector<std::pair<double, double>> expected;  // allocation, remaining
    };
    const std::vector<Case> cases = {
        {{{"NSE", 300}, {"NFO", 200}, {"MCX", 100}}, 250, 50, 100, {{300, 50}, {50, 0}, {50, 0}}},
        {{{"NSE", 80}, {"MCX", 30}, {"NCDEX", 40}}, 10, 50, 100, {{80, 10}, {30, 10}, {30, 0}}},
        {{{"NSE", 80}, {"NSE", 90}}, 0, 0, 100, {{80, 0}, {90, 0}}},  // E is never reduced
    };
    for (const Case& c : cases) {
        const auto out = dmargin::depositWalk(c.rows, c.deposit, c.pledge, c.epi);
        ASSERT_EQ(out.size(), c.expected.size());
        for (size_t i = 0; i < out.size(); ++i) {
            EXPECT_DOUBLE_EQ(out[i].allocation, c.expected[i].first) << i;
            EXPECT_DOUBLE_EQ(out[i].remaining, c.expected[i].second) << i;
        }
    }
}

class EarlierRunTest : public DepositRunTest {
protected:
    // A FOMARGIN row: initial margin and total margin as given, MTM loss, delivery margin.
    void margin(const QDate& on, const QString& code, const QString& exch, double init, double total, double mtmLoss = 0,
                const QVariant& delv = {})
    {
        insert(QStringLiteral("SYSADM.FOMARGIN"), {"WDATE", "CLIENTCD", "ACTUALCODE", "EXCHANGE", "INITMARGIN", "MTMVALUE", "PEAKMGN",
                                                   "MARGIN", "MTMLOSS", "TOTALMGN", "DELVMGN"},
               {{on, code, code, exch, init, 0.0, 0.0, init, mtmLoss, total, delv}});
    }
    DailyMarginOptions options(const QStringList& pro = {}) const
    {
        DailyMarginOptions o;
        o.runDate = run;
        o.t1Date = t1;
        o.t2Date = t2;
        o.rateDate = t1;
        o.proClients = pro;
        o.earlierScreen = true;
        return o;
    }
};

// The requirement with the previous bill dates' amounts, the deposit, the shortfall beyond the
// initial margin carried back, the final collateral, the firm's own accounts, lending rows.
TEST_P(EarlierRunTest, CarriesTheShortfallBeyondTheInitialMarginBack)
{
    client(QStringLiteral("X1"), 1000);
    client(QStringLiteral("S1"), 70);
    client(QStringLiteral("P1"), 0);
    margin(run, QStringLiteral("X1"), QStringLiteral("NSE"), 300, 500);
    margin(t1, QStringLiteral("X1"), QStringLiteral("NSE"), 0, 0, 40, 10.0);  // kept apart from an NSE TOTAL
    insert(QStringLiteral("SYSADM.SLB_MG02"), {"MARGIN_DATE", "RECORD_TYPE", "CLIENTCD", "MARGIN_TOTAL"},
           {{run, QStringLiteral("20"), QStringLiteral("X1"), 50.0}});
    margin(run, QStringLiteral("Y1"), QStringLiteral("NFO"), 100, 100);
    margin(t1, QStringLiteral("Y1"), QStringLiteral("NFO"), 0, 0, 50);  // T1 MTM counts in the NFO TOTAL: 150
    margin(run, QStringLiteral("S1"), QStringLiteral("NFO"), 100, 100);
    margin(run, QStringLiteral("P1"), QStringLiteral("NFO"), 400, 400);
    insert(QStringLiteral("SYSADM.FOMARGIN_MC"), {"WDATE", "CODE", "TR_CODE", "EXCHANGE", "INITMARGIN", "PEAKMGN", "MTM", "OTHMARGIN"},
           {{run, QStringLiteral("M1"), QStringLiteral("M1"), QStringLiteral("MCX"), 200.0, 0.0, 0.0, 0.0},
            {t1, QStringLiteral("M1"), QStringLiteral("M1"), QStringLiteral("MCX"), 0.0, 0.0, 30.0, 0.0},   // not in an MCX TOTAL
            {t2, QStringLiteral("M1"), QStringLiteral("M1"), QStringLiteral("MCX"), 0.0, 0.0, 20.0, 5.0}}); // in it
    // The previous bill dates' rows the shortfalls go back to (MCX: the older one), and a row
    // this run does not compute again.
    const QStringList dep{"WDATE", "EXCH", "CLIENTCD", "ACTUALCODE", "TOTALMGN", "DEPOSIT", "SHORT_MARGIN", "REM_DEP", "DEPOSIT_FINAL"};
    insert(QStringLiteral("SYSADM.MARGIN_DEPOSIT"), dep,
           {{t1, QStringLiteral("NFO"), QStringLiteral("Y1"), QStringLiteral("Y1"), 100.0, 80.0, -20.0, 0.0, 60.0},
            {t2, QStringLiteral("MCX"), QStringLiteral("M1"), QStringLiteral("M1"), 100.0, 90.0, -10.0, 0.0, 80.0},
            {t1, QStringLiteral("MCX"), QStringLiteral("X1"), QStringLiteral("X1"), 10.0, 0.0, 0.0, 5.0, 100.0}});

    const auto n = dmargin::runDailyMarginCalc(s(), options({QStringLiteral("P1")}));
    EXPECT_EQ(n.deposits, 6);
    const QString cols = QStringLiteral("INIT, T1_MTM, T2_MTM, TOTAL, DEPOSIT, SHORT_MARGIN, SHORT_FINAL, DEPOSIT_FINAL, ACTYPE");
    const QStringList today{"MCX M1 200 30 20 225 0 0 -200 0 -",    // 200 + 20 + 5 (T1 MTM not in it); -25 back
                            "NFO P1 400 0 0 400 0 0 0 400 P",
                            "NFO S1 100 0 0 100 70 -30 - 40 -",     // short less than INIT: stays
                            "NSE X1 500 40 0 500 500 0 - 1000 -",   // the deposit left over
                            "SLB X1 50 0 0 50 50 0 - 0 -",          // no total margin: 0
                            "NFO Y1 100 50 0 150 0 0 -100 0 -"};    // -150: -50 back, -100 here
    EXPECT_EQ(rows(run, cols), today);
    const QString back = QStringLiteral("SHORT_MARGIN, SHORT_FINAL, DEPOSIT_FINAL");
    EXPECT_EQ(rows(t1, back), (QStringList{"MCX X1 0 - 100", "NFO Y1 0 -70 10"}));
    EXPECT_EQ(rows(t2, back), (QStringList{"MCX M1 0 -35 55"}));

    // A second Calc: the carry replaces itself; the earlier rows keep their own shortfall, and
    // the row not computed again gets no second leftover.
    dmargin::runDailyMarginCalc(s(), options({QStringLiteral("P1")}));
    EXPECT_EQ(rows(run, cols), today);
    EXPECT_EQ(rows(t1, back), (QStringList{"MCX X1 0 - 100", "NFO Y1 0 -70 10"}));
    EXPECT_EQ(rows(t2, back), (QStringList{"MCX M1 0 -35 55"}));
}

// The earlier balances: the two bill dates' MTM (not NSE's) in TOTAL only, the commodity
// pledge in neither total.
TEST_P(EarlierRunTest, BalancesTakeTheBillDatesMtm)
{
    client(QStringLiteral("A1"), 1000);
    margin(t1, QStringLiteral("A1"), QStringLiteral("NFO"), 0, 0, 40);
    margin(t1, QStringLiteral("A1"), QStringLiteral("NSE"), 0, 0, 99);
    insert(QStringLiteral("SYSADM.FOMARGIN_NC"), {"WDATE", "CODE", "TR_CODE", "EXCHANGE", "MTM"},
           {{t2, QStringLiteral("A1"), QStringLiteral("A1"), QStringLiteral("NCDEX"), 25.0},
            {t2, QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("NCDEX"), -60.0}});  // a profit adds nothing
    dmargin::runDailyMarginCalc(s(), options());
    const auto bal = [&] {
        return db().first(QStringLiteral("SELECT T1, T2, TOTAL, TOTAL_PEAK FROM SYSADM.MARGIN_BAL WHERE CLIENTCD = 'A1'"));
    };
    ASSERT_TRUE(bal());
    EXPECT_EQ(bal()->num(0), 40);
    EXPECT_EQ(bal()->num(1), 25);
    EXPECT_EQ(bal()->num(2), 1065);
    EXPECT_EQ(bal()->num(3), 1000);
    // The current screen's run stores 0 for both.
    DailyMarginOptions current = options();
    current.earlierScreen = false;
    dmargin::runDailyMarginCalc(s(), current);
    EXPECT_EQ(bal()->num(0), 0);
    EXPECT_EQ(bal()->num(2), 1000);
}

// Two workstations calculating the date at once: the second waits while the first holds the
// rows it has written (the date and the bill dates it carried back to), then replaces them;
// one set of rows stays.
TEST_P(EarlierRunTest, TwoWorkstationsLeaveOneSetOfRows)
{
    client(QStringLiteral("Y1"), 0);
    margin(run, QStringLiteral("Y1"), QStringLiteral("NFO"), 100, 100);
    margin(run, QStringLiteral("Z1"), QStringLiteral("NSE"), 50, 50);
    insert(QStringLiteral("SYSADM.MARGIN_DEPOSIT"), {"WDATE", "EXCH", "CLIENTCD", "ACTUALCODE", "TOTALMGN", "DEPOSIT", "SHORT_MARGIN"},
           {{t1, QStringLiteral("NFO"), QStringLiteral("Y1"), QStringLiteral("Y1"), 100.0, 80.0, -20.0}});
    const QString cols = QStringLiteral("TOTAL, DEPOSIT, SHORT_FINAL, DEPOSIT_FINAL");
    dmargin::runDailyMarginCalc(s(), options());
    const QStringList runRows = rows(run, cols), t1Rows = rows(t1, cols);
    ASSERT_EQ(runRows.size(), 2);
    auto other = workstation();
    {
        Transaction tx(s().db());
        dmargin::runDailyMarginCalc(s(), options());
        runWhileHeld(tx, *other, [&](Session& w) { dmargin::runDailyMarginCalc(w, options()); });
    }
    EXPECT_EQ(rows(run, cols), runRows);
    EXPECT_EQ(rows(t1, cols), t1Rows);
}

INSTANTIATE_TEST_SUITE_P(Engines, EarlierRunTest, ::testing::ValuesIn(enginesUnderTest()), engineParamName);

}  // namespace
}  // namespace tamvex::test
