// The new-system holdings (HOLD_NEW and HOLD): account balances from the "B" rows, pledge
// accounts and "L" rows, the pools by settlement and depository, early pay-in, the member's
// own codes, deposits and their take-off, and the same lines whether a date is read alone or
// as a later day of a period.
#include "HoldingFixture.h"

namespace tamvex::test {
namespace {

using holding::Builder;

class NewSystemHoldings : public HoldingTest {
protected:
    void SetUp() override
    {
        HoldingTest::SetUp();
        newSystemLedger();
    }
};

TEST_P(NewSystemHoldings, AccountsPoolsAndOwnCodesByDate)
{
    struct Case {
        QDate day;
        Builder builder;
        QString epiAccount;
        QStringList lines;
    };
    const QString pledge = "IN30000110000002|PLEDGE|C002|INF002A01022|25|0|25";
    const QString own = "IN30000110000001|CLNTBENE|OWN|INE001A01011|0|50|50";
    const QString u001 = "IN30000110000001|CLNTBENE|U001|INE001A01011|0|60|60";
    const QString pool = "NPOOL-N|POOL|U001|INX123456040X1|0|30|30";
    const Case cases[] = {
        {day(2024, 4, 1), Builder::HoldNew, "EPI-AC",
         {pledge, "NPOOL-N|POOL|C003|INE001A01011|0|-6|-6", own, "IN30000110000001|CLNTBENE|U001|INE001A01011|0|100|100", pool}},
        {day(2024, 4, 2), Builder::HoldNew, "EPI-AC",
         {"EPI-AC|EPI|C002|INE001A01011|0|5|5", pledge, "NPOOL-N|POOL|C003|INE001A01011|0|-6|-6", own, u001, pool}},
        // Without an early pay-in account the row stays under the pool account.
        {day(2024, 4, 2), Builder::HoldNew, "",
         {pledge, "NPOOL-N|EPI|C002|INE001A01011|0|5|5", "NPOOL-N|POOL|C003|INE001A01011|0|-6|-6", own, u001, pool}},
        {day(2024, 4, 3), Builder::HoldNew, "EPI-AC", {pledge, own, u001}},
        // Paid out on the 4th, booked on the 5th: in the BSE pool at CDSL on the 4th only.
        {day(2024, 4, 4), Builder::HoldNew, "EPI-AC", {"BPOOL-C|POOL|C002|INX123456040X1|0|10|10", pledge, own, u001}},
        {day(2024, 4, 5), Builder::HoldNew, "EPI-AC", {pledge, own, u001}},
        // HOLD: "B" rows of a pledge account are free, "L" rows pledged; pools gross, 0 kept.
        {day(2024, 4, 1), Builder::Hold, "EPI-AC",
         {"IN30000110000002|PLEDGE|C002|INF002A01022|0|25|25", "IN30000110000002|PLEDGE|C002|INX123456040X1|7|0|7",
          "NPOOL-N|POOL|C003|INE001A01011|0|0|0", own, "IN30000110000001|CLNTBENE|U001|INE001A01011|0|100|100", pool}},
        {day(2024, 4, 2), Builder::Hold, "EPI-AC",
         {"IN30000110000002|PLEDGE|C002|INF002A01022|0|25|25", "IN30000110000002|PLEDGE|C002|INX123456040X1|7|0|7",
          "NPOOL-N|POOL|C002|INE001A01011|0|5|5", "NPOOL-N|POOL|C003|INE001A01011|0|0|0", own, u001, pool}},
    };
    for (const Case& c : cases) {
        auto o = options();
        o.params.epi = c.epiAccount;
        EXPECT_EQ(linesOn(o, c.builder, c.day), c.lines) << c.day.toString(Qt::ISODate).toStdString() << " " << int(c.builder);
    }
}

// A code's rows count under each of its demat accounts; a row without a code, or whose
// code has no account, counts under none (not under an account without a code).
TEST_P(NewSystemHoldings, EachDematAccountOfACodeHoldsItsRows)
{
    account("BEN01", "IN300002", "30000001", "CLNTBENE");
    account("", "IN300009", "90000009", "CLNTBENE");
    move(day(2024, 4, 1), "B", "", "C001", "100002", 8, 0);
    move(day(2024, 4, 1), "B", "NOACC", "C001", "100002", 9, 0);
    const QStringList want{"IN30000110000002|PLEDGE|C002|INF002A01022|25|0|25",
                           "NPOOL-N|POOL|C003|INE001A01011|0|-6|-6",
                           "IN30000110000001|CLNTBENE|OWN|INE001A01011|0|50|50",
                           "IN30000230000001|CLNTBENE|OWN|INE001A01011|0|50|50",
                           "IN30000110000001|CLNTBENE|U001|INE001A01011|0|100|100",
                           "IN30000230000001|CLNTBENE|U001|INE001A01011|0|100|100",
                           "NPOOL-N|POOL|U001|INX123456040X1|0|30|30"};
    EXPECT_EQ(linesOn(options(), Builder::HoldNew, day(2024, 4, 1)), want);
    // Read as the second day of a period, the same lines.
    EXPECT_EQ(brief(linesOf(options(day(2024, 3, 31), day(2024, 4, 1)), Builder::HoldNew)[1]), want);
}

// A pool position that ended (paid out on the 3rd) and is booked again on the 5th holds only
// its new rows, the same whether the day is read alone or as a day of a period.
TEST_P(NewSystemHoldings, AnEndedPositionComesBackWithItsNewRowsOnly)
{
    add("SETTFILE", {{"SETTNO", "N2024062"}, {"PAYOUTDATE", day(2024, 4, 8)}});
    move(day(2024, 4, 5), "C", "C001", "POOL", "100003", 0, 12, {{"SETTNO", "N2024062"}, {"SCROLLNO", "S6"}, {"DPCODE", "IN300001"}});
    const QString again = "NPOOL-N|POOL|U001|INX123456040X1|0|12|12";
    const auto o = options(day(2024, 3, 31), day(2024, 4, 9));
    for (const Builder b : {Builder::HoldNew, Builder::Hold}) {
        EXPECT_FALSE(linesOn(o, b, day(2024, 4, 4)).join(' ').contains("U001|INX123456040X1")) << int(b);
        EXPECT_TRUE(linesOn(o, b, day(2024, 4, 5)).contains(again)) << int(b);
        const auto period = linesOf(o, b);
        int n = 0;
        for (QDate d = o.from; d <= o.to; d = d.addDays(1), ++n)
            EXPECT_EQ(brief(period[size_t(n)]), linesOn(o, b, d)) << int(b) << " " << d.toString(Qt::ISODate).toStdString();
    }
}

TEST_P(NewSystemHoldings, IgnoreNegativeHoldingKeepsOnlyLinesThatHoldSomething)
{
    auto o = options();
    o.params.epi = "EPI-AC";
    o.params.ignNegHold = true;
    const QString own = "IN30000110000001|CLNTBENE|OWN|INE001A01011|0|50|50";
    // The pool line of -6 (and HOLD's pool line of 0) are left out.
    EXPECT_EQ(linesOn(o, Builder::HoldNew, day(2024, 4, 1)),
              (QStringList{"IN30000110000002|PLEDGE|C002|INF002A01022|25|0|25", own,
                           "IN30000110000001|CLNTBENE|U001|INE001A01011|0|100|100", "NPOOL-N|POOL|U001|INX123456040X1|0|30|30"}));
    EXPECT_EQ(linesOn(o, Builder::Hold, day(2024, 4, 1)),
              (QStringList{"IN30000110000002|PLEDGE|C002|INF002A01022|0|25|25", "IN30000110000002|PLEDGE|C002|INX123456040X1|7|0|7",
                           own, "IN30000110000001|CLNTBENE|U001|INE001A01011|0|100|100", "NPOOL-N|POOL|U001|INX123456040X1|0|30|30"}));
}

TEST_P(NewSystemHoldings, DepositsByFirmAndTheirTakeOff)
{
    db().exec("UPDATE SYSADM.PARTYMST SET DPACCOUNTNO = '20000001' WHERE PAR_CODE = 'C001'");
    deposit(day(2024, 4, 1), "C001", "100001", 20, "CM");
    deposit(day(2024, 4, 1), "C001", "100001", 5, "NSECM");
    deposit(day(2024, 4, 1), "C002", "100002", 3, "X1");
    deposit(day(2024, 4, 1), "C003", "100002", 4, "X1");
    deposit(day(2024, 4, 1), "C003", "100002", -4, "X1");  // returned: nothing left
    struct Case {
        QString company;
        bool takeOff;
        QStringList deposits;  // the lines besides those of the ledger
    };
    const Case cases[] = {
        {"MERIDIAN", false, {"CMCOLL-AC|CM COLL|C002|INF002A01022|0|3|3", "CMCOLL-AC|CM COLL|U001|INE001A01011|0|25|25"}},
        {"MERIDIAN", true,
         {"CMCOLL-AC|CM COLL|C002|INF002A01022|0|3|3", "CMCOLL-AC|CM COLL|U001|INE001A01011|0|25|25",
          "IN30000120000001|BENF|U001|INE001A01011|0|-25|-25"}},
        {"TORVAN SECURITIES", false,
         {"COLL-AC|TM COLL|C002|INF002A01022|0|3|3", "CMCOLL-AC|CM COLL|U001|INE001A01011|20|0|20",
          "NSECM-AC|TM COLL|U001|INE001A01011|0|5|5"}},
        // Sorlen pledges each deposit under its reference and takes it off the client's own
        // account there: C001's two deposits net to nothing.
        {"SORLEN CAPITAL", false, {"X1|CLNTBENE|C002|INF002A01022|3|0|3"}},
    };
    auto o = options();
    const QStringList ledger = linesOn(o, Builder::HoldNew, day(2024, 4, 3));
    o.params.securityDeposit = true;
    for (const Case& c : cases) {
        s().gCompanyName = c.company;
        o.params.benMinusPlg = c.takeOff;
        QStringList got = linesOn(o, Builder::HoldNew, day(2024, 4, 3));
        for (const QString& l : ledger) got.removeOne(l);
        got.sort();
        QStringList want = c.deposits;
        want.sort();
        EXPECT_EQ(got, want) << c.company.toStdString() << " " << c.takeOff;
    }
}

// A later day of a period gives the lines that day gives when it is read alone.
TEST_P(NewSystemHoldings, PeriodDaysMatchSingleDays)
{
    deposit(day(2024, 4, 2), "C001", "100001", 20, "CM");
    deposit(day(2024, 4, 4), "C001", "100001", -20, "CM");
    auto o = options(day(2024, 3, 31), day(2024, 4, 6));
    o.params.securityDeposit = true;
    for (const Builder b : {Builder::HoldNew, Builder::Hold, Builder::Holding, Builder::Hesko}) {
        const auto period = linesOf(o, b);
        int day = 0;
        for (QDate d = o.from; d <= o.to; d = d.addDays(1), ++day)
            EXPECT_EQ(brief(period[size_t(day)]), linesOn(o, b, d)) << int(b) << " " << d.toString(Qt::ISODate).toStdString();
    }
}

}  // namespace
TAMVEX_ON_ENGINES(NewSystemHoldings);
}  // namespace tamvex::test
