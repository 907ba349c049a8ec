// The capital-market collector: cash per segment with margin accounts, deposits, collateral
// securities, margin accounts and custodial participants, per day of a period, on both engines.
#include "ClearingFixture.h"

using namespace tamvex;
using namespace tamvex::test::clearing;

namespace {

class CapitalStaging : public ClearingTest {
protected:
    void stage(const QDate& from = kDay1, const QDate& to = kDay3) { stageCapitalMarket(s(), {from, to}); }
};

TEST_P(CapitalStaging, CashPerSegmentRolledForwardWithMarginAccounts)
{
    party("A1", {1, 3}, {{"MARGINACCOUNT", "MA1"}, {"TMMARGINACCOUNTCODE", "TM1"}});
    party("B1", {8});           // F&O only, no postings: a zero row
    party("C1", {3}, {});       // not active in the cash market: its NSE postings count nowhere
    party("D1", {21, 22, 13});  // commodity segments and currency
    const QDate before = kDay1.addDays(-30);
    posting("A1", before, 1000, "NFO");
    posting("A1", kDay2, 200);                                     // empty segment counts as NFO
    posting("A1", kDay1, -300, "NSE");
    posting("A1", kDay3, 50, "BSE");
    posting("A1", kDay1, 999, "NFO", {{"SCRIPCD", "F&OMT"}});      // a margin transfer on its own code: left out
    posting("MA1", kDay1, 500, "NFO", {{"SCRIPCD", "F&OMT"}});     // its margin account: counted
    posting("MA1", kDay2, 70, "NCDEX");                            // no cash segment
    posting("C1", kDay1, 400, "NSE");
    posting("D1", before, 10, "NCOM");
    posting("D1", kDay2, 20, "BCOM");
    posting("D1", kDay1, 888, "CD");                               // no currency back office: no CD cash
    posting("TM1", before, 40, "NFO");
    posting("TM1", kDay3, -15, "NSE");
    stage();

    EXPECT_EQ(staged("FIN_EN_ZRV", kDay1),
              QStringList({"CM A1 -300", "FO A1 1500", "FO B1 0", "FO C1 0", "BCOM D1 0", "CD D1 0", "NCOM D1 10"}));
    EXPECT_EQ(staged("FIN_EN_ZRV", kDay2),
              QStringList({"CM A1 -300", "FO A1 1700", "FO B1 0", "FO C1 0", "BCOM D1 20", "CD D1 0", "NCOM D1 10"}));
    EXPECT_EQ(staged("FIN_EN_ZRV", kDay3).mid(0, 2), QStringList({"CM A1 -250", "FO A1 1700"}));
    // The trading-member margin account: only segments with postings up to the day.
    EXPECT_EQ(staged("TFIN_EN_ZRV", kDay2), QStringList({"FO A1 40"}));
    EXPECT_EQ(staged("TFIN_EN_ZRV", kDay3), QStringList({"CM A1 -15", "FO A1 40"}));

    // A rerun leaves one set of rows per day.
    stage();
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.FIN_EN_ZRV").toInt(), 21);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.TFIN_EN_ZRV").toInt(), 4);
}

TEST_P(CapitalStaging, CurrencyLedgerOnlyFromTheCurrencyBackOffice)
{
    party("D1", {13}, {{"TMMARGINACCOUNTCODE", "TMD"}});
    posting("D1", kDay1, 100, {}, {{"EXCHANGE", "NSE"}}, "CURR");
    posting("D1", kDay1, 9, {}, {{"EXCHANGE", "NSE"}, {"SCRIPCD", "CDSMAR"}}, "CURR");
    posting("CMA", kDay1, 30, {}, {{"EXCHANGE", "NSE"}}, "CURR");   // the margin account of D1 on NSE
    posting("CMA", kDay1, 7, {}, {{"EXCHANGE", "MCX"}}, "CURR");    // another exchange's
    posting("TMD", kDay2, 5, {}, {{"EXCHANGE", "NSE"}}, "CURR");
    insert("CURR.CUPARTYMST_FIXES", {{"PARTY_CD", "D1"}, {"EXCHANGE", "NSE"}, {"MARGINACCOUNT", "CMA"}});
    s().gCurrLink = "CURR";
    stage(kDay1, kDay2);
    EXPECT_EQ(staged("FIN_EN_ZRV", kDay1), QStringList({"CD D1 130"}));
    EXPECT_EQ(staged("TFIN_EN_ZRV", kDay1), QStringList());
    EXPECT_EQ(staged("TFIN_EN_ZRV", kDay2), QStringList({"CD D1 5"}));
}

TEST_P(CapitalStaging, DepositsAndGuaranteesLiveOnTheDay)
{
    party("A1", {1});
    deposit("SYSADM", "A1", "FDR", "NSE", 1000, kDay1.addDays(-10), kDay2);     // matures on day 2: counts then, not on day 3
    deposit("SYSADM", "A1", "FDR", "BSE", 300, kDay1.addDays(-10), kDay3);      // a second CM row
    deposit("SYSADM", "A1", "FDR", "NFO", 500, kDay1.addDays(-10), kDay3);
    deposit("SYSADM", "A1", "FDR", "NFO", 500, kDay2, kDay3, "RELEASE");        // released in full from day 2
    deposit("SYSADM", "A1", "BG", "NSE-SX", 700, kDay1, kDay3);
    deposit("SYSADM", "A1", "BG", "MCX", 200, kDay1, kDay3);                    // any other segment: FO
    deposit("SYSADM", "A1", "BG", "MCX", 250, kDay1, kDay3, "RELEASE");         // over-released: no row
    stage();
    EXPECT_EQ(staged("FDR_EN_ZRV", kDay1), QStringList({"CM A1 300", "CM A1 1000", "FO A1 500"}));
    EXPECT_EQ(staged("FDR_EN_ZRV", kDay2), QStringList({"CM A1 300", "CM A1 1000"}));
    EXPECT_EQ(staged("FDR_EN_ZRV", kDay3), QStringList({"CM A1 300"}));
    EXPECT_EQ(staged("BG_EN_ZRV", kDay1), QStringList({"CD A1 700"}));
}

