#include <gtest/gtest.h>

#include <QThread>
#include <thread>

#include "DepositRunFixture.h"
#include "core/rules/ReplaceRows.h"
#include "core/schema/shared_tables/MarginBalanceTable.h"
#include "daily_margin/DailyMarginDates.h"
#include "daily_margin/DailyMarginListings.h"
#include "daily_margin/calc/DailyMarginOptions.h"
#include "daily_margin/calc/DailyMarginRun.h"
#include "daily_margin/DailyMarginTables.h"
#include "daily_margin/calc/EarlyPayin.h"
#include "platform/db/Db.h"
#include "supervision/TableCreate.h"

namespace tamvex::test {
namespace {

using dmargin::DailyMarginOptions;

class DailyMarginRunTest : public DepositRunTest {
protected:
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

    // The listings: every deposit row in client and exchange-rank order; the short ones alone.
    const auto listed = [&](const dmargin::Listing& l) {
        QStringList out;
        for (const Row& r : db().rows(l.sql, l.binds)) out << r.text(1) + QLatin1Char(' ') + r.text(2);
        return out;
    };
    EXPECT_EQ(listed(dmargin::BAL_SHOW(run, false)), (QStringList{"NSE A1", "NFO A1", "MCX A1", "NFO P1"}));
    EXPECT_EQ(listed(dmargin::SHOW_SRT(run)), (QStringList{"A1 -500", "A1 -100"}));

