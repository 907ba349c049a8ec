// The peak short penalty: the calculation of a date (margin, cash, stock and the 50:50 rule),
// the rate master and the posting of the day's interest.
#include <gtest/gtest.h>

#include "core/SessionFixture.h"
#include "daily_collateral/tables/ReportTables.h"
#include "peak_margin/short_penalty/PeakShortCalc.h"
#include "peak_margin/short_penalty/PeakShortPosting.h"
#include "peak_margin/short_penalty/PenaltyLoginStep.h"
#include "peak_margin/short_penalty/PenaltyMaster.h"
#include "peak_margin/short_penalty/PenaltyTables.h"
#include "support/TableRows.h"

using namespace tamvex;
using namespace tamvex::peak;

class PeakShortPenalty : public test::SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        ensurePenaltyTables(s());
        ensureTable(s(), daily::kStockApproved);
        s().gClientPostingDate = "Y";
        for (const char* c : {"C1", "C2", "C3", "C4", "C5"})
            db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, GROUPLEVEL1) VALUES (:C, 'Sundry Debtors/Creditors')",
                      {{"C", QString::fromLatin1(c)}});
        db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, GROUPLEVEL1) VALUES ('X1', 'Expenses')");
    }
    void margin(const char* code, double peak, const QDate& d = {2024, 6, 14})
    {
        db().exec("INSERT INTO SYSADM.FOMARGIN (WDATE, CLIENTCD, EXCHANGE, PEAKMGN, TOTALMGN) VALUES (:D, :C, 'NFO', :P, :P)",
                  {{"D", d}, {"C", QString::fromLatin1(code)}, {"P", peak}});
    }
    void ledger(const char* code, double credit, double debit, const char* chqNo = nullptr, const QDate& d = {2024, 6, 1})
    {
        db().exec("INSERT INTO SYSADM.PARTYTRN (PARTY_CD, WDATE, CREDIT, DEBIT, TRN_TYPE, CHQNO) VALUES (:C, :D, :CR, :DR, 'F', :Q)",
                  {{"C", QString::fromLatin1(code)}, {"D", d}, {"CR", credit}, {"DR", debit},
                   {"Q", chqNo ? QString::fromLatin1(chqNo) : QString()}});
    }
    void stock(const char* code, const char* scrip, double qty, const QDate& d)
    {
        db().exec("INSERT INTO SYSADM.DEMATLGR (CLIENTTO, CLIENTCD, SCRIPCD, DDATE, TRXTYPE, DEBIT, CREDIT)"
                  " VALUES (:C, 'POOL', :S, :D, 'M', :DR, :CR)",
                  {{"C", QString::fromLatin1(code)}, {"S", QString::fromLatin1(scrip)}, {"D", d},
                   {"DR", qty > 0 ? qty : 0.0}, {"CR", qty < 0 ? -qty : 0.0}});
    }
    qint64 calc(PenaltyOptions o = {})
    {
        o.dateText = "14-06-2024";
        if (o.rateDateText.isEmpty()) o.rateDateText = "10-06-2024";
        return calculatePeakShort(s(), o);
    }
    QStringList shortRows(const QString& table = "PEAKPEN_SHORT")
    {
        return test::tableRows(db(), QStringLiteral("SELECT CLIENTCD, PEAK_CLRBAL, PEAKMGN, VALUE, COM_VALUE, CASH_VALUE_T,"
                                                    " CONS_STK, CONS_FIN, SHORT, FDR FROM SYSADM.%1 WHERE TDATE = :D"
                                                    " ORDER BY CLIENTCD").arg(table),
                               {{"D", QDate(2024, 6, 14)}});
    }
};

