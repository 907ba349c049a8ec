#include <gtest/gtest.h>

#include "core/rules/ReplaceRows.h"
#include "core/schema/MarginBalanceTable.h"
#include "daily_collateral/DailyFixture.h"
#include "daily_margin/DailyMarginOptions.h"
#include "daily_margin/DailyMarginRun.h"
#include "daily_margin/DailyMarginTables.h"
#include "platform/db/Db.h"
#include "supervision/TableCreate.h"

namespace tamvex::test {
namespace {

using dmargin::DailyMarginOptions;

class DailyMarginRunTest : public DailyDbTest {
protected:
    void SetUp() override
    {
        DailyDbTest::SetUp();
        TABLECREATE(s());
        dmargin::ensureDailyMarginTables(s());
    }
    const QDate run = d("2024-06-14"), t1 = d("2024-06-13");

    void client(const QString& code, double credit)
    {
        insert(QStringLiteral("SYSADM.PARTYMST"), {"PAR_CODE", "PAR_NAME", "GROUPCODE", "GROUPLEVEL1"},
               {{code, code, QStringLiteral("Sundry Debtors/Creditors"), QStringLiteral("Sundry Debtors")}});
        if (credit != 0)
            insert(QStringLiteral("SYSADM.PARTYTRN"), {"PARTY_CD", "WDATE", "CREDIT", "DEBIT"}, {{code, d("2024-06-01"), credit, 0.0}});
    }
    void margin(const QString& code, const QString& exch, double init, double peak = 0)
    {
        insert(QStringLiteral("SYSADM.FOMARGIN"), {"WDATE", "CLIENTCD", "ACTUALCODE", "EXCHANGE", "INITMARGIN", "MTMVALUE", "PEAKMGN",
                                                   "MARGIN", "MTMLOSS", "TOTALMGN"},
               {{run, code, code, exch, init, 0.0, peak, init, 0.0, init}});
    }
    DailyMarginOptions options(const QStringList& pro = {}) const
    {
        DailyMarginOptions o;
        o.runDate = run;
        o.t1Date = t1;
        o.rateDate = t1;
        o.proClients = pro;
        return o;
    }
    QStringList rows(const QDate& date, const QString& cols)
    {
        QStringList out;
        for (const Row& r : db().rows(QStringLiteral("SELECT EXCH, CLIENTCD, %1 FROM SYSADM.MARGIN_DEPOSIT WHERE WDATE = :D"
                                                     " ORDER BY CLIENTCD, EXCH").arg(cols),
                                      {{QStringLiteral("D"), date}})) {
            QStringList cells;
            for (int i = 0; i < r.size(); ++i) cells << (r.isNull(i) ? QStringLiteral("-") : r.text(i));
            out << cells.join(QLatin1Char(' '));
        }
        return out;
    }
};

// The deposit spread over NSE, NFO and MCX after the previous bill date's delivery shortfall
// took its part; the previous bill date's MTM shortfall covered; the firm's own account in full.
TEST_P(DailyMarginRunTest, AllocatesInOrderCarriesBackAndCoversOwnAccounts)
{
    client(QStringLiteral("A1"), 1000);
    client(QStringLiteral("P1"), 0);
    margin(QStringLiteral("A1"), QStringLiteral("NSE"), 600);
    margin(QStringLiteral("A1"), QStringLiteral("NFO"), 300);
    margin(QStringLiteral("A1"), QStringLiteral("MCX"), 500);
    margin(QStringLiteral("P1"), QStringLiteral("NFO"), 400);
    insert(QStringLiteral("SYSADM.MARGIN_DEPOSIT"),
           {"WDATE", "EXCH", "CLIENTCD", "ACTUALCODE", "TOTALMGN", "DEPOSIT", "DEPOSIT_MTM", "DEPOSIT_DELV", "SHORT_MTM", "SHORT_DELV"},
           {{t1, QStringLiteral("NSE"), QStringLiteral("A1"), QStringLiteral("A1"), 100.0, 0.0, 0.0, 0.0, -50.0, -200.0}});

    const auto n = dmargin::runDailyMarginCalc(s(), options({QStringLiteral("P1")}));
    EXPECT_EQ(n.deposits, 4);
    EXPECT_EQ(n.balances, 1);  // P1 has no balance
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT DELV_T1 FROM SYSADM.MARGIN_BAL WHERE CLIENTCD = 'A1'")).toDouble(), 200);
    EXPECT_EQ(rows(run, QStringLiteral("TOT_DEP, DEPOSIT, REM_DEP, SHORT_MARGIN, DEPOSIT_FINAL, ACTYPE")),
              (QStringList{"MCX A1 800 0 0 -500 0 -", "NFO A1 800 200 0 -100 200 -", "NSE A1 800 600 200 0 600 -",
                           "NFO P1 - 0 0 0 400 P"}));
    EXPECT_EQ(rows(t1, QStringLiteral("DEPO_MTMT1, DEPO_DELVT1, DEPOSIT_FINAL")), (QStringList{"NSE A1 50 200 250"}));

    // A second Calc of the date gives the same result (what it carried back is set, not added).
    dmargin::runDailyMarginCalc(s(), options({QStringLiteral("P1")}));
    EXPECT_EQ(rows(t1, QStringLiteral("DEPO_MTMT1, DEPO_DELVT1, DEPOSIT_FINAL")), (QStringList{"NSE A1 50 200 250"}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SYSADM.MARGIN_DEPOSIT WHERE WDATE = :D"), {{QStringLiteral("D"), run}}), 4);
}

// Peak collateral short of the worst peak snapshot: charged NFO first, NSE last.
TEST_P(DailyMarginRunTest, PeakShortfallChargedNfoFirst)
{
    client(QStringLiteral("A1"), 350);
    margin(QStringLiteral("A1"), QStringLiteral("NSE"), 0, 400);
    margin(QStringLiteral("A1"), QStringLiteral("NFO"), 0, 100);
    margin(QStringLiteral("A1"), QStringLiteral("MCX"), 0, 100);
    insert(QStringLiteral("SYSADM.PEAK_MAX_NEW"), {"WDATE", "CODE", "PEAK", "FILENO"},
           {{run, QStringLiteral("A1"), 300.0, QStringLiteral("01")}, {run, QStringLiteral("A1"), 300.0, QStringLiteral("01")},
            {run, QStringLiteral("A1"), 500.0, QStringLiteral("02")}});
    dmargin::runDailyMarginCalc(s(), options());
    // Requirement 600 (file 01), collateral 350: 250 short.
    EXPECT_EQ(rows(run, QStringLiteral("PEAK_REQ, TOT_PEAK, PEAK_DEPOSIT, SHORT_PEAK")),
              (QStringList{"MCX A1 600 350 0 -100", "NFO A1 600 350 0 -100", "NSE A1 600 350 350 -50"}));
}

// A failing Calc leaves the date's previous result.
TEST_P(DailyMarginRunTest, FailedCalcKeepsPreviousResult)
{
    client(QStringLiteral("A1"), 1000);
    margin(QStringLiteral("A1"), QStringLiteral("NSE"), 600);
    dmargin::runDailyMarginCalc(s(), options());
    db().exec(QStringLiteral("DROP TABLE SYSADM.TRNMAST_SUMM"));
    EXPECT_ANY_THROW(dmargin::runDailyMarginCalc(s(), options()));
    EXPECT_EQ(rows(run, QStringLiteral("DEPOSIT")), (QStringList{"NSE A1 600"}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SYSADM.MARGIN_BAL WHERE WDATE = :D"), {{QStringLiteral("D"), run}}), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, DailyMarginRunTest, ::testing::ValuesIn(enginesUnderTest()), engineParamName);

}  // namespace
}  // namespace tamvex::test
