// The Calc of "Rplg<=FinBal": the clients' balances spread by the ratio masters over their
// active segments, the bank balance given to the largest shares, the firm's own rows.
#include "balance_report/BalanceFixture.h"
#include "balance_report/allocation/RatioAllocation.h"

namespace tamvex::test {
namespace {

using balance::RatioInputs;

const QDate kCalcDay(2026, 12, 15), kCalcT1(2026, 12, 14);

class RatioAllocation : public BalanceDbTest {
protected:
    void calc(const QString& proClient = {}, const QString& memberId = QStringLiteral("M1"))
    {
        RatioInputs in;
        in.date = kCalcDay;
        in.mtmT1 = kCalcT1;
        in.proClient = proClient;
        in.ledgerTable = QStringLiteral("DRCRCODE");
        in.memberId = memberId;
        balance::showdata_SUMV(s(), in);
    }
    // "EXCH CLIENTCD BAL_RATIO BAL_ALLO BANK BALMAX ACTYPE" of the result.
    QStringList result() { return rowsOf("EN_PEAK_FINAL_N", kCalcDay, {"EXCH", "CLIENTCD", "BAL_RATIO", "BAL_ALLO", "BANK", "BALMAX", "ACTYPE"}); }
};

TEST_P(RatioAllocation, SpreadsBalancesByThePercentagesOfTheActiveSegments)
{
    masterRatio(QStringLiteral("CM"), 60);
    masterRatio(QStringLiteral("FO"), 40);
    masterRatio(QStringLiteral("MCX"), 0);
    client(QStringLiteral("K"), 100000, kCalcDay);
    registered(QStringLiteral("K"), kCalcDay, {"CM", "FO"});
    client(QStringLiteral("ONLYCM"), 100000, kCalcDay, QStringLiteral("UCC9"));
    registered(QStringLiteral("UCC9"), kCalcDay, {"CM"});
    registered(QStringLiteral("UCC9"), kCalcDay, {"FO"}, QStringLiteral("N"));
    client(QStringLiteral("OWN"), 100000, kCalcDay);
    ownRatio(QStringLiteral("OWN"), QStringLiteral("FO"), 100);
    ownRatio(QStringLiteral("OWN"), QStringLiteral("NCOM"), 50);
    registered(QStringLiteral("OWN"), kCalcDay, {"FO", "NCOM", "CM"});
    client(QStringLiteral("THREE"), 100000, kCalcDay);
    for (const char* seg : {"CD", "MCX", "SLB"}) ownRatio(QStringLiteral("THREE"), QString::fromLatin1(seg), 1);
    registered(QStringLiteral("THREE"), kCalcDay, {"CD", "MCX", "SLB"});
    client(QStringLiteral("DEBIT"), -5000, kCalcDay);
    registered(QStringLiteral("DEBIT"), kCalcDay, {"CM"});
    for (int run = 0; run < 2; ++run) {
        calc();
        // No bank balance: each segment's largest share gets a bank part of 0.
        EXPECT_EQ(result(), (QStringList{"CD THREE 33.33 33330.00 0.00 33330.00 C",       //
                                         "CM K 60.00 60000.00 - 60000.00 C",              //
                                         "CM M1 0.00 - - - P",                            //
                                         "CM ONLYCM 100.00 100000.00 0.00 100000.00 C",   //
                                         "FO K 40.00 40000.00 - 40000.00 C",              //
                                         "FO M1 0.00 - - - P",                            //
                                         "FO OWN 66.67 66670.00 0.00 66670.00 C",         //
                                         "MCX THREE 33.33 33330.00 0.00 33330.00 C",      //
                                         "NCOM OWN 33.33 33330.00 0.00 33330.00 C",       //
                                         "SLB THREE 33.33 33330.00 0.00 33330.00 C"}));
    }
    EXPECT_EQ(rowsOf("EN_BAL_RPLG", kCalcDay, {"CLIENTCD", "T1BAL", "TOTAL"}, QStringLiteral("CLIENTCD")).first(),
              QStringLiteral("DEBIT 0.00 0.00"));
}

TEST_P(RatioAllocation, FoldsTheFirmsCodesAndFloorsByTheMastersCharge)
{
    masterRatio(QStringLiteral("CM"), 100);
    client(QStringLiteral("P1"), 20000, kCalcDay);
    registered(QStringLiteral("P1"), kCalcDay, {"CM"});
    client(QStringLiteral("A"), 60000, kCalcDay);
    client(QStringLiteral("B"), 60000, kCalcDay);
    registered(QStringLiteral("A"), kCalcDay, {"CM"});
    registered(QStringLiteral("B"), kCalcDay, {"CM"});
    insert("EN_BALMST", {"EXCH", "CODE", "CHRG"}, {{"CM", "A", 75000}, {"CM", "B", 50000}});
    calc(QStringLiteral("X,P1"));
    EXPECT_EQ(rowsOf("EN_PEAK_FINAL_N", kCalcDay, {"CLIENTCD", "SAVED_BAL", "BALMAX", "ACTYPE"}),
              (QStringList{"A 75000.00 75000.00 C", "B 50000.00 60000.00 C", "M1 - - P"}));
}

TEST_P(RatioAllocation, GivesTheBankBalanceToTheLargestShares)
{
    masterRatio(QStringLiteral("CM"), 100);
    client(QStringLiteral("A"), 60000, kCalcDay);
    client(QStringLiteral("B"), 40000, kCalcDay);
    registered(QStringLiteral("A"), kCalcDay, {"CM"});
    registered(QStringLiteral("B"), kCalcDay, {"CM"});
    cash(kCalcT1, QStringLiteral("CM"), 150000, 70000);
    calc();
    EXPECT_EQ(rowsOf("EN_PEAKBAL_N", kCalcDay, {"CLIENTCD", "BANK", "BAL_FINAL"}),
              (QStringList{"A 60000.00 0.00", "B 10000.00 30000.00", "M1 - -"}));
    EXPECT_EQ(rowsOf("EN_PEAK_UNALLO", kCalcDay, {"EXCH", "UNALLO_FUND", "BANK_BAL", "RATIO", "BANK_ALLO"}, QStringLiteral("EXCH")),
              QStringList{"CM 50000.00 70000.00 100.00 70000.00"});
}

TEST_P(RatioAllocation, SplitsTheBankByShortfallsAndPassesOnWhatASegmentCannotTake)
{
    masterRatio(QStringLiteral("CM"), 50);
    masterRatio(QStringLiteral("FO"), 50);
    for (const char* c : {"A", "B"}) {
        client(QString::fromLatin1(c), c[0] == 'A' ? 60000 : 20000, kCalcDay);
        registered(QString::fromLatin1(c), kCalcDay, {"CM", "FO"});
    }
    // CM: A 30000, B 10000 against cash 10000 -> short 30000; FO: the same against 30000 ->
    // short 10000. The bank of 100000 goes 75/25: CM's 75000 is more than its 40000.
    cash(kCalcT1, QStringLiteral("CM"), 10000, 100000);
    cash(kCalcT1, QStringLiteral("FO"), 30000);
    calc();
    EXPECT_EQ(rowsOf("EN_PEAK_UNALLO", kCalcDay, {"EXCH", "UNALLO_FUND", "RATIO", "BANK_ALLO"}, QStringLiteral("EXCH")),
              (QStringList{"CM -30000.00 75.00 75000.00", "FO -10000.00 25.00 25000.00"}));
    // FO: A takes all 25000 of its share; the 35000 CM could not take goes to FO's B.
    EXPECT_EQ(rowsOf("EN_PEAKBAL_N", kCalcDay, {"EXCH", "CLIENTCD", "BAL_ALLO", "BANK"}),
              (QStringList{"CM A 30000.00 30000.00", "CM B 10000.00 10000.00", "CM M1 - -", "FO A 30000.00 25000.00",
                           "FO B 10000.00 10000.00", "FO M1 - -"}));
}

TEST_P(RatioAllocation, GivesTheFirmsRowTheCashLeftWhenItHasABalance)
{
    masterRatio(QStringLiteral("CM"), 100);
    client(QStringLiteral("A"), 60000, kCalcDay);
    client(QStringLiteral("M1"), 1000, kCalcDay);
    registered(QStringLiteral("A"), kCalcDay, {"CM"});
    cash(kCalcDay, QStringLiteral("CM"), 100000, {}, 5000);
    calc();
    // M1's own balance is its share (1000 at 0% of nothing... kept), then 100000 - 61000 + 5000.
    const QStringList rows = rowsOf("EN_PEAK_FINAL_N", kCalcDay, {"CLIENTCD", "BALMAX", "ACTYPE"});
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], QStringLiteral("A 60000.00 C"));
    EXPECT_EQ(rows[1].section(QLatin1Char(' '), 0, 0), QStringLiteral("M1"));
    EXPECT_EQ(rows[1].section(QLatin1Char(' '), 2), QStringLiteral("P"));
}

TAMVEX_ON_ENGINES(RatioAllocation);

}  // namespace
}  // namespace tamvex::test
