// The pay-in computation: obligations of both families, held stock, scrolls per receipt date,
// the POA rule, "Include All", "Ignore Scrip", the missing-ISIN list, the early pay-in
// dates and the exchange obligation.
#include <thread>

#include "PayinEditFixture.h"
#include "core/rules/ReplaceRows.h"
#include "core/screen/Refusal.h"
#include "payin/payin_edit/PayinCalc.h"

namespace tamvex::test::payinedit {

using namespace payin;

class CalcPayinTest : public PayinEditTest {
protected:
    CalcPayinResult calc(const QDate& date, const QString& sett = "NN24100", std::function<void(CalcPayinOptions&)> more = {})
    {
        CalcPayinOptions o;
        o.settNo = sett;
        o.benCode = "CUSPA";
        o.payinDate = date;
        if (more) more(o);
        return calcPayin(s(), o);
    }
};

TEST_P(CalcPayinTest, NetBalanceRowsPerScrollReceivedSinceTheDate)
{
    scrip("S1");
    for (const char* c : {"A", "D", "E", "F"}) client(c);
    client("B", {{"POAFLAG", "Y"}});
    // A owes 70 (a sale of 100 less 30 delivered); his stock came in three scrolls.
    owes("A", "S1", 100);
    ledger("C", "A", {}, "S1", 0, 30, {{"SETTNO", "NN24100"}});
    unpaid("A", "S1", 20, kTrade.addDays(-5), "SC0");
    unpaid("A", "S1", 40, kTrade.addDays(-2), "SC1");
    unpaid("A", "S1", 50, kTrade, "SC2", "01208160");  // CDSL
    owes("B", "S1", 10);  // a POA client
    unpaid("B", "S1", 10, kTrade, "SB");
    // D owes through the firm's pool account.
    ledger("B", "POOL01", "D", "S1", 15, 0, {{"SETTNO", "NN24100"}});
    unpaid("D", "S1", 5, kTrade, "SD");
    // E's credits equal his debits; F holds nothing net.
    owes("E", "S1", 10);
    ledger("C", "E", {}, "S1", 0, 10, {{"SETTNO", "NN24100"}});
    unpaid("E", "S1", 10, kTrade, "SE");
    owes("F", "S1", 10);
    unpaid("F", "S1", 10, kTrade, "R1");
    ledger("U", "CUSPA", "F", "S1", 0, 10, {{"DDATE", kTrade}, {"SCROLLNO", "R2"}});

    CalcPayinResult r = calc(kTrade.addDays(-1));
    EXPECT_TRUE(r.computed);
    EXPECT_EQ(payinRows(), (std::vector<QStringList>{{"A", "S1", "70", "110", "50", "CUSPA", "SC2", "C"},
                                                      {"D", "S1", "15", "5", "5", "CUSPA", "SD", "N"}}));
    EXPECT_EQ(payinRows("DDATE, RECTYPE, DEMCHARG, HOLDING1, HOLDING2, TRFBAL").front(),
              (QStringList{"2024-06-11", "1", "N", "0", "0", ""}));

    // An earlier date takes every scroll since; the date already done is not done again.
    db().exec("DELETE FROM SYSADM.BENPAYIN");
    calc(kTrade.addDays(-5));
    EXPECT_EQ(payinRows("SCROLLNO, BENBAL, REF_SETTNO", "NN24100").size(), 4u);
    r = calc(kTrade.addDays(-5));
    EXPECT_FALSE(r.computed);
    EXPECT_EQ(r.inserted, 0);
    EXPECT_EQ(payinRows().size(), 4u);

    // POA clients when the parameters say so; "Include All" also takes F, whose held stock is 0.
    insert("SYSADM.PARAMETERS", {{"POAINPAYIN", "Y"}});
    calc(kTrade, "NN24100", [](CalcPayinOptions& o) {
        o.refresh = true;
        o.includeAll = true;
    });
    EXPECT_EQ(payinRows("CLIENTCD, DEMBAL, BENBAL, SCROLLNO"),
              (std::vector<QStringList>{{"A", "110", "50", "SC2"}, {"B", "10", "10", "SB"}, {"D", "5", "5", "SD"}, {"F", "0", "10", "R1"}}));
}

TEST_P(CalcPayinTest, ScrollDateFamilyCountsUnscrolledDebitsAgainstScrolledCredits)
{
    scrip("S1");
    client("A", {{"DEMAPPLIED", "N"}});
    client("G");
    client("H", {{"BRANCHIND", "XX"}});  // no branch row: left out
    ledger("C", "A", {}, "S1", 100, 0, {{"SETTNO", "NW24100"}});
    ledger("C", "A", {}, "S1", 0, 30, {{"SETTNO", "NW24100"}, {"SCROLLDATE", kTrade}});
    ledger("B", "POOL01", "A", "S1", 20, 0, {{"SETTNO", "NW24100"}});
    ledger("C", "G", {}, "S1", 40, 0, {{"SETTNO", "NW24100"}});
    ledger("B", "POOL01", "G", "S1", 40, 0, {{"SETTNO", "NW24100"}});
    ledger("C", "H", {}, "S1", 40, 0, {{"SETTNO", "NW24100"}});
    for (const char* c : {"A", "G", "H"}) unpaid(c, "S1", 80, kTrade, "SC");
    calc(kTrade, "NW24100");
    EXPECT_EQ(payinRows("CLIENTCD, TRNBAL, DEMCHARG", "NW24100"), (std::vector<QStringList>{{"A", "50", "Y"}}));

    // A settlement of neither family computes nothing.
    owes("A", "S1", 10, "XX24100");
    EXPECT_EQ(calc(kTrade, "XX24100").inserted, 0);
}

TEST_P(CalcPayinTest, ARunWithoutDateTakesEveryScrollOncePerAccount)
{
    scrip("S1");
    client("A");
    owes("A", "S1", 100);
    unpaid("A", "S1", 20, kTrade.addDays(-30), "OLD");
    unpaid("A", "S1", 30, kTrade, "NEW");
    unpaid("A", "S1", 60, kTrade, "P1", "IN300999", "POOLHO");
    EXPECT_EQ(calc({}).inserted, 2);
    EXPECT_FALSE(calc({}).computed);
    EXPECT_EQ(payinRows("SCROLLNO, DDATE"), (std::vector<QStringList>{{"NEW", ""}, {"OLD", ""}}));
    // Another account of the preference list still computes; an empty Ben Code takes the
    // client's branch account, but holds nothing without "Include All".
    calc({}, "NN24100", [](CalcPayinOptions& o) { o.benCode = "POOLHO"; });
    EXPECT_EQ(payinRows("BENCODE, SCROLLNO").size(), 3u);
    calc({}, "NN24100", [](CalcPayinOptions& o) {
        o.benCode.clear();
        o.refresh = true;
    });
    EXPECT_TRUE(payinRows().empty());
    calc({}, "NN24100", [](CalcPayinOptions& o) {
        o.benCode.clear();
        o.includeAll = true;
    });
    EXPECT_EQ(payinRows("BENCODE, DEMBAL, BENBAL"), (std::vector<QStringList>{{"POOLHO", "0", "60"}}));
}

TEST_P(CalcPayinTest, ARefreshOfPostedRowsIsRefusedAndChangesNothing)
{
    scrip("S1");
    client("A");
    owes("A", "S1", 100);
    unpaid("A", "S1", 20, kTrade, "S0");
    unpaid("A", "S1", 30, kTrade, "S9");
    calc({});
    db().exec("UPDATE SYSADM.BENPAYIN SET TRFBAL = 20, TRFFLAG = 'Y' WHERE SCROLLNO = 'S0'");
    const std::vector<QStringList> before = payinRows("SCROLLNO, TRFFLAG");
    const QString said = "Settlement NN24100 has 1 work row posted to the demat ledger: a refresh would lose what the pay-in"
                         " files and the posting's Delete need. Delete the posting first (menu \"Delete\"); nothing was refreshed.";
    EXPECT_EQ(postedPayinRows(s(), "NN24100"), 1);
    for (const std::function<void()>& refresh : std::vector<std::function<void()>>{
             [&] { calc({}, "NN24100", [](CalcPayinOptions& o) { o.refresh = true; }); },
             [&] { deletePayinRows(s(), "NN24100"); }}) {
        try {
            refresh();
            ADD_FAILURE() << "the posted rows were refreshed";
        } catch (const kit::Refusal& e) {
            EXPECT_EQ(e.text(), said);
        }
        EXPECT_EQ(payinRows("SCROLLNO, TRFFLAG"), before);
    }
    // Unposted, the rows refresh.
    db().exec("UPDATE SYSADM.BENPAYIN SET TRFFLAG = NULL");
    EXPECT_EQ(deletePayinRows(s(), "NN24100"), 2);
}

TEST_P(CalcPayinTest, IgnoreScripCodesAreTakenAsTyped)
{
    client("A");
    for (const char* sc : {"S1", "S2", "S3"}) {
        scrip(sc);
        owes("A", sc, 10);
        unpaid("A", sc, 10, kTrade, "SC");
    }
    insert("SYSADM.BENPAYIN", {{"SETTNO", "NN24200"}, {"CLIENTCD", "A"}, {"SCRIPCD", "S1"}});
    struct Case {
        const char* typed;
        std::vector<QStringList> left;
    };
    for (const Case& c : {Case{"S1,S2", {{"S3"}}}, Case{"S1, S2", {{"S2"}, {"S3"}}}, Case{"S1'; DELETE", {{"S1"}, {"S2"}, {"S3"}}}}) {
        db().exec("DELETE FROM SYSADM.BENPAYIN WHERE SETTNO = 'NN24100'");
        calc(kTrade, "NN24100", [&](CalcPayinOptions& o) { o.ignoreScrips = c.typed; });
        EXPECT_EQ(payinRows("SCRIPCD"), c.left) << c.typed;
    }
    EXPECT_EQ(payinRows("SCRIPCD", "NN24200").size(), 1u);  // another settlement's rows stay
}

TEST_P(CalcPayinTest, ScripsWithoutIsinAreListed)
{
    client("A");
    scrip("S1");
    scrip("S2", "");
    insert("SYSADM.SHAREMST", {{"SH_CODE", "S3"}, {"SH_NAME", "NO ISIN"}, {"SH_SYMBOL", "NOISIN"}, {"SH_SERIES", "EQ"}});
    for (const char* sc : {"S1", "S2", "S3"}) {
        owes("A", sc, 10);
        unpaid("A", sc, 10, kTrade, "SC");
    }
    const CalcPayinResult r = calc(kTrade);
    ASSERT_EQ(r.missingIsin.size(), 2u);
    EXPECT_EQ(r.missingIsin[0].code, "S2");
    EXPECT_EQ(r.missingIsin[1].symbol, "NOISIN");
}

TEST_P(CalcPayinTest, EarlyPayinDatesAreReceiptsStillHeldBeforeTheBound)
{
    const QDate d1 = kTrade.addDays(-3), d2 = kTrade.addDays(-1);
    unpaid("A", "S1", 10, d1, "X");
    unpaid("A", "S1", 10, d2, "Y");
    ledger("U", "CUSPA", "A", "S1", 0, 10, {{"DDATE", d2}, {"SCROLLNO", "Y"}});  // delivered the same day
    unpaid("B", "S1", 10, d2, "Z", "IN300999", "OTHER");                          // another account
    unpaid("A", "S1", 10, kPayout, "LATE");
    unpaid("A", "S1", 10, kTrade, "C1", "IN300999", "CUSPA");
    ledger("U", "CUSPA", "A", "S1", 10, 0, {{"DDATE", kTrade}}, "SYSADM.DEMATLGR_CUSA");
    struct Case {
        QDate from, before;
        bool cusa;
        std::vector<QDate> dates;
    };
    for (const Case& c : {Case{{}, kPayout, false, {d1, kTrade}}, Case{d2, kPayout, false, {kTrade}},
                          Case{{}, kTrade, false, {d1}}, Case{{}, kPayout, true, {kTrade}}}) {
        PayinDatesOptions o;
        o.from = c.from;
        o.before = c.before;
        o.cusaLedger = c.cusa;
        EXPECT_EQ(payinDates(s(), o), c.dates);
    }
}

TEST_P(CalcPayinTest, ObligationUpdateTakesTheClearingAccountsNetQuantity)
{
    for (const char* sc : {"S1", "S2"}) insert("SYSADM.BENPAYIN", {{"SETTNO", "NN24100"}, {"CLIENTCD", "A"}, {"SCRIPCD", sc}});
    insert("SYSADM.BENPAYIN", {{"SETTNO", "NN24200"}, {"CLIENTCD", "A"}, {"SCRIPCD", "S1"}, {"OBLI", 7.0}});
    for (double q : {120.0, -20.0})
        insert("SYSADM.TRNMAST_SUMM", {{"TRN_DELVSETTNO", "NN24100"}, {"TRN_SCRIP", "S1"}, {"TRN_CLIENTCD", "NSECLG"}, {"TRN_QTY", q}});
    insert("SYSADM.TRNMAST_SUMM", {{"TRN_DELVSETTNO", "NN24100"}, {"TRN_SCRIP", "S2"}, {"TRN_CLIENTCD", "A"}, {"TRN_QTY", 5.0}});
    EXPECT_EQ(updateObligations(s(), "NN24100"), 2);
    EXPECT_EQ(payinRows("SCRIPCD, OBLI"), (std::vector<QStringList>{{"S1", "100"}, {"S2", ""}}));
    EXPECT_EQ(payinRows("OBLI", "NN24200"), (std::vector<QStringList>{{"7"}}));
}

// Two workstations never interleave a settlement's rows: the second waits for the first and,
// after its lock timeout, gives up changing nothing.
TEST_P(CalcPayinTest, ASecondWorkstationWaitsForTheSettlement)
{
    client("A");
    scrip("S1");
    owes("A", "S1", 10);
    unpaid("A", "S1", 10, kTrade, "SC");
    auto other = workstation("1");
    CalcPayinOptions o;
    o.settNo = "NN24100";
    o.benCode = "CUSPA";
    o.payinDate = kTrade;
    QString error;
    {
        Transaction held(s().db());
        RowReplace replace(s(), {"the pay-in", "NN24100"});
        lockPayinSettlement(replace, s(), "NN24100");
        std::thread b([&] {
            try {
                calcPayin(other->session, o);
            } catch (const LockTimeout& e) {
                error = e.text();
            }
        });
        b.join();
    }
    EXPECT_EQ(error, timeoutSaid("the pay-in", "NN24100"));
    EXPECT_TRUE(payinRows().empty());
    EXPECT_EQ(calcPayin(other->session, o).inserted, 1);
}

TAMVEX_ON_ENGINES(CalcPayinTest);

}  // namespace tamvex::test::payinedit