TEST_P(PeakShortPenalty, ShortClientsOfTheFiftyFiftyRule)
{
    // C1: margin 1000, stock 800, cash 300: half the margin from stock, short 200.
    margin("C1", 1000);
    stock("C1", "S1", 8, {2024, 6, 3});
    ledger("C1", 300, 0);
    // C2: cash covers it all: no row.
    margin("C2", 1000);
    ledger("C2", 1000, 0);
    // C3: approved stock counts once, as cash.
    margin("C3", 3000);
    stock("C3", "S2", 10, {2024, 6, 3});
    // C4: the holding was larger on the rate date.
    margin("C4", 4000);
    stock("C4", "S1", 10, {2024, 6, 3});
    stock("C4", "S1", -5, {2024, 6, 12});
    // C5: no margin, a debit balance: only with "Debit BAL Code ALL".
    ledger("C5", 0, 50);
    // Not a client account.
    margin("X1", 1000);
    db().exec("INSERT INTO SYSADM.RATEFILE (RATE_CODE, RDATE, CLOS, RATE_VAR) VALUES ('S1', :R, 100, 100), ('S2', :R, 100, 100)",
              {{"R", QDate(2024, 6, 10)}});
    db().exec("INSERT INTO SYSADM.STOCKAPPROVED (SCRIPCD, FROM_DATE, TO_DATE, APPROVED, FLAG, SEGMENT) VALUES"
              " ('S2', :F, :T, 'Y', 'Cash', 'FO'), ('S2', :F, :T, 'Y', 'Cash', 'FO')",
              {{"F", QDate(2024, 1, 1)}, {"T", QDate(2024, 12, 31)}});

    PenaltyOptions o;
    o.threshold = "0";
    EXPECT_EQ(calc(o), 3);
    EXPECT_EQ(shortRows(), (QStringList{"C1|300|1000|800|0|0|500|300|-200|0", "C3|1000|3000|0|0|1000|0|1000|-2000|0",
                                        "C4|0|4000|1000|0|0|1000|0|-3000|0"}));
    EXPECT_EQ(shortRows("PEAKPEN_SHORT_CAL"), shortRows());

    // Twice gives one set; the threshold is strictly greater; C5 only with the option.
    o.threshold = "1000abc";
    o.debitAll = true;
    calc(o);
    EXPECT_EQ(shortRows(), (QStringList{"C3|1000|3000|0|0|1000|0|1000|-2000|0", "C4|0|4000|1000|0|0|1000|0|-3000|0",
                                        "C5|-50|0|0|0|0|0|-50|-50|0"}));
    o.ignoreDebit = true;
    calc(o);
    EXPECT_EQ(shortRows().filter("C5|"), QStringList{});  // CONS_FIN 0: no short left

    // The early pay-in balance of E-C1 is C1's; an "E-E1" account is E1's, not 1's.
    ledger("E-C1", 100, 0, "EPI");
    o = {};
    o.threshold = "0";
    o.includeEpi = true;
    calc(o);
    EXPECT_EQ(shortRows().first(), "C1|400|1000|800|0|0|500|400|-100|0");

    // A payment of the day counts back; a receipt not realised by the date does not count.
    db().exec("INSERT INTO SYSADM.PARTYTRN (PARTY_CD, WDATE, CREDIT, DEBIT, TRN_TYPE, BILLNO, REALDATE) VALUES"
              " ('C1', :D, 0, 70, 'F', 'BP1', NULL), ('C1', :D, 50, 0, 'F', 'BR1', NULL), ('C1', :D, 30, 0, 'F', 'BR2', :D)",
              {{"D", QDate(2024, 6, 14)}});
    s().gClientPostingDate = "N";
    calc(o);
    EXPECT_EQ(shortRows().first(), "C1|430|1000|800|0|0|500|430|-70|0");
}

