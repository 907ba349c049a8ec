// The client funding report: the bills taken, the ledger balance of the pay-in date, the
// funding amounts, the totals, the margin accounts' running balance, the upload file and
// the screen's files.
#include <QComboBox>
#include <QDir>
#include <QLineEdit>

#include "ClientListsFixture.h"
#include "core/schema/ParaOptions.h"
#include "platform/io/WorkbookReader.h"
#include "platform/ui/ReportGrid.h"
#include "registers/funding/ClientFundScreen.h"
#include "registers/funding/ClientFunding.h"
#include "registers/funding/FundingUploadFile.h"
#include "support/Controls.h"
#include "support/TableRows.h"

namespace tamvex::test::regtest {
namespace client_funding {

using registers::FundingOptions;

const QDate kMar1(2024, 3, 1), kMar31(2024, 3, 31);

class ClientFunding : public RegistersTest {
protected:
    void SetUp() override
    {
        RegistersTest::SetUp();
        sett("NG24001", QDate(2024, 3, 4), QDate(2024, 3, 6));
        sett("NG24002", QDate(2024, 3, 5), QDate(2024, 3, 7));
        sett("BG24001", QDate(2024, 3, 4), QDate(2024, 3, 6));
        sett("NG24009", QDate(2024, 3, 28), QDate(2024, 4, 2));  // pay-in after the to-date
        for (const char* c : {"C1", "C2", "C3", "C4", "C5", "C6", "C7", "C8", "B1", "PRO1"}) client(c);
        client("TM1", {{"BRANCHIND", "TM01"}});
        bill("C1", "NG24001", -150000);
        ledger("C1", QDate(2024, 3, 1), -100000);
        ledger("C1", QDate(2024, 3, 6), -20000);  // the smaller debt: -120000
        bill("C2", "NG24001", -99999);            // not below -99,999
        bill("C3", "NG24001", -99999.01);
        ledger("C3", QDate(2024, 3, 6), -200000);
        bill("C4", "NG24001", -100000);
        ledger("C4", QDate(2024, 3, 6), -99999);  // funded for exactly -99,999: shown, not counted
        bill("C5", "NG24001", -300000);
        ledger("C5", QDate(2024, 3, 6), 5000);
        bill("C6", "NG24009", -500000);
        ledger("C6", QDate(2024, 4, 2), -500000);
        bill("C7", "NG24001", -250000);
        ledger("C7", QDate(2024, 3, 5), -250000);  // no entry on the pay-in date
        bill("C8", "NG24002", -700000);
        ledger("C8", QDate(2024, 3, 7), -700000);
        ledger("C8", QDate(2024, 3, 7), -50000, "BSE");  // another segment
        bill("TM1", "NG24001", -400000);
        bill("PRO1", "NG24001", -400000);
        ledger("PRO1", QDate(2024, 3, 6), -400000);
        bill("B1", "BG24001", -200000);
        ledger("B1", QDate(2024, 3, 6), -200000, "BSE");
        ensureColumns(s(), kParaOptions);
        db().exec("UPDATE SYSADM.PARA SET PRO_CLIENT = 'PRO1,X''Y'");
    }
    void sett(const QString& no, const QDate& from, const QDate& payin)
    {
        insert("SYSADM.SETTFILE", {{"SETTNO", no}, {"PERIODFROM", from}, {"PERIODTO", from}, {"PAYINDATE", payin}});
    }
    void bill(const QString& code, const QString& settNo, double balance)
    {
        insert("SYSADM.DELV100", {{"CLIENTCD", code}, {"SETTNO", settNo}, {"BALANCE", balance}});
    }
    void ledger(const QString& code, const QDate& day, double amount, const QString& segment = "NSE",
                const QString& settNo = {})
    {
        insert("SYSADM.PARTYTRN", {{"PARTY_CD", code}, {"WDATE", day}, {"SEGMENT", segment}, {"SETTNO", settNo},
                                   {amount < 0 ? "DEBIT" : "CREDIT", std::abs(amount)}});
    }
    QStringList rows(const registers::FundingQuery& q) { return tableRows(s().db(), q.sql, q.binds); }  // the work table is the session's
    QStringList pro() { return registers::proClientCodes(s()); }
};

TEST_P(ClientFunding, CalculationTakesTheBillsAndTheLedgerOfThePayinDate)
{
    ensureTempTable(s().db(), registers::kFundingClientTmp);
    EXPECT_EQ(registers::calculateClientFunding(s(), FundingOptions{kMar1, kMar31, "NSE"}), 8);
    EXPECT_EQ(pro(), (QStringList{"PRO1", "X'Y"}));
    const auto work = [&] {
        return tableRows(s().db(), "SELECT CLIENTCD, SETTNO, BILL_BALANCE, LEDGER_BALANCE FROM FUNDINGCLIENT_TMP ORDER BY CLIENTCD");
    };
    EXPECT_EQ(work(), (QStringList{"C1|NG24001|-150000|-120000", "C3|NG24001|-99999.01|-200000", "C4|NG24001|-100000|-99999",
                                   "C5|NG24001|-300000|5000", "C6|NG24009|-500000|~", "C7|NG24001|-250000|~",
                                   "C8|NG24002|-700000|-700000", "PRO1|NG24001|-400000|-400000"}));
    EXPECT_EQ(rows(registers::fundingSummaryQuery(pro())),
              (QStringList{"2024-03-05|2024-03-07|-700000|-700000|-700000",
                           "2024-03-04|2024-03-06|-349999.01|-419999|-319998.01"}));
    EXPECT_EQ(rows(registers::fundingDetailsQuery(pro())),
              (QStringList{"2024-03-04|2024-03-06|C1|-150000|-120000|-120000",
                           "2024-03-04|2024-03-06|C3|-99999.01|-200000|-99999.01",
                           "2024-03-04|2024-03-06|C4|-100000|-99999|-99999",
                           "2024-03-05|2024-03-07|C8|-700000|-700000|-700000"}));
    const registers::FundingTotals t = registers::fundingTotals(s(), pro());
    EXPECT_EQ(t.peakDay, QDate(2024, 3, 5));
    EXPECT_DOUBLE_EQ(t.peakAmount, -700000);
    EXPECT_EQ(t.clients, 3);  // C1, C3 and C8

    // Every exchange: the BSE bill too, and the ledger of every segment.
    registers::calculateClientFunding(s(), FundingOptions{kMar1, kMar31, "ALL"});
    EXPECT_EQ(work().filter("C8|").join(""), "C8|NG24002|-700000|-750000");
    EXPECT_EQ(work().filter("B1|").join(""), "B1|BG24001|-200000|-200000");
    // A second run replaces the first.
    registers::calculateClientFunding(s(), FundingOptions{kMar1, kMar1, "BSE"});
    EXPECT_TRUE(work().isEmpty());
}

// A client with bills of two pay-in dates: each bill takes the balance of its own date, two
// bills of one date the same, a pay-in date with only another segment's entry none, and an
// earlier pay-in date without an entry none while the later one counts the rows before it.
TEST_P(ClientFunding, EachBillTakesTheLedgerUpToItsOwnPayinDate)
{
    sett("NG24003", QDate(2024, 3, 4), QDate(2024, 3, 6));  // NG24001's pay-in date
    client("D1");
    client("D2");
    for (const char* no : {"NG24001", "NG24002", "NG24003"}) bill("D1", no, -400000);
    ledger("D1", QDate(2024, 2, 1), -100000);
    ledger("D1", QDate(2024, 3, 6), -50000);
    ledger("D1", QDate(2024, 3, 6), -7000, "BSE");
    ledger("D1", QDate(2024, 3, 7), -30000);
    ledger("D1", QDate(2024, 3, 8), -1000);  // after both pay-in dates
    bill("D2", "NG24001", -400000);
    ledger("D2", QDate(2024, 3, 1), -200000);
    ledger("D2", QDate(2024, 3, 6), -9000, "BSE");
    client("D3");
    for (const char* no : {"NG24001", "NG24002"}) bill("D3", no, -400000);
    ledger("D3", QDate(2024, 3, 5), -10000);
    ledger("D3", QDate(2024, 3, 7), -5000);
    const auto work = [&] {
        return tableRows(s().db(), "SELECT CLIENTCD, SETTNO, LEDGER_BALANCE FROM FUNDINGCLIENT_TMP WHERE CLIENTCD LIKE 'D%'"
                                   " ORDER BY CLIENTCD, SETTNO");
    };
    const struct {
        const char* exchange;
        QStringList rows;
    } cases[] = {
        {"NSE", {"D1|NG24001|-150000", "D1|NG24002|-180000", "D1|NG24003|-150000", "D2|NG24001|~", "D3|NG24001|~",
                 "D3|NG24002|-15000"}},
        {"ALL", {"D1|NG24001|-157000", "D1|NG24002|-187000", "D1|NG24003|-157000", "D2|NG24001|-209000", "D3|NG24001|~",
                 "D3|NG24002|-15000"}},
    };
    for (const auto& c : cases) {
        registers::calculateClientFunding(s(), FundingOptions{kMar1, kMar31, c.exchange});
        EXPECT_EQ(work(), c.rows) << c.exchange;
    }
}

TEST_P(ClientFunding, MarginAccountsRunningBalanceIsToThePaisa)
{
    db().exec("UPDATE SYSADM.PARTYMST SET MGNCODE = 'M1' WHERE PAR_CODE = 'C1'");
    client("M1");
    ledger("M1", QDate(2024, 3, 4), 0.1, "NSE", "N24001");
    ledger("M1", QDate(2024, 3, 5), 0.2, "NSE", "N24001");
    ledger("M1", QDate(2024, 3, 6), -0.3, "NSE", "N24001");
    for (int d : {4, 5, 6}) insert("SYSADM.TMP_DATE", {{"LEDGER_DATE", QDate(2024, 3, d)}});
    EXPECT_EQ(rows(registers::mtfRunningBalanceQuery(s(), FundingOptions{kMar1, kMar31, "NSE"})),
              (QStringList{"2024-03-04|M1|0|0.1|0.1", "2024-03-05|M1|0|0.2|0.3", "2024-03-06|M1|0.3|0|0"}));
}

TEST_P(ClientFunding, MarginAccountsRunFromTheFromDate)
{
    db().exec("UPDATE SYSADM.PARTYMST SET MGNCODE = 'M1' WHERE PAR_CODE = 'C1'");
    client("M1");
    ledger("M1", QDate(2024, 2, 28), -5000, "NSE", "N24000");  // before the from-date
    ledger("M1", QDate(2024, 3, 4), -1000, "NSE", "N24001");
    ledger("M1", QDate(2024, 3, 5), 300, "NSE", "N24001");
    ledger("M1", QDate(2024, 3, 5), 900, "NSE", "B24001");  // a BSE settlement
    for (int d : {4, 5, 6}) insert("SYSADM.TMP_DATE", {{"LEDGER_DATE", QDate(2024, 3, d)}});
    EXPECT_EQ(rows(registers::mtfRunningBalanceQuery(s(), FundingOptions{kMar1, kMar31, "NSE"})),
              (QStringList{"2024-03-04|M1|1000|0|-1000", "2024-03-05|M1|0|300|-700", "2024-03-06|M1|0|0|-700"}));
    EXPECT_EQ(rows(registers::mtfRunningBalanceQuery(s(), FundingOptions{kMar1, kMar31, "ALL"})).last(),
              "2024-03-06|M1|0|0|200");
    // No NG settlement starts in the range: no row.
    EXPECT_TRUE(rows(registers::mtfRunningBalanceQuery(s(), FundingOptions{QDate(2024, 3, 8), kMar31.addDays(-5), "NSE"}))
                    .isEmpty());
}

TEST(FundingUploadFile, TwoRecords)
{
    registers::FundingUpload f{QDate(2024, 4, 15), "90011", QDate(2024, 3, 31), -500000.5, 12};
    EXPECT_EQ(registers::fundingUploadName(f.fileDate), "FUNDING_15042024NSE.T01");
    EXPECT_EQ(registers::fundingUploadLines(f),
              (QStringList{"10,FUNDING,15042024,90011,01,1", "20,Mar,2024,0.00,0.00,500000.50,0.00,500000.50,12"}));
    f.amount = 0;
    f.clients = 0;
    EXPECT_EQ(registers::fundingUploadLines(f)[1], "20,Mar,2024,0.00,0.00,0.00,0.00,0.00,0");
}

TEST_P(ClientFunding, ScreenOpensOnTheMonthOfTheLastTradingDay)
{
    insert("SYSADM.TRNMAST", {{"TRN_CLIENTCD", "C1"}, {"TRN_DATE", QDate(2024, 3, 28)}, {"TRN_SETTNO", "NG24009"}, {"TRN_QTY", 1}});
    insert("SYSADM.TRNMAST", {{"TRN_CLIENTCD", "C1"}, {"TRN_DATE", s().today().addDays(1)}, {"TRN_SETTNO", "NG24009"}, {"TRN_QTY", 1}});
    auto* screen = new ClientFundReport(s());
    screen->setAttribute(Qt::WA_DeleteOnClose);
    EXPECT_EQ(control<QLineEdit>(*screen, "Text1")->text(), "01-03-2024");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text2")->text(), "28-03-2024");
    screen->close();
}

TEST_P(ClientFunding, ScreenCalculatesShowsAndWritesTheFiles)
{
    insert("SYSADM.STNMAST", {{"STN_CODE", "N"}, {"MEMBERID", "90011"}});
    auto* screen = new ClientFundReport(s());
    screen->setAttribute(Qt::WA_DeleteOnClose);
    screen->show();
    EXPECT_EQ(control<QLineEdit>(*screen, "Text1")->text(), "15-06-2024");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text2")->text(), "15-06-2024");
    EXPECT_EQ(control<QComboBox>(*screen, "Combo1")->currentText(), "NSE");
    control<QLineEdit>(*screen, "Text1")->setText("01-03-2024");
    control<QLineEdit>(*screen, "Text2")->setText("31-03-2024");
    const QDir folder(s().programFolder());
    // Show before a calculation is refused and writes nothing.
    screen->Command2_Click();
    EXPECT_EQ(ui().messageTexts(), QStringList{"Press \"Calculation\" first."});
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
    ui().clearShown();

    screen->Command1_Click();
    EXPECT_TRUE(ui().messages.back().text.startsWith("Done\n\n")) << ui().messages.back().text.toStdString();
    EXPECT_EQ(ui().messages.back().title, "Alert");
    ui().clearShown();
    screen->Picture1_Click();  // nothing shown yet
    EXPECT_EQ(ui().messageTexts(), QStringList{"Press Show for these choices before exporting the grid"});
    ui().clearShown();
    screen->Command2_Click();
    // One message naming what was written.
    const QString upload = folder.filePath("FUNDING_15062024NSE.T01");
    ASSERT_EQ(ui().messageTexts().size(), 1) << ui().messageTexts().join(" | ").toStdString();
    const QString told = ui().messageTexts().first();
    EXPECT_TRUE(told.startsWith("Client funding of 01-03-2024 to 31-03-2024:\n")) << told.toStdString();
    EXPECT_TRUE(told.contains("margin accounts' running balance: none")) << told.toStdString();
    EXPECT_TRUE(told.contains(QDir::toNativeSeparators(folder.filePath("31-03-2024_ClientFundingDetails.xlsx")))) << told.toStdString();
    EXPECT_TRUE(told.contains("funding upload file: 3 client(s), 700000.00 in " + QDir::toNativeSeparators(upload))) << told.toStdString();
    for (const char* f : {"31-03-2024_ClientFundingSummary.xlsx", "31-03-2024_ClientFundingDetails.xlsx"})
        EXPECT_TRUE(QFile::exists(folder.filePath(f))) << f;
    EXPECT_FALSE(QFile::exists(folder.filePath("31-03-2024_MTF_Running_Balance.xlsx")));
    EXPECT_EQ(readBytes(upload), "10,FUNDING,15062024,90011,01,1\r\n20,Mar,2024,0.00,0.00,700000.00,0.00,700000.00,3\r\n");
    EXPECT_EQ(s().gMemberId, "90011");
    // The details stay on screen.
    auto* grid = control<ReportGrid>(*screen, "Grid1");
    EXPECT_EQ(grid->cellText(0, 1), "MERIDIAN STOCK BROKING");
    EXPECT_EQ(grid->cellText(2, 1), "Exchange :NSE");
    EXPECT_EQ(grid->cellText(3, 1), "Dates :01-03-2024 To 31-03-2024");
    EXPECT_EQ(grid->cellText(5, 3), "CLIENTCD");
    EXPECT_GT(grid->rows(), 6);
    ui().clearShown();
    screen->Picture1_Click();
    const QString count = folder.filePath("31-03-2024_ClientCount.xlsx");
    EXPECT_TRUE(QFile::exists(folder.filePath("31-03-2024_ClientFunding.xlsx")));
    ASSERT_TRUE(QFile::exists(count));
    EXPECT_TRUE(ui().messageTexts().last().contains(QDir::toNativeSeparators(count)));
    // The peak and the count are number cells.
    const SheetCells book = WorkbookReader(count).sheet();
    EXPECT_EQ(book.value(2, 2).typeId(), QMetaType::Double);
    EXPECT_EQ(book.value(2, 3).typeId(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(book.value(2, 3).toDouble(), 3);

    // A month without funded clients: one message, no file written, the last upload file kept.
    control<QLineEdit>(*screen, "Text1")->setText("01-02-2024");
    control<QLineEdit>(*screen, "Text2")->setText("29-02-2024");
    screen->Command1_Click();
    EXPECT_EQ(ui().messages.back().text,
              "No data found for client funding of 01-02-2024 to 29-02-2024 (NSE): no bill left a client owing more than 99,999");
    ui().clearShown();
    screen->Command2_Click();
    EXPECT_EQ(ui().messageTexts(), QStringList{"No data found for client funding of 01-02-2024 to 29-02-2024 (NSE): no file written"});
    EXPECT_TRUE(folder.entryList({"29-02-2024*"}, QDir::Files).isEmpty());
    EXPECT_EQ(readBytes(upload), "10,FUNDING,15062024,90011,01,1\r\n20,Mar,2024,0.00,0.00,700000.00,0.00,700000.00,3\r\n");
    screen->close();
}

TAMVEX_ON_ENGINES(ClientFunding);

}  // namespace client_funding
}  // namespace tamvex::test::regtest