TEST_P(CapitalStaging, CollateralSecuritiesValuedOnTheValuationDate)
{
    party("A1", {3});
    party("P1", {3});
    insert("SYSADM.TMMASTER", {{"TMID", "90011"}, {"CLIENTID", "P1"}, {"EXCHANGE", "NFO"}});
    client("X1", {{"GROUPCODE", "Other"}, {"ACTIVEFLAG", flags({3})}});  // not a Sundry party: left out
    settlement("NG2024150", kDay1.addDays(-3));  // valuation date of every day: 9 August
    settlement("NA2024151", kDay2);               // not an NG settlement
    const QDate v = kDay1.addDays(-3);
    valued("S1", "EQ", 100, 50, v);
    valued("S2", "GSEC", 10, 100, v);
    valued("S3", "EQ", 0, 100, v);  // a rate of 0: left out
    insert("SYSADM.SHAREMST", {{"SH_CODE", "S4"}, {"ISINCODE", "INES4"}});
    insert("SYSADM.CLGRATE", {{"CLG_SCRIPCD", "S4"}, {"CDATE", v}, {"CLG_RATE", 20}, {"RATE_VAR_NOELM", 10}});
    collateral("A1", "S1", kDay1.addDays(-5), 10);                                // client
    collateral("A1", "S1", kDay2, -4);
    collateral("A1", "S2", kDay1, 3, {{"TRADING_CODE", "own"}});                  // own in any case: pro
    collateral("A1", "S2", kDay1, 2, {{"TRADING_CODE", QVariant()}});             // empty trading code: a client's
    collateral("A1", "S1", kDay1, 1, {{"TRADING_CODE", "12345"}});                // equals TM_ID: pro
    collateral("A1", "S3", kDay1, 5);
    collateral("A1", "S4", kDay1, 5, {{"SEGMENT", "CURRENCY"}});                  // clearing rate, segment CD
    collateral("A1", "S1", kDay1, 6, {{"TRXTYPE", "B"}, {"SEGMENT", "NCOM"}});    // "B": FO, client
    collateral("P1", "S1", kDay1, 2, {{"TRXTYPE", "B"}});                         // "B" of an F&O member: pro
    collateral("X1", "S1", kDay1, 9);
    stage();
    const QString ac = ", ACTYPE, SH_TYPE";
    EXPECT_EQ(staged("STOCK_EN_ZRV", kDay1, ac),
              QStringList({"CD A1 10 C EQ", "FO A1 800 C EQ", "FO A1 20 C GSEC", "FO A1 50 P EQ", "FO A1 30 P GSEC", "FO P1 100 P EQ"}));
    EXPECT_EQ(staged("STOCK_EN_ZRV", kDay2, ac).value(1), "FO A1 600 C EQ");
}

TEST_P(CapitalStaging, ValuationDateIsTheDayItselfWithoutAnEarlierSettlement)
{
    party("A1", {3});
    valued("S1", "EQ", 100, 100, kDay2);
    collateral("A1", "S1", kDay1, 1);
    s().gAsOnDate = "01-01-2024";
    stage();
    EXPECT_EQ(staged("STOCK_EN_ZRV", kDay1), QStringList());
    EXPECT_EQ(staged("STOCK_EN_ZRV", kDay2), QStringList({"FO A1 100"}));
    EXPECT_EQ(s().gAsOnDate, "01-01-2024");
}

TEST_P(CapitalStaging, CustodialParticipantsOfTheCapitalMarketPerDay)
{
    cpMaster("CPB", "BSE", kDay1);
    cpMaster("CPM", "MCX", kDay1);
    cpMaster("CPF", "FO", kDay2);
    stage();
    stage();
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.EN_CP WHERE UDATE = :D", {{"D", kDay1}}).toInt(), 1);
    EXPECT_EQ(db().scalar("SELECT CPCODE FROM SYSADM.EN_CP WHERE UDATE = :D", {{"D", kDay2}}).toString(), "CPF");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.EN_CP WHERE UDATE = :D", {{"D", kDay3}}).toInt(), 0);
}

TEST_P(CapitalStaging, AFailingDayKeepsItsEarlierRows)
{
    party("A1", {3});
    posting("A1", kDay1, 100, "NFO");
    stage(kDay1, kDay1);
    posting("A1", kDay1, 50, "NFO");
    db().exec("DROP TABLE SYSADM.CLGRATE");
    EXPECT_THROW(stage(kDay1, kDay1), DbError);
    EXPECT_EQ(staged("FIN_EN_ZRV", kDay1), QStringList({"FO A1 100"}));
}

TAMVEX_ON_ENGINES(CapitalStaging);

}  // namespace