// A client's own balance leaves out a row missing an amount; the balances of its margin, MGN
// and deposit accounts count the missing amount as 0. Margin rows count in neither.
TEST_P(PeakShortPenalty, LinkedAccountsCountAMissingAmountAsZero)
{
    db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, GROUPLEVEL1) VALUES ('MA1', 'Margin'), ('MA2', 'Margin'), ('FD3', 'Deposits')");
    db().exec("UPDATE SYSADM.PARTYMST SET MARGINACCOUNT = 'MA1' WHERE PAR_CODE = 'C1'");
    db().exec("UPDATE SYSADM.PARTYMST SET MGNCODE = 'MA2' WHERE PAR_CODE = 'C2'");
    db().exec("UPDATE SYSADM.PARTYMST SET FOLINKCODE = 'FD3' WHERE PAR_CODE = 'C3'");
    for (const char* c : {"C1", "C2", "C3"}) margin(c, 1000);
    db().exec("INSERT INTO SYSADM.PARTYTRN (PARTY_CD, WDATE, CREDIT, DEBIT, TRN_TYPE) VALUES"
              " ('C1', :D, 200, 0, 'F'), ('C1', :D, 50, NULL, 'F'),"
              " ('MA1', :D, 100, 0, 'F'), ('MA1', :D, NULL, 30, 'F'), ('MA1', :D, 1000, 0, 'M'),"
              " ('MA2', :D, NULL, 40, 'F'), ('FD3', :D, 500, 0, 'F'), ('FD3', :D, NULL, NULL, 'F')",
              {{"D", QDate(2024, 6, 1)}});
    PenaltyOptions o;
    o.threshold = "0";
    o.includeFdr = true;
    EXPECT_EQ(calc(o), 3);
    EXPECT_EQ(shortRows(), (QStringList{"C1|270|1000|0|0|0|0|270|-730|0", "C2|-40|1000|0|0|0|0|-40|-1040|0",
                                        "C3|0|1000|0|0|0|0|0|-500|500"}));
}

TEST_P(PeakShortPenalty, CurrencyAndCommodityDatabasesThroughTheirLinks)
{
    s().gCurrLink = "CURR";
    s().gCurrDbUser = "CURR";
    s().gComLink = "COMM";
    s().gComDbUser = "COMM";
    const QDate d(2024, 6, 14), r(2024, 6, 10);
    db().exec("INSERT INTO CURR.CUMARGIN (WDATE, CLIENTCD, PEAKMGN, TOTALMGN) VALUES (:D, 'C1', 400, 500)", {{"D", d}});
    db().exec("INSERT INTO COMM.FOMARGIN_MC (WDATE, CODE, PEAKMGN, INITMARGIN, OTHMARGIN, MTM) VALUES (:D, 'C1', 600, 300, 100, -50)",
              {{"D", d}});
    db().exec("INSERT INTO CURR.PARTYTRN (PARTY_CD, WDATE, CREDIT, DEBIT, TRN_TYPE) VALUES ('C1', :D, 100, 0, 'F')", {{"D", d}});
    db().exec("INSERT INTO COMM.STOCKPLEDGE (CLIENTCODE, SYMBOL, QTY, TRD_DATE) VALUES ('C1', 'GOLD', 2, :D)", {{"D", r}});
    db().exec("INSERT INTO COMM.STOCKPLEDGERATE (SYMBOL, WDATE, RATE, RATE_VAR) VALUES ('GOLD', :R, 100, 10)", {{"R", r}});
    db().exec("INSERT INTO COMM.REPLEDGEMCX (TDATE, CLIENTCD, VALUE_AFTER_HAIRCUT) VALUES (:D, 'C1', 250.5)", {{"D", d}});
    PenaltyOptions o;
    o.threshold = "0";
    calc(o);
    EXPECT_EQ(shortRows(), QStringList{"C1|100|1000|0|180|0|180|100|-720|0"});
    s().gComplianceLogFile = "Y";
    calc(o);
    EXPECT_EQ(shortRows(), QStringList{"C1|100|1000|0|250.5|0|250.5|100|-649.5|0"});
    // Total margin: the currency total and the commodity initial + other + a positive MTM only.
    o.totalMargin = true;
    calc(o);
    EXPECT_EQ(shortRows(), QStringList{"C1|100|900|0|250.5|0|250.5|100|-549.5|0"});
}

TEST_P(PeakShortPenalty, DatesOfTheDateBox)
{
    db().exec("INSERT INTO SYSADM.SETTFILE (SETTNO, PERIODFROM) VALUES ('NG2024110', :A), ('NG2024111', :B), ('NA2024112', :C)",
              {{"A", QDate(2024, 6, 10)}, {"B", QDate(2024, 6, 14)}, {"C", QDate(2024, 6, 13)}});
    const PenaltyDates d = penaltyDates(s(), QDate(2024, 6, 14));
    EXPECT_EQ(d.rateDate, "10-06-2024");
    EXPECT_EQ(d.postDate, "17-06-2024");
    EXPECT_EQ(penaltyDates(s(), QDate(2024, 6, 1)).rateDate, "01-06-2024");
}

