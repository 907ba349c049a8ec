// The funding disclosure: month list, pay-in range and peak day, the calculation (standard and
// the firm variant) and the upload and detail files, then the screen from its menu entry.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>

#include "ClientListsFixture.h"
#include "RegistersFixture.h"
#include "registers/funding_disclosure/FundingDisclosure.h"
#include "registers/funding_disclosure/FundingDisclosureFiles.h"
#include "registers/funding_disclosure/FundingDisclosureScreen.h"
#include "registers/funding_disclosure/RunningSums.h"
#include "support/Controls.h"
#include "support/Golden.h"
#include "support/InsertRow.h"
#include "support/TableRows.h"

namespace tamvex::test::regtest {
namespace funding_disclosure {

using namespace registers;

QDate apr(int day) { return QDate(2024, 4, day); }

// April 2024: NG settlements paying in the next day, NN the day after, a BSE one, and a
// settlement of March 2025 that ends after the financial year.
void settlements(Db& db)
{
    const auto sett = [&](const char* no, const QDate& from, const QDate& to, const QDate& payin) {
        insertRow(db, "SYSADM.SETTFILE", {{"SETTNO", no}, {"PERIODFROM", from}, {"PERIODTO", to}, {"PAYINDATE", payin}});
    };
    sett("NG24001", apr(1), apr(1), apr(2));
    sett("NG24002", apr(2), apr(2), apr(3));
    sett("NG24003", apr(3), apr(3), apr(4));
    sett("NN24001", apr(1), apr(1), apr(3));
    sett("NN24002", apr(2), apr(2), apr(4));
    sett("BG24001", apr(1), apr(1), apr(2));
    sett("NG24050", QDate(2024, 5, 6), QDate(2024, 5, 6), QDate(2024, 5, 7));
    sett("NG25001", QDate(2025, 3, 31), QDate(2025, 4, 1), QDate(2025, 4, 2));
}

TEST(FundingRunningSums, OpeningThenTheMovementsOfEachDay)
{
    RunningSums sums;
    sums.open(0, 100);
    sums.open(0, -30);
    sums.move(apr(4), 0, 5);
    sums.move(apr(2), 0, 10);
    sums.move(apr(3), 2, -7);  // a key first met among the movements
    sums.advanceTo(apr(1));
    EXPECT_EQ(sums.at(0), 70);
    EXPECT_EQ(sums.at(2), 0);
    sums.advanceTo(apr(3));
    EXPECT_EQ(sums.at(0), 80);
    EXPECT_EQ(sums.at(2), -7);
    EXPECT_EQ(sums.at(1), 0);
    sums.advanceTo(apr(9));
    EXPECT_EQ(sums.at(0), 85);
    // Back to an earlier day: from the opening again.
    sums.advanceTo(apr(2));
    EXPECT_EQ(sums.at(0), 80);
    EXPECT_EQ(sums.at(2), 0);
}

class FundingDisclosure : public RegistersTest {
protected:
    void SetUp() override
    {
        RegistersTest::SetUp();
        s().gFinYearFromDate = QDate(2024, 4, 1);
        s().gFinYearToDate = QDate(2025, 3, 31);
        settlements(db());
        for (const char* scrip : {"S1", "S9"}) insert("SYSADM.SHAREMST", {{"SH_CODE", scrip}, {"SH_NAME", scrip}});
    }
    void ledger(const QString& code, const QDate& day, double amount, const QString& segment = "NSE")
    {
        insert("SYSADM.PARTYTRN", {{"PARTY_CD", code}, {"WDATE", day}, {"SEGMENT", segment},
                                   {amount < 0 ? "DEBIT" : "CREDIT", std::abs(amount)}});
    }
    void demat(const QString& code, const QString& scrip, const QDate& day, double qty, const QString& type = "C",
               const QString& to = {})
    {
        insert("SYSADM.DEMATLGR", {{"CLIENTCD", code}, {"CLIENTTO", to}, {"SCRIPCD", scrip}, {"DDATE", day},
                                   {"TRXTYPE", type}, {qty < 0 ? "DEBIT" : "CREDIT", std::abs(qty)}});
    }
    void rate(const QString& scrip, const QString& settNo, double clos)
    {
        insert("SYSADM.RATEFILE", {{"RATE_CODE", scrip}, {"RATE_SETTNO", settNo}, {"CLOS", clos}});
    }
    void bill(const QString& code, const QString& settNo, const QDate& delv, double gross)
    {
        insert("SYSADM.DELV100", {{"CLIENTCD", code}, {"SETTNO", settNo}, {"DELVDATE", delv}, {"BILLGROSS", gross}});
    }
    QStringList result()
    {
        return tableRows(db(), "SELECT FA_DATE, TRADE_DATE, CLIENTCD, DEMAT_VALUE, FA_BALANCE, SECURITY_VALUE"
                               " FROM SYSADM.FUNDING_DISCLOSURE ORDER BY FA_DATE, CLIENTCD");
    }
    FundingCalculation calculate(const QString& exchange = "NSE", bool mtf = false)
    {
        FundingDisclosureOptions o;
        o.from = apr(1);
        o.to = apr(30);
        o.exchange = exchange;
        o.mtfCodeOnly = mtf;
        return calculateFundingDisclosure(s(), o);
    }
};

TEST_P(FundingDisclosure, MonthsPayinRangeAndPeakDay)
{
    // March 2025's only settlement ends after the year: not listed.
    EXPECT_EQ(fundingMonths(s()), (QStringList{"APR-2024", "MAY-2024"}));
    EXPECT_EQ(fundingMonthRange(s(), "APR-2024"), std::make_pair(apr(1), apr(3)));
    EXPECT_EQ(fundingMonthRange(s(), "JUN-2024"), std::nullopt);
    EXPECT_EQ(fundingMonthRange(s(), "MAR-2025"), std::nullopt);
    const PayinRange p = fundingPayinRange(s(), apr(1), apr(30));
    EXPECT_EQ(p.first, apr(2));
    EXPECT_EQ(p.last, apr(4));

    // Daily totals -500000, -200000 and -900000: the last is the peak; a BSE bill, a bill
    // outside the range and the positive day do not count.
    bill("A", "NN24001", apr(2), -300000);
    bill("B", "NN24001", apr(2), -200000);
    bill("A", "NG24002", apr(3), -200000);
    bill("A", "NN24002", apr(4), -950000);
    bill("B", "NG24003", apr(4), 50000);
    bill("A", "BG24001", apr(2), -5000000);
    bill("A", "NG24050", QDate(2024, 5, 7), -9000000);
    FundingPeak peak = fundingPeak(s(), "NSE", p);
    EXPECT_EQ(peak.peak.day, apr(4));
    EXPECT_DOUBLE_EQ(peak.peak.total, -900000);
    EXPECT_EQ(peak.tradeDate, apr(2));  // NN24002 pays in on the 4th
    EXPECT_EQ(fundingPeakProblem("NSE", peak), "");
    EXPECT_EQ(tableRows(s().db(), "SELECT STARTDATE, WDATE, RS_VALUE FROM FUNDING_DATES"),
              QStringList{"2024-04-02|2024-04-04|-900000"});
    // Equal smallest totals: the earlier day.
    bill("A", "NG24002", apr(3), -700000);
    EXPECT_EQ(fundingPeak(s(), "NSE", p).peak.day, apr(3));
    // The exchange's letter picks the bills; no NN settlement pays in on the 2nd.
    peak = fundingPeak(s(), "BSE", p);
    EXPECT_EQ(peak.peak.day, apr(2));
    EXPECT_EQ(fundingPeakProblem("BSE", peak), "No NN settlement pays in on the peak day 02-04-2024: there is no obligation date.");
    // No bill in the range, or no range: no peak day.
    EXPECT_FALSE(fundingPeak(s(), "NSE", PayinRange{}).peak.day.isValid());
    peak = fundingPeak(s(), "NSE", PayinRange{QDate(2024, 5, 8), QDate(2024, 5, 9)});
    EXPECT_FALSE(peak.peak.day.isValid());
    EXPECT_EQ(fundingPeakProblem("NSE", peak),
              "No NSE bill pays in within the pay-in range of the NG settlements: there is no peak day.");
}

TEST_P(FundingDisclosure, StandardCalculationRunsEachBalanceForward)
{
    client("C1", {{"MGNCODE", "M1"}});
    client("C2", {{"MGNCODE", "M2"}, {"FUNDING_DIS_ENABLE", "N"}});
    client("C3", {{"MGNCODE", "M3"}, {"GROUPCODE", "Creditors"}});  // not a sundry client: its margin account still counts
    client("C4", {{"PAR_NAME", "DD-FOUR"}});
    client("C5", {{"FUNDING_DIS_ENABLE", "Y"}});
    client("C6");
    for (const char* m : {"M1", "M2", "M3"}) client(m, {{"GROUPCODE", "Margin"}});
    ledger("C1", QDate(2024, 3, 15), -50000);
    ledger("C1", apr(3), 20000);
    ledger("C1", apr(10), -999);  // after the last pay-in date
    ledger("M1", apr(2), 100);
    ledger("M1", apr(3), -100);   // the margin account nets to zero from the 3rd
    ledger("C2", apr(1), -5000);
    ledger("M2", apr(1), -7000);
    ledger("M3", apr(3), -2500);
    ledger("C4", apr(1), -1000);
    demat("C1", "S1", QDate(2024, 3, 10), 100);
    demat("C1", "S1", apr(3), -40);
    demat("C1", "SX", apr(1), 1000);  // not in the share master
    demat("C1", "S1", apr(1), 5, "B");  // another kind of row
    rate("S1", "NG24001", 10);
    rate("S1", "NG24002", 11);
    rate("S1", "NG24003", 12);
    rate("S1", "NG24003", 13);  // a scrip entered twice: the higher rate, once
    rate("S1", "NN24001", 99);
    demat("C5", "S9", QDate(2024, 3, 1), 10);  // no rate: valued 0, but held
    demat("C6", "S1", QDate(2024, 3, 1), 50);
    demat("C6", "S1", apr(3), -50);
    // Two "Ben" accounts of C1 count its ledger rows once.
    for (const char* acno : {"1001", "1002"}) insert("SYSADM.SUBCLIENT", {{"CLIENTCD", "C1"}, {"DPACNO", acno}, {"ACCOUNT_TYPE", "Ben A/c"}});

    const FundingCalculation c = calculate();
    EXPECT_EQ(c.settlements, 3);
    const QStringList want{"2024-04-02|2024-04-01|C1|1000|-49900|0",  "2024-04-02|2024-04-01|C5|0|0|0",
                           "2024-04-02|2024-04-01|C6|500|0|0",        "2024-04-03|2024-04-02|C1|660|-30000|0",
                           "2024-04-03|2024-04-02|C3|0|-2500|0",      "2024-04-03|2024-04-02|C5|0|0|0",
                           "2024-04-04|2024-04-03|C1|780|-30000|0",   "2024-04-04|2024-04-03|C3|0|-2500|0",
                           "2024-04-04|2024-04-03|C5|0|0|0"};
    EXPECT_EQ(result(), want);
    EXPECT_EQ(c.rows, want.size());
    // A second run replaces the rows; a month without settlements, or settlements that give
    // no row, change nothing.
    calculate();
    EXPECT_EQ(result(), want);
    EXPECT_EQ(s().db().scalar("SELECT COUNT(*) FROM FUNDING_DATES").toLongLong(), 0);
    FundingDisclosureOptions june;
    june.from = QDate(2024, 6, 1);
    june.to = QDate(2024, 6, 30);
    const FundingCalculation none = calculateFundingDisclosure(s(), june);
    EXPECT_EQ(none.settlements, 0);
    EXPECT_EQ(none.rows, 0);
    EXPECT_EQ(result(), want);
    s().db().exec("UPDATE SYSADM.PARTYMST SET FUNDING_DIS_ENABLE = 'N'");
    const FundingCalculation empty = calculate();
    EXPECT_EQ(empty.settlements, 3);
    EXPECT_EQ(empty.rows, 0);
    EXPECT_EQ(result(), want);
}

TEST_P(FundingDisclosure, FirmVariantTakesTheExchangesSettlementsSegmentAndDeposits)
{
    s().gCompanyName = "VANDU SECURITIES";
    ASSERT_TRUE(fundingFirmVariant(s()));
    client("V1", {{"MGNCODE", "MV"}});
    client("V2", {{"MGNCODE", "MV"}});  // one margin account named by two clients
    client("MV", {{"GROUPCODE", "Margin"}});
    insert("SYSADM.SHAREMST", {{"SH_CODE", "S2"}, {"SH_NAME", "S2"}, {"VARIANCE", 80}});
    ledger("V1", apr(1), -10000);
    ledger("V1", apr(1), -3000, "BSE");
    ledger("MV", apr(1), -8000);
    demat("POOL", "S2", QDate(2024, 3, 1), 20, "B", "V1");
    demat("V1", "S2", QDate(2024, 3, 1), 500);  // a "C" row: not the variant's
    rate("S2", "NN24001", 20);
    rate("S2", "NN24002", 21);
    insert("SYSADM.SECURITYDEPOSIT", {{"CLIENTCD", "V1"}, {"SCRIPCD", "S2"}, {"TRXDATE", apr(2)}, {"DQTYCREDIT", 10}});
    insert("SYSADM.SECURITYVALUEPRICE", {{"SCRIPCD", "S2"}, {"CLOSPRICE", 50}, {"VALUEDATE", QDate(2024, 3, 31)}});
    insert("SYSADM.SECURITYVALUEPRICE", {{"SCRIPCD", "S2"}, {"CLOSPRICE", 40}, {"VALUEDATE", QDate(2024, 3, 1)}});

    // NN settlements only; deposits at the trade date, holdings at the pay-in date.
    EXPECT_EQ(calculate().settlements, 2);
    EXPECT_EQ(result(), (QStringList{"2024-04-03|2024-04-01|V1|400|-10000|0", "2024-04-04|2024-04-02|V1|420|-10000|400"}));
    // MTF CODE ONLY: the margin accounts' own rows, each account once.
    calculate("NSE", true);
    EXPECT_EQ(result(), (QStringList{"2024-04-03|2024-04-01|MV|0|-8000|0", "2024-04-04|2024-04-02|MV|0|-8000|0"}));
    // For another firm the tick changes nothing.
    s().gCompanyName = "MERIDIAN STOCK BROKING";
    calculate("NSE", true);
    EXPECT_EQ(result().size(), 6);
}

class FundingFiles : public FundingDisclosure {
protected:
    void row(const QString& code, double fa, double dv = 0, double sv = 0, const QDate& payin = apr(4),
             const QDate& trade = apr(2))
    {
        insert("SYSADM.FUNDING_DISCLOSURE", {{"FA_DATE", payin}, {"TRADE_DATE", trade}, {"CLIENTCD", code},
                                             {"FA_BALANCE", fa}, {"DEMAT_VALUE", dv}, {"SECURITY_VALUE", sv}});
    }
    void trade(const QString& code, const QString& settNo = "NN24002")
    {
        cashTrade(code, apr(2), 1, 100, settNo);
    }
    FundingDisclosureRun run()
    {
        FundingDisclosureRun r;
        r.month = "APR-2024";
        r.exchange = "NSE";
        r.payin = {apr(2), apr(4)};
        r.peak.peak = {apr(4), -500000};
        r.peak.tradeDate = apr(2);
        return r;
    }
    QString folder() { return s().programFolder(); }
};

TEST_P(FundingFiles, UploadCountsTheFundedClientsOfTheObligationDate)
{
    struct Case {
        const char* code;
        double fa, dv, sv;
        const char* settNo;  // its trade on the obligation date; none when empty
        bool counted;
    };
    const Case cases[] = {
        {"E1", -100000, 0, 0, "NN24002", false},        // exactly -100000
        {"E2", -100000.01, 0, 0, "NN24002", true},
        {"E3", -150000, 20000, 29999.99, "NN24002", true},  // holdings count against the debit
        {"E4", -150000, 0, 0, "", false},               // no trade that day
        {"E5", -150000, 0, 0, "BG24001", false},        // a trade of the other exchange
    };
    for (const Case& c : cases) {
        row(c.code, c.fa, c.dv, c.sv);
        if (*c.settNo) trade(c.code, c.settNo);
    }
    row("E6", -900000, 0, 0, apr(3), apr(1));  // another trade date
    trade("E6");
    EXPECT_EQ(fundedClientCount(s(), apr(2), "NSE"), 2);
    EXPECT_EQ(fundedClientCount(s(), apr(2), "BSE"), 1);

    // Twelve funded clients and a total of -500000: the golden file.
    for (int i = 1; i <= 10; ++i) {
        const QString code = QStringLiteral("F%1").arg(i, 2, 10, QLatin1Char('0'));
        row(code, -250000);
        trade(code);
    }
    insert("SYSADM.STNMAST", {{"STN_CODE", "B"}, {"MEMBERID", "BSE1"}});
    EXPECT_THROW(writeFundingDisclosureUpload(s(), QDir(folder()).filePath("x.T01"), run(), apr(30)), kit::Refusal);
    insert("SYSADM.STNMAST", {{"STN_CODE", "N"}, {"MEMBERID", "90011"}});
    const QString path = QDir(folder()).filePath("FUNDING_15062024NSE.T01");
    writeFundingDisclosureUpload(s(), path, run(), apr(30));
    EXPECT_EQ(readBytes(path), readBytes(goldenPath("registers", "funding_disclosure_upload.T01")));
}

TEST_P(FundingFiles, DetailLinesOfThePeakDayAndOfLargeBills)
{
    // Header only when nothing qualifies.
    EXPECT_EQ(fundingDetailLines(s(), run()), QStringList{"FA DATE,TRADE DATE,CLIENT,FINANCIAL,TRADE BAL,HOLDING,SECURITY,FUNDING"});

    // The FUNDING rule: the smaller debt, the bills on equal debts.
    row("D1", -300000, 1234.5, 0, apr(4), apr(2));
    bill("D1", "NN24002", apr(4), -150000);
    row("D2", -150000);
    bill("D2", "NN24002", apr(4), -300000);
    row("D3", -150000);
    bill("D3", "NN24002", apr(4), -100000);
    bill("D3", "NG24003", apr(4), -50000);
    // Bills of exactly -100000: not funded; a ledger in credit: not funded.
    row("D4", -200000);
    bill("D4", "NN24002", apr(4), -100000);
    row("D5", 10);
    bill("D5", "NN24002", apr(4), -500000);
    // A large bill on another day of the range: a line with zeros; a BSE bill does not count.
    row("D6", -1, 0, 0, apr(2), apr(1));
    bill("D6", "NG24001", apr(2), -250000);
    row("D7", -1, 0, 0, apr(2), apr(1));
    bill("D7", "BG24001", apr(2), -250000);
    const QStringList lines = fundingDetailLines(s(), run());
    EXPECT_EQ(lines, (QStringList{"FA DATE,TRADE DATE,CLIENT,FINANCIAL,TRADE BAL,HOLDING,SECURITY,FUNDING",
                                  "04-Apr-2024,02-Apr-2024,D1,-300000,-150000,1234.5,0,-150000",
                                  "04-Apr-2024,02-Apr-2024,D2,-150000,-300000,0,0,-150000",
                                  "04-Apr-2024,02-Apr-2024,D3,-150000,-150000,0,0,-150000",
                                  "04-Apr-2024,02-Apr-2024,D5,0,0,0,0,0",
                                  "04-Apr-2024,02-Apr-2024,D6,0,0,0,0,0"}));
    const QString path = writeFundingDetail(s(), folder(), run());
    EXPECT_EQ(QFileInfo(path).fileName(), "Funding_15062024_NSE.csv");
    EXPECT_EQ(readBytes(path), readBytes(goldenPath("registers", "funding_disclosure_detail.csv")));

    // The calculation dates the peak day's balance with its NG settlement's trade date (the
    // 3rd), one day after the obligation date: it meets the peak day's bills all the same.
    // Two settlements paying in on the peak day give two rows: the later one counts, once.
    s().db().exec("DELETE FROM SYSADM.FUNDING_DISCLOSURE");
    s().db().exec("DELETE FROM SYSADM.DELV100");
    row("N1", -200000, 0, 0, apr(4), apr(3));
    bill("N1", "NG24003", apr(4), -250000);
    row("N2", -400000, 10, 0, apr(4), apr(2));
    row("N2", -400000, 20, 0, apr(4), apr(3));
    bill("N2", "NN24002", apr(4), -150000);
    bill("N2", "NG24003", apr(4), -150000);
    EXPECT_EQ(fundingDetailLines(s(), run()),
              (QStringList{"FA DATE,TRADE DATE,CLIENT,FINANCIAL,TRADE BAL,HOLDING,SECURITY,FUNDING",
                           "04-Apr-2024,02-Apr-2024,N1,-200000,-250000,0,0,-200000",
                           "04-Apr-2024,02-Apr-2024,N2,-400000,-300000,20,0,-300000"}));

    // Only lines of zeros: refused, nothing written.
    s().db().exec("UPDATE SYSADM.FUNDING_DISCLOSURE SET FA_BALANCE = 10");
    QFile::remove(path);
    EXPECT_THROW(writeFundingDetail(s(), folder(), run()), kit::Refusal);
    EXPECT_FALSE(QFileInfo::exists(path));
}

TAMVEX_ON_ENGINES(FundingDisclosure);
TAMVEX_ON_ENGINES(FundingFiles);

class FundingDisclosureScreen : public RegistersDbTest {
protected:
    // One client of April, funded on the peak day.
    void aprilClient()
    {
        settlements(db());
        s().gFinYearFromDate = QDate(2024, 4, 1);
        s().gFinYearToDate = QDate(2025, 3, 31);
        insertRow(db(), "SYSADM.STNMAST", {{"STN_CODE", "N"}, {"MEMBERID", "90011"}});
        insertRow(db(), "SYSADM.PARTYMST", {{"PAR_CODE", "C1"}, {"PAR_NAME", "ONE"}, {"GROUPCODE", "Sundry Debtors"}});
        insertRow(db(), "SYSADM.PARTYTRN", {{"PARTY_CD", "C1"}, {"WDATE", apr(1)}, {"DEBIT", 400000}});
        insertRow(db(), "SYSADM.TRNMAST", {{"TRN_CLIENTCD", "C1"}, {"TRN_DATE", apr(2)}, {"TRN_SETTNO", "NN24002"}});
        insertRow(db(), "SYSADM.DELV100", {{"CLIENTCD", "C1"}, {"SETTNO", "NN24002"}, {"DELVDATE", apr(4)}, {"BILLGROSS", -300000}});
    }
};

TEST_P(FundingDisclosureScreen, CalculatesAndExportsFromTheMenu)
{
    aprilClient();
    QWidget* screen = openFromMenu(kFundingDisclosureMenu, "Funding_Disc");
    ASSERT_TRUE(screen);
    auto* f = static_cast<Funding_Disc*>(screen);
    const auto text = [&](const char* name) { return control<QLineEdit>(*screen, name); };
    // The month of today's date has no settlement: the last month before it is chosen.
    EXPECT_EQ(control<QComboBox>(*screen, "Combo1")->currentText(), "MAY-2024");
    EXPECT_EQ(text("Text3")->text(), "FUNDING_15062024NSE.T01");
    EXPECT_EQ(text("Text4")->text(), "100000.00");
    EXPECT_FALSE(text("Text4")->isEnabled());
    control<QComboBox>(*screen, "Combo1")->setCurrentText("APR-2024");
    f->Combo1_Click();
    EXPECT_EQ(text("Text1")->text(), "01-04-2024");
    EXPECT_EQ(text("Text2")->text(), "03-04-2024");

    // Exports before a calculation of these boxes are refused.
    text("Text8")->setText("30-04-2024");
    f->Command2_Click();
    EXPECT_EQ(ui().messageTexts().last(), "Press \"Calculate(F9)\" for this month, range and exchange before exporting.");
    f->Command1_Click();
    EXPECT_EQ(ui().messages.back().text,
              "Funding Disclosure Calculation Completed Successfully\n\n3 row(s) stored for 3 settlement(s)");
    EXPECT_EQ(text("Text5")->text(), "02-04-2024");
    EXPECT_EQ(text("Text10")->text(), "04-04-2024");
    EXPECT_EQ(text("Text6")->text(), "-300000.00");
    EXPECT_EQ(text("Text7")->text(), "03-04-2024");

    text("Text3")->clear();
    f->Command2_Click();
    EXPECT_EQ(ui().messages.back().text, "Export File Name is Missing!");
    text("Text3")->setText("FUNDING_30042024NSE.T01");
    text("Text8")->clear();
    f->Command2_Click();
    EXPECT_EQ(ui().messages.back().text, "Report Date  is Missing!");
    text("Text8")->setText("30-04-2024");
    f->Command2_Click();
    const QDir folder(s().programFolder());
    EXPECT_EQ(ui().messages.back().text, "File Exported Successfully : " +
                                             QDir::toNativeSeparators(folder.filePath("FUNDING_30042024NSE.T01")) +
                                             "\n\nPeak day 04-04-2024, value 300000.00, 1 funded client(s)");
    EXPECT_EQ(fileBytes(folder.filePath("FUNDING_30042024NSE.T01")),
              "10,FUNDING,30042024,90011,01,1\r\n20,APR,2024,0.00,0.00,300000.00,0.00,300000.00,1\r\n");
    // The client funded in the upload file is funded in the detail file: its peak-day balance
    // (calculated for NG24003, traded on the 3rd) meets its NN24002 bill of the peak day.
    const QString detail = folder.filePath("Funding_15062024_NSE.csv");
    f->Command4_Click();
    EXPECT_EQ(ui().messages.back().text, "Detail File : Funding_15062024_NSE.csv Created Successfully\n\n1 row(s) written to " +
                                             QDir::toNativeSeparators(detail));
    EXPECT_EQ(fileBytes(detail), "FA DATE,TRADE DATE,CLIENT,FINANCIAL,TRADE BAL,HOLDING,SECURITY,FUNDING\r\n"
                                 "04-Apr-2024,02-Apr-2024,C1,-400000,-300000,0,0,-300000\r\n");
    // With its ledger in credit the only line is all zeros: refused, nothing written.
    QFile::remove(detail);
    db().exec("UPDATE SYSADM.FUNDING_DISCLOSURE SET FA_BALANCE = 10");
    f->Command4_Click();
    EXPECT_EQ(ui().messages.back().text, "No client was funded on 04-04-2024; nothing was written");
    EXPECT_EQ(ui().messages.back().title, "Validate");
    EXPECT_FALSE(QFileInfo::exists(detail));

    // Another exchange in the box: the kept calculation no longer matches.
    control<QComboBox>(*screen, "Combo2")->setCurrentText("BSE");
    f->Command4_Click();
    EXPECT_EQ(ui().messages.back().text, "Press \"Calculate(F9)\" for this month, range and exchange before exporting.");
    // Calculated for BSE: no BSE bill, no peak day; the exports are refused.
    f->Command1_Click();
    EXPECT_EQ(ui().messages.back().text,
              "No BSE bill pays in within the pay-in range of the NG settlements: there is no peak day. The files cannot be "
              "exported for this month.");
    f->Command4_Click();
    EXPECT_EQ(ui().messages.back().text, "No BSE bill pays in within the pay-in range of the NG settlements: there is no peak day.");
    // A Month-Year that names no month gives record 20 nothing to write.
    control<QComboBox>(*screen, "Combo2")->setCurrentText("NSE");
    control<QComboBox>(*screen, "Combo1")->setCurrentText("April");
    f->Command1_Click();
    f->Command2_Click();
    EXPECT_EQ(ui().messages.back().text, "Month-Year must read as a month and a year, for example APR-2024.");

    // A range without settlements: said, nothing calculated, the last rows kept, no export.
    const qint64 kept = db().scalar("SELECT COUNT(*) FROM SYSADM.FUNDING_DISCLOSURE").toLongLong();
    control<QComboBox>(*screen, "Combo1")->setCurrentText("APR-2024");
    text("Text1")->setText("01-06-2024");
    text("Text2")->setText("30-06-2024");
    f->Command1_Click();
    EXPECT_EQ(ui().messages.back().text, "No NG settlement lies from 01-06-2024 to 30-06-2024; nothing was calculated.");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.FUNDING_DISCLOSURE").toLongLong(), kept);
    f->Command4_Click();
    EXPECT_EQ(ui().messages.back().text, "Press \"Calculate(F9)\" for this month, range and exchange before exporting.");
}

// The rows of the obligation date went after the calculation (another workstation's run):
// the upload, which counts its funded clients on them, is refused naming the day and nothing
// is written; the detail file reads the peak day's rows, which are there.
TEST_P(FundingDisclosureScreen, TheUploadWithoutTheRowsOfTheObligationDateIsRefused)
{
    aprilClient();
    QWidget* screen = openFromMenu(kFundingDisclosureMenu, "Funding_Disc");
    ASSERT_TRUE(screen);
    auto* f = static_cast<Funding_Disc*>(screen);
    control<QComboBox>(*screen, "Combo1")->setCurrentText("APR-2024");
    f->Combo1_Click();
    control<QLineEdit>(*screen, "Text3")->setText("FUNDING_30042024NSE.T01");
    control<QLineEdit>(*screen, "Text8")->setText("30-04-2024");
    f->Command1_Click();
    ASSERT_EQ(control<QLineEdit>(*screen, "Text5")->text(), "02-04-2024");
    db().exec("DELETE FROM SYSADM.FUNDING_DISCLOSURE WHERE TRADE_DATE = :D", {{"D", apr(2)}});
    const QDir folder(s().programFolder());
    ui().clearShown();
    f->Command2_Click();
    EXPECT_EQ(ui().messages, (std::vector<Shown>{{"No funding disclosure rows for 02-04-2024: run Calculate for it first",
                                                  "Validate", Icon::Information}}));
    EXPECT_TRUE(ui().questions.empty());
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("FUNDING_30042024NSE.T01")));
    f->Command4_Click();
    EXPECT_TRUE(ui().messages.back().text.startsWith("Detail File : Funding_15062024_NSE.csv Created Successfully"))
        << ui().messages.back().text.toStdString();

    // The detail reads the peak day's rows: without them it is refused too, and writes nothing.
    QFile::remove(folder.filePath("Funding_15062024_NSE.csv"));
    db().exec("DELETE FROM SYSADM.FUNDING_DISCLOSURE");
    ui().clearShown();
    f->Command4_Click();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_TRUE(ui().messages[0].text.startsWith("No funding disclosure rows for ")) << ui().messages[0].text.toStdString();
    EXPECT_EQ(ui().messages[0].title, "Validate");
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("Funding_15062024_NSE.csv")));
}

TAMVEX_ON_ENGINES(FundingDisclosureScreen);

}  // namespace funding_disclosure
}  // namespace tamvex::test::regtest