    // A second Calc of the date gives the same result (what it carried back is set, not added).
    dmargin::runDailyMarginCalc(s(), options({QStringLiteral("P1")}));
    EXPECT_EQ(rows(t1, QStringLiteral("DEPO_MTMT1, DEPO_DELVT1, DEPOSIT_FINAL")), (QStringList{"NSE A1 50 200 250"}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SYSADM.MARGIN_DEPOSIT WHERE WDATE = :D"), {{QStringLiteral("D"), run}}), 4);
}

// A second workstation's Calc waits while the first holds the previous bill date's rows, then
// replaces them: one set of rows stays.
TEST_P(DailyMarginRunTest, ASecondWorkstationWaitsAndOneSetOfRowsStays)
{
    client(QStringLiteral("A1"), 1000);
    margin(QStringLiteral("A1"), QStringLiteral("NFO"), 300);
    insert(QStringLiteral("SYSADM.MARGIN_DEPOSIT"), {"WDATE", "EXCH", "CLIENTCD", "ACTUALCODE", "TOTALMGN", "SHORT_MTM"},
           {{t1, QStringLiteral("NFO"), QStringLiteral("A1"), QStringLiteral("A1"), 100.0, -50.0}});
    dmargin::runDailyMarginCalc(s(), options());
    const QStringList runRows = rows(run, QStringLiteral("DEPOSIT, DEPOSIT_FINAL")), t1Rows = rows(t1, QStringLiteral("DEPO_MTMT1, DEPOSIT_FINAL"));
    auto other = workstation();
    {
        Transaction tx(s().db());
        RowReplace(s(), {QStringLiteral("Calc"), runDateText(t1)}).lock(QStringLiteral("SYSADM.MARGIN_DEPOSIT"), dateKey(t1));
        int done = 0;
        std::thread b([&] { done = dmargin::runDailyMarginCalc(other->session, options()).deposits > 0 ? 1 : -1; });
        QThread::msleep(1500);
        EXPECT_EQ(done, 0);
        tx.commit();
        b.join();
        EXPECT_EQ(done, 1);
    }
    EXPECT_FALSE(other->ui.waits.isEmpty());
    EXPECT_EQ(rows(run, QStringLiteral("DEPOSIT, DEPOSIT_FINAL")), runRows);
    EXPECT_EQ(rows(t1, QStringLiteral("DEPO_MTMT1, DEPOSIT_FINAL")), t1Rows);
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

// Bank receipts split by the fifth working day: realised on it in BRV, later or never in
// UNREL_BRV, which neither total counts; the three add up to the unticked balance.
TEST_P(DailyMarginRunTest, BankReceiptsSplitByRealisation)
{
    client(QStringLiteral("A1"), 1000);
    const QDate w = d("2024-06-21");
    insert(QStringLiteral("SYSADM.PARTYTRN"), {"PARTY_CD", "WDATE", "CREDIT", "DEBIT", "BILLNO", "REALDATE"},
           {{QStringLiteral("A1"), run, 300.0, 0.0, QStringLiteral("BRV1"), w},
            {QStringLiteral("A1"), run, 200.0, 0.0, QStringLiteral("BRV2"), d("2024-06-24")},
            {QStringLiteral("A1"), run, 50.0, 0.0, QStringLiteral("BRV3"), QVariant(QMetaType(QMetaType::QDate))}});
    const auto balances = [&](bool split) {
        DailyMarginOptions o = options();
        o.balRealDateWise = split;
        o.realisedBy = w;
        dmargin::runDailyMarginCalc(s(), o);
        const Row r = *db().first(QStringLiteral("SELECT NSEBAL, BRV, UNREL_BRV, TOTAL, TOTAL_PEAK FROM SYSADM.MARGIN_BAL WHERE WDATE = :D"),
                                  {{QStringLiteral("D"), run}});
        return QStringList{r.text(0), r.text(1), r.text(2), r.text(3), r.text(4)};
    };
    EXPECT_EQ(balances(false), (QStringList{"1550", "0", "0", "1550", "1550"}));
    EXPECT_EQ(balances(true), (QStringList{"1000", "300", "250", "1300", "1300"}));
}

// The firm's own codes split at commas only; a client without balances gets no deposit; a
// client whose margins add up to 0 gets its deposit on its first exchange.
TEST_P(DailyMarginRunTest, OwnAccountsClientsWithoutBalanceAndWithoutRequirement)
{
    client(QStringLiteral("P1"), 0);
    client(QStringLiteral("P2"), 0);
    client(QStringLiteral("Z1"), 700);
    margin(QStringLiteral("P1"), QStringLiteral("NFO"), 100);
    margin(QStringLiteral("P2"), QStringLiteral("NFO"), 100);
    margin(QStringLiteral("Z1"), QStringLiteral("NFO"), 500);
    margin(QStringLiteral("Z1"), QStringLiteral("MCX"), -500);
    dmargin::runDailyMarginCalc(s(), options(dmargin::splitProClients(QStringLiteral("P1, P2"))));
    EXPECT_EQ(rows(run, QStringLiteral("TOT_DEP, DEPOSIT, SHORT_MARGIN, DEPOSIT_FINAL, ACTYPE")),
              (QStringList{"NFO P1 - 0 0 100 P", "NFO P2 - 0 -100 0 -", "MCX Z1 700 -500 500 200 -", "NFO Z1 700 500 0 700 -"}));
}

// Leaving the date: the two bill dates before it (its own bill is not taken), the NG settlement
// starting on it, and the fifth working day over a holiday.
TEST_P(DailyMarginRunTest, DatesOfTheRunDate)
{
    db().exec(QStringLiteral("CREATE TABLE SYSADM.COBILL (CLIENTID VARCHAR(20), BDATE DATE)"));
    insert(QStringLiteral("SYSADM.COBILL"), {"CLIENTID", "BDATE"},
           {{QStringLiteral("A"), d("2023-06-05")}, {QStringLiteral("A"), d("2023-06-02")}, {QStringLiteral("B"), d("2023-06-02")},
            {QStringLiteral("A"), d("2023-06-01")}});
    insert(QStringLiteral("SYSADM.SETTFILE"), {"SETTNO", "PERIODFROM"}, {{QStringLiteral("NG2023105"), d("2023-06-05")}});
    auto dates = dmargin::lookUpDailyMarginDates(s(), d("2023-06-05"));
    EXPECT_EQ(dates.t1, d("2023-06-02"));
    EXPECT_EQ(dates.t2, d("2023-06-01"));
    EXPECT_EQ(dates.settNo, QStringLiteral("NG2023105"));
    EXPECT_EQ(dmargin::lookUpDailyMarginDates(s(), d("2023-06-01")).fifthWorkingDay, d("2023-06-08"));
    insert(QStringLiteral("SYSADM.HOLIDAY"), {"HDATE"}, {{d("2023-06-06")}});
    EXPECT_EQ(dmargin::lookUpDailyMarginDates(s(), d("2023-06-01")).fifthWorkingDay, d("2023-06-09"));
    EXPECT_EQ(dmargin::epiSettlements(QString()), (QStringList{"NG", "NU"}));
    EXPECT_EQ(dmargin::epiSettlements(QStringLiteral("NG20231059")), (QStringList{"NG2023", "NU2023"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, DailyMarginRunTest, ::testing::ValuesIn(enginesUnderTest()), engineParamName);

}  // namespace
}  // namespace tamvex::test