TEST_P(PeakShortPenalty, RateMasterSavesAtomically)
{
    EXPECT_EQ(savePenaltyRate(s(), "ALL", "18", "Y"), PenaltySaveOutcome::Saved);
    EXPECT_EQ(savePenaltyRate(s(), "C1", "12.5", "N"), PenaltySaveOutcome::Saved);
    EXPECT_EQ(savePenaltyRate(s(), "C1", "10", "Y"), PenaltySaveOutcome::Saved);
    const struct {
        const char *code, *chrg, *said;
    } refused[] = {{"", "1", "Code is Mising"},
                   {"C1", "", "Chrg is Mising"},
                   {"C1", "abc", "Chrg is not a rate (a number of at most 12 digits before the point)"},
                   {"C1", "1e15", "Chrg is not a rate (a number of at most 12 digits before the point)"}};
    for (const auto& r : refused) {
        ui().clearShown();
        EXPECT_EQ(savePenaltyRate(s(), r.code, r.chrg, "Y"), PenaltySaveOutcome::Refused) << r.said;
        EXPECT_EQ(ui().messageTexts(), QStringList{QString::fromLatin1(r.said)});
    }
    std::vector<PenaltyRate> rates = penaltyRates(s());
    ASSERT_EQ(rates.size(), 2u);
    EXPECT_EQ(rates[1].code + "|" + rates[1].chrg + "|" + rates[1].penYn, "C1|10|Y");
    EXPECT_FALSE(penaltyRate(s(), "C9"));
}

TEST_P(PeakShortPenalty, PostingOfTheDaysInterest)
{
    margin("C1", 10000);
    margin("C2", 2000);
    margin("C3", 36500);
    ledger("C2", 0, 0);
    PenaltyPostOptions o;
    o.calc.dateText = "14-06-2024";
    o.calc.rateDateText = "14-06-2024";
    o.calc.threshold = "0";
    o.postDateText = "17-06-2024";
    // Without the default row nothing is posted, and it says why.
    EXPECT_EQ(postPeakShortPenalty(s(), o), PenaltyPostOutcome::Refused);
    EXPECT_EQ(ui().messageTexts(), QStringList{"For PENALTY Charges  'ALL' CODE is Mandatory"});

    savePenaltyRate(s(), "ALL", "18", "Y");
    savePenaltyRate(s(), "C2", "18", "N");
    savePenaltyRate(s(), "C3", "1", "Y");
    ui().clearShown();
    qint64 pairs = 0;
    EXPECT_EQ(postPeakShortPenalty(s(), o, &pairs), PenaltyPostOutcome::Posted);
    EXPECT_EQ(pairs, 3);
    EXPECT_EQ(ui().messageTexts(), QStringList{"PEAK Short Penalty Posted Successfully\n3 client(s) posted, a voucher pair each."});
    const QString rowsSql =
        "SELECT PARTY_CD, DEBIT, CREDIT, BILLNO, NARR, ETAX_CLIENT, WDATE, TR_DATE, VALUE_DATE, SEGMENT, SCRIPCD, TRN_TYPE,"
        " CBILLNO, POSTED FROM SYSADM.PARTYTRN WHERE BILLNO LIKE 'PEAKPEN%' ORDER BY BILLNO, DEBIT DESC, PARTY_CD";
    EXPECT_EQ(test::tableRows(db(), rowsSql),
              (QStringList{
                  "C1|4.93|0|PEAKPEN-C1|Interest for non-maintenance of 50:50 cash collaterals(14-06-2024)|~|2024-06-17|2024-06-14|"
                  "2024-06-14|NSE|PEAK|F|PEAKPEN|Y",
                  "INT03|0|4.93|PEAKPEN-C1|Interest for non-maintenance of 50:50 cash collaterals-C1(14-06-2024)|C1|2024-06-17|"
                  "2024-06-14|2024-06-14|NSE|PEAK|F|PEAKPEN|Y",
                  "C2|0|0|PEAKPEN-C2|Interest for non-maintenance of 50:50 cash collaterals(14-06-2024)|~|2024-06-17|2024-06-14|"
                  "2024-06-14|NSE|PEAK|F|PEAKPEN|Y",
                  "INT03|0|0|PEAKPEN-C2|Interest for non-maintenance of 50:50 cash collaterals-C2(14-06-2024)|C2|2024-06-17|"
                  "2024-06-14|2024-06-14|NSE|PEAK|F|PEAKPEN|Y",
                  "C3|1|0|PEAKPEN-C3|Interest for non-maintenance of 50:50 cash collaterals(14-06-2024)|~|2024-06-17|2024-06-14|"
                  "2024-06-14|NSE|PEAK|F|PEAKPEN|Y",
                  "INT03|0|1|PEAKPEN-C3|Interest for non-maintenance of 50:50 cash collaterals-C3(14-06-2024)|C3|2024-06-17|"
                  "2024-06-14|2024-06-14|NSE|PEAK|F|PEAKPEN|Y"}));
    EXPECT_EQ(db().scalar("SELECT COUNT(DISTINCT CONTROLNO) FROM SYSADM.PARTYTRN").toInt(), 1);
    // The list leaves out the exempt client.
    EXPECT_EQ(test::tableRows(db(), "SELECT CLIENTCD FROM (" + peakShortListSql(s()) + ") L", {{"D", QDate(2024, 6, 14)}}),
              (QStringList{"C3", "C1"}));

    // A repost asks; No keeps the rows, Yes replaces them. Another segment is a posting of its own.
    ui().answer(Answer::No);
    EXPECT_EQ(postPeakShortPenalty(s(), o), PenaltyPostOutcome::NotReposted);
    const QStringList posted = test::tableRows(db(), rowsSql);
    ui().answer(Answer::Yes);
    EXPECT_EQ(postPeakShortPenalty(s(), o), PenaltyPostOutcome::Posted);
    EXPECT_EQ(test::tableRows(db(), rowsSql), posted);
    o.exchange = "BSE";
    EXPECT_EQ(postPeakShortPenalty(s(), o), PenaltyPostOutcome::Posted);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN WHERE BILLNO LIKE 'PEAKPEN%'").toInt(), 12);
    o.deletePosting = true;
    ui().clearShown();
    EXPECT_EQ(postPeakShortPenalty(s(), o), PenaltyPostOutcome::Cancelled);
    EXPECT_EQ(ui().messageTexts(), QStringList{"PEAKPEN Posting for 14-06-2024 Cancelled Successfully\n6 ledger row(s) deleted."});
    EXPECT_EQ(test::tableRows(db(), rowsSql), posted);
    // Nothing left to cancel: said so.
    ui().clearShown();
    EXPECT_EQ(postPeakShortPenalty(s(), o), PenaltyPostOutcome::Cancelled);
    EXPECT_EQ(ui().messageTexts(), QStringList{"No PEAKPEN posting of 14-06-2024 for BSE: nothing was cancelled."});
}

TEST_P(PeakShortPenalty, LoginCalculatesOnceADayForKavro)
{
    s().setToday(QDate(2024, 6, 14));
    db().exec("INSERT INTO SYSADM.PARA (COMPANY) VALUES ('KAVRO SECURITIES')");
    s().gCompanyName = "OTHER FIRM";
    EXPECT_FALSE(runDailyPenalty(s()));
    s().gCompanyName = "KAVRO SECURITIES";
    // No client short: nothing stored, so the next login calculates again.
    EXPECT_TRUE(runDailyPenalty(s()));
    EXPECT_TRUE(runDailyPenalty(s()));
    margin("C1", 6000000);  // above the start threshold of 5000000
    EXPECT_TRUE(runDailyPenalty(s()));
    EXPECT_EQ(shortRows("PEAKPEN_SHORT_CAL"), QStringList{"C1|0|6000000|0|0|0|0|0|-6000000|0"});
    EXPECT_FALSE(runDailyPenalty(s()));
}

TAMVEX_ON_ENGINES(PeakShortPenalty);
