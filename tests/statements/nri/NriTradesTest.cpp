// NRI contract notes: the netted trade list and its grid columns (firm rules included), the
// trade-line lists, and the Axis, YES and Indus Bank files against golden files; refusals
// that write no file; the screen opened from both menu entries.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include "core/LoginTestHelpers.h"
#include "core/session/Settings.h"
#include "demo/DemoFixture.h"
#include "demo/statements/DemoNri.h"
#include "platform/io/Csv.h"
#include "platform/ui/ReportGrid.h"
#include "statements/StatementsScreens.h"
#include "statements/nri/NriScreen.h"
#include "statements/nri/NriTrades.h"
#include "support/Controls.h"
#include "support/Golden.h"
#include "support/MenuScreens.h"
#include "support/TableRows.h"

namespace tamvex::statements::nri {
namespace {

// Two NRI clients and a resident on 15-01-2024: N1 nets a buy of 60 ALPHA (100 @ 10 less 40 @
// 11) and nets BETA to zero; N2 buys ALPHA in a T1 and BETA in a T2 settlement and has no
// contract row of the day before the test adds one; R1 is not NRI.
void addDay(Db& db)
{
    db.exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME, UCICATG, DPCODE, DPACCOUNTNO, BANKNAME1, BANKADD11) VALUES"
            " ('N1', 'NIRAV ONE', 'NRI', 'IN300001', '10000001', 'AXIS BANK', 'FORT BRANCH'),"
            " ('N2', 'NINA TWO', 'NRI', 'IN300002', '10000002', 'YES BANK', 'WORLI'),"
            " ('R1', 'RESIDENT', NULL, 'IN300003', '10000003', NULL, NULL)");
    db.exec("INSERT INTO SYSADM.SHAREMST (SH_CODE, SH_NAME, SH_SYMBOL, ISINCODE) VALUES"
            " ('S1', 'ALPHA LTD', 'ALPHA', 'INE000A01011'), ('S2', 'BETA LTD', 'BETA', NULL)");
    db.exec("INSERT INTO SYSADM.SETTFILE (SETTNO, PERIODFROM, PAYINDATE, PAYOUTDATE, NSESETTNO) VALUES"
            " ('NU2024011', '2024-01-15', '2024-01-16', '2024-01-17', '2024011'),"
            " ('N2024099', '2024-01-15', '2024-01-17', '2024-01-18', '2024099')");
    db.exec("INSERT INTO SYSADM.TRNMAST (TRN_CLIENTCD, TRN_DATE, TRN_SCRIP, TRN_SYMBOL, TRN_SETTNO, TRN_QTY, TRN_MKTRATE,"
            " TRN_NETRATE, TRN_BROK, BROKROUND, TRN_TRDNO, TRN_CONTNO) VALUES"
            " ('N1', '2024-01-15', 'S1', 'ALPHA', 'NU2024011', 100, 10, 10.02, 2, 0.02, '1', 'C-1'),"
            " ('N1', '2024-01-15', 'S1', 'ALPHA', 'NU2024011', -40, 11, 10.98, 0.8, 0.02, '2', 'C-1'),"
            " ('N1', '2024-01-15', 'S2', 'BETA', 'NU2024011', 10, 100, 100.1, 1, 0.1, '3', 'C-1'),"
            " ('N1', '2024-01-15', 'S2', 'BETA', 'NU2024011', 5, 102, 102.1, 0.5, 0.1, '4', 'C-1'),"
            " ('N1', '2024-01-15', 'S2', 'BETA', 'NU2024011', -15, 101, 100.9, 1.5, 0.1, '5', 'C-1'),"
            " ('N2', '2024-01-15', 'S1', 'ALPHA', 'NU2024011', 20, 10, 10.0125, 0.025, 0.00125, '6', 'C-2'),"
            " ('N2', '2024-01-15', 'S2', 'BETA', 'N2024099', 10, 101.25, 101.25, 0, 2, '7', 'C-3'),"
            " ('R1', '2024-01-15', 'S1', 'ALPHA', 'NU2024011', 5, 10, 10.01, 0.05, 0.01, '8', 'C-4')");
    db.exec("INSERT INTO SYSADM.STTFILECAP (STTDATE, CLIENTCODE, RECORDTYPE, TYPE, SETTNO, SCRIPCD, SYMBOL, TOTALSTT) VALUES"
            " ('2024-01-15', 'N1', '30', NULL, NULL, 'S1', 'ALPHA', 1.2),"
            " ('2024-01-15', 'N1', '30', NULL, NULL, 'S2', 'BETA', 3),"
            " ('2024-01-15', 'N1', '20', 'E', 'N', NULL, NULL, 4.2),"
            " ('2024-01-15', 'N2', '30', NULL, NULL, 'S1', 'ALPHA', 0.2),"
            " ('2024-01-15', 'N2', '20', 'E', 'NU2024011', NULL, NULL, 9)");
    db.exec("INSERT INTO SYSADM.DELV100 (CLIENTCD, SETTNO, DELVDATE, BALANCE, NSETAX, TAX1, DEMATCHRG, CGST, SGST, STAMPDUTY, STTAMT)"
            " VALUES ('N1', 'NU2024011', '2024-01-17', -620.5, 0.5, 0.1, NULL, 0.15, 0.1, 0.4, NULL)");
    db.exec("INSERT INTO SYSADM.PARTYCONT_NEW (PARTY_CD, PDATE, CONTNO) VALUES ('N1', '2024-01-15', '7001')");
    db.exec("INSERT INTO SYSADM.SCRIPSUM (TR_DATE, SETTNO, CLIENTCD, SCRIPCD, EXCH, NETQTY, NETVALUE, STT, STAMP, NSETAX, TAX1,"
            " CGST, SGST, PURBROK, SALEBROK) VALUES"
            " ('2024-01-15', 'NU2024011', 'N1', 'S1', 'N', 60, -563.2, 1, 0.4, 0.5, 0.1, 0.15, 0.1, 2, 0.8),"
            " ('2024-01-15', 'NU2024011', 'N1', 'S2', 'N', 0, -25, 3, 0, 0.2, NULL, NULL, NULL, 1.5, 1.5),"
            " ('2024-01-15', 'NU2024011', 'N2', 'S1', 'N', 20, -200.25, 0.2, 0.03, 0.2, NULL, NULL, NULL, 0.03, NULL),"
            " ('2024-01-15', 'N2024099', 'N2', 'S2', 'N', 10, -1012.5, 1.01, 0.15, 0.3, NULL, 0.05, NULL, 0, 0),"
            " ('2024-01-15', 'NU2024011', 'R1', 'S1', 'N', 5, -50.05, 0.05, 0.01, 0.01, NULL, NULL, NULL, 0.05, 0)");
    db.exec("INSERT INTO SYSADM.BANKDETAILS (CLIENTCODE, BANKACNO, AC_TYPE) VALUES ('N1', 'PIS-111', 'Others'),"
            " ('N1', 'SAV-222', 'Saving')");
    db.exec("INSERT INTO SYSADM.PARTYMST_USERDEF (PARTY_CD, USERDEFINED39) VALUES ('N1', 'RBI/2020/77')");
    // Two clearing debits of N1 on the day: both count.
    db.exec("INSERT INTO SYSADM.PARTYTRN (PARTY_CD, WDATE, VALUE_DATE, BILLNO, SETTNO, DEBIT, CREDIT) VALUES"
            " ('N1', '2024-01-15', '2024-01-15', 'DC1', 'NU2024011', 3, 0), ('N1', '2024-01-15', '2024-01-15', 'DC2', NULL, 2, 0),"
            " ('N1', '2024-01-15', '2024-01-15', 'BL1', 'NU2024011', 50, 0)");
}

NriOptions day(const char* side = "Buy")
{
    NriOptions o;
    o.tradeDate = QDate(2024, 1, 15);
    o.side = QString::fromLatin1(side);
    return o;
}

QByteArray bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QString golden(const char* name) { return test::goldenPath(QStringLiteral("statements/nri"), QString::fromLatin1(name)); }

class NriTrades : public test::SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        addDay(db());
    }
    QString listed(const Query& q)
    {
        QStringList cols;
        return test::tableRows(db(), q.sql, q.binds).join(QLatin1Char('\n'));
    }
};

TEST_P(NriTrades, NetsEachClientsScripIntoOnePositionWithItsChargesAndBankRows)
{
    const std::vector<Row> rows = db().rows(nriTradeList(s(), day()).sql, nriTradeList(s(), day()).binds);
    // N1 BETA nets to zero; N2 BETA has no STT row of record type 30; R1 is not NRI.
    ASSERT_EQ(rows.size(), 2u);
    const Row& a = rows[0];
    EXPECT_EQ(a.text("TRN_CLIENTCD"), "N1");
    EXPECT_EQ(a.text("BUYSALE"), "B");
    EXPECT_EQ(a.num("QTY"), 60);
    EXPECT_NEAR(a.num("TRADEPRICE"), 560.0 / 60, 1e-9);
    EXPECT_NEAR(a.num("TOTAL"), 559.998, 1e-9);
    EXPECT_NEAR(a.num("BROK"), 2.8, 1e-9);
    EXPECT_NEAR(a.num("OTH"), 1.25, 1e-9);
    EXPECT_EQ(a.num("TOTALSTT"), 1);
    EXPECT_EQ(a.text("EXC"), "NSE");
    EXPECT_EQ(a.text("CONTNO"), "7001");
    EXPECT_EQ(a.text("DELVDATE"), "17/01/2024");
    EXPECT_EQ(a.text("TRN_DATE"), "15/01/2024");
    EXPECT_EQ(a.text("PISNO") + a.text("PIS_BANKACNO") + a.text("SAV_BANKACNO"), "RBI/2020/77PIS-111SAV-222");
    // A client without a contract row or a bill keeps its row, empty there.
    EXPECT_EQ(rows[1].text("TRN_CLIENTCD"), "N2");
    EXPECT_TRUE(rows[1].isNull("CONTNO"));
    EXPECT_TRUE(rows[1].isNull("DELVDATE"));
    EXPECT_TRUE(rows[1].isNull("OTH") == false);

    NriOptions bse = day();
    bse.exchange = "BSE";
    EXPECT_TRUE(db().rows(nriTradeList(s(), bse).sql, nriTradeList(s(), bse).binds).empty());
    NriOptions one = day();
    one.client = "N2";
    EXPECT_EQ(db().rows(nriTradeList(s(), one).sql, nriTradeList(s(), one).binds).size(), 1u);
}

TEST_P(NriTrades, GridColumnsFollowTheSideAndTheFirm)
{
    const struct {
        const char* company;
        const char* col17;
        const char* col30;
    } firms[] = {{"KAVRO SECURITIES", "9.40", ""}, {"VANDU STOCK", "9.38", "00012345678901"}, {"JAXMOR", "9.38", "00099999999999"},
                 {"OTHER FIRM", "9.38", ""}};
    s().settings().setValue(kBuyAccountKey, "00012345678901");
    s().settings().setValue(kSellAccountKey, "00012345678902");
    s().settings().setValue(kJaxmorAccountKey, "00099999999999");
    for (const auto& f : firms) {
        s().gCompanyName = QString::fromLatin1(f.company);
        const std::optional<std::vector<QStringList>> rows = contractNoteRows(s(), day());
        ASSERT_TRUE(rows) << f.company;
        ASSERT_EQ(rows->size(), 2u);
        const QStringList& r = rows->front();
        ASSERT_EQ(r.size(), 30);
        EXPECT_EQ(r[15], "560.00");
        EXPECT_EQ(r[16], f.col17) << f.company;
        EXPECT_EQ(r[19], "564.05");
        EXPECT_EQ(r[21], "565.05");
        EXPECT_EQ(r[26], f.company);
        EXPECT_EQ(r[27], "17/01/2024");
        EXPECT_EQ(r[28], "17/01/2024");
        EXPECT_EQ(r[29], f.col30) << f.company;
    }
    // A net sale: N2 sells 50 of BETA through another day's row.
    db().exec("UPDATE SYSADM.TRNMAST SET TRN_QTY = -20 WHERE TRN_CLIENTCD = 'N2' AND TRN_SCRIP = 'S1'");
    s().gCompanyName = "OTHER FIRM";
    const QStringList sold = contractNoteRows(s(), day())->back();
    EXPECT_EQ(sold[12], "S");
    EXPECT_EQ(sold[15], "200.00");
    // TOTAL - (OTH + BROK) and less the STT as well: 200 - (0.23 + 0.025) = 199.745 -> 199.75.
    EXPECT_EQ(sold[19], "199.75");
    EXPECT_EQ(sold[21], "199.75");

    // Vandu without its sale account: refused, naming the setting.
    s().gCompanyName = "VANDU STOCK";
    s().settings().setValue(kSellAccountKey, "");
    EXPECT_FALSE(contractNoteRows(s(), day()));
    EXPECT_TRUE(ui().messageTexts().last().contains("Firms/NRI_BROKER_ACCOUNT_SELL"));
}

TEST_P(NriTrades, TradeLinesKeepTradesWithAContractAndTheBareLetterSttRow)
{
    const QString buys = listed(bankTradeLines(s(), day(), "Buy"));
    // N2 has no contract row: none of its trades; N1's three purchases in client, scrip order.
    EXPECT_EQ(buys.count('\n'), 2) << buys.toStdString();
    const std::vector<Row> rows = db().rows(bankTradeLines(s(), day(), "Buy").sql, bankTradeLines(s(), day(), "Buy").binds);
    EXPECT_EQ(rows[0].text("BUYSALE"), "P");
    EXPECT_NEAR(rows[0].num("TOTAL"), -1002, 1e-9);
    EXPECT_NEAR(rows[0].num("STTAMT"), 4.2, 1e-9);
    EXPECT_NEAR(rows[0].num("BALANCE"), -624.7, 1e-9);  // bill balance less the STT row (the bill has none)
    EXPECT_NEAR(rows[0].num("OTH"), 0.6, 1e-9);
    EXPECT_NEAR(rows[0].num("STAX"), 0.25, 1e-9);
    const std::vector<Row> sales = db().rows(bankTradeLines(s(), day(), "Sale").sql, bankTradeLines(s(), day(), "Sale").binds);
    ASSERT_EQ(sales.size(), 2u);
    for (const Row& r : sales) {
        EXPECT_EQ(r.text("BUYSALE"), "S");
        EXPECT_GT(r.num("TOTAL"), 0);
    }
    // N2's STT row names a settlement, not the bare letter: no STT, the bill's balance.
    db().exec("INSERT INTO SYSADM.PARTYCONT_NEW (PARTY_CD, PDATE, CONTNO) VALUES ('N2', '2024-01-15', '7002')");
    NriOptions n2 = day();
    n2.client = "N2";
    n2.indus = n2.axis = true;  // Indus wins over Axis
    const Query q = Get_Query(s(), n2, "Buy");
    const std::vector<Row> indus = db().rows(q.sql, q.binds);
    ASSERT_EQ(indus.size(), 2u);
    EXPECT_EQ(indus[0].text("BUYSALE"), "B");
    EXPECT_EQ(indus[0].num("STTAMT"), 0);
    EXPECT_EQ(indus[0].text("ST_TYPE"), "T1");
    EXPECT_EQ(indus[1].text("ST_TYPE"), "T2");
}

TEST(NriNumbers, BankFileNumberForms)
{
    const struct {
        double v;
        const char *two, *plain, *brok;
    } cases[] = {{0.00125, "0.00", "0.00125", "0.0012"}, {0.00135, "0.00", "0.00135", "0.0014"}, {2, "2.00", "2", "2"},
                 {1234.5, "1234.50", "1234.5", "1234.5"}, {-1012.5, "-1012.50", "-1012.5", "-1012.5"},
                 {2.675, "2.68", "2.675", "2.675"}, {-0.005, "-0.01", "-0.005", "-0.005"}};
    for (const auto& c : cases) {
        EXPECT_EQ(fixed2(c.v), c.two) << c.v;
        EXPECT_EQ(plain(c.v), c.plain) << c.v;
        EXPECT_EQ(brokRound(c.v), c.brok) << c.v;
    }
    EXPECT_EQ(fixed2(QVariant()), "");
    EXPECT_EQ(plain(QVariant()), "");
    NriOptions o;
    o.exchange = "BSE";
    o.tradeDate = QDate(2024, 3, 2);
    o.side = "Sale";
    EXPECT_EQ(bankFileName(o, Bank::Axis), "BSE_20240302Sale.txt");
    EXPECT_EQ(bankFileName(o, Bank::Indus), "BSE_20240302Sale.txt");
    EXPECT_EQ(bankFileName(o, Bank::Yes), "BSE_20240302SaleYESBANK.txt");
}

TEST_P(NriTrades, BankFilesMatchTheirGoldenFiles)
{
    db().exec("INSERT INTO SYSADM.PARTYCONT_NEW (PARTY_CD, PDATE, CONTNO) VALUES ('N2', '2024-01-15', '7002')");
    // N1's BETA nets to a small sale: its sales get a summary on the sale side.
    db().exec("UPDATE SYSADM.SCRIPSUM SET NETQTY = -1 WHERE CLIENTCD = 'N1' AND SCRIPCD = 'S2'");
    // YES: one client's scrips of another day, the worked amounts.
    db().exec("INSERT INTO SYSADM.SCRIPSUM (TR_DATE, SETTNO, CLIENTCD, SCRIPCD, EXCH, NETQTY, NETVALUE, CGST, STAMP, NSETAX) VALUES"
              " ('2024-01-16', 'NU2024012', 'N1', 'S1', 'N', 100, -50000, 9, 8, 1.5),"
              " ('2024-01-16', 'NU2024012', 'N1', 'S2', 'N', -100, 50000, 9, 8, 1.5),"
              " ('2024-01-16', 'NU2024012', 'N1', 'S3', 'N', -10, 1234.56, 0, 0.01, 0)");
    const struct {
        Bank bank;
        const char* side;
        const char* file;
    } cases[] = {{Bank::Axis, "Buy", "axis_buy.txt"},   {Bank::Axis, "Sale", "axis_sale.txt"},
                 {Bank::Yes, "Buy", "yes_buy.txt"},     {Bank::Yes, "Sale", "yes_sale.txt"},
                 {Bank::Indus, "Buy", "indus.txt"}};
    for (const auto& c : cases) {
        NriOptions o = day(c.side);
        o.axis = c.bank == Bank::Axis;
        o.yes = c.bank == Bank::Yes;
        o.indus = c.bank == Bank::Indus;
        if (o.yes) {
            o.client = "N1";
            o.tradeDate = QDate(2024, 1, 16);
        }
        const std::optional<BankFile> f = writeBankFile(s(), o);
        ASSERT_TRUE(f) << c.file << ": " << ui().messageTexts().last().toStdString();
        EXPECT_GT(f->records, 0) << c.file;
        EXPECT_EQ(ui().messageTexts().last(),
                  QStringLiteral("Successfully ExPorted %1\n\n%2 record(s) written").arg(QDir::toNativeSeparators(f->path)).arg(f->records));
        EXPECT_EQ(QFileInfo(f->path).fileName(), bankFileName(o, c.bank));
        EXPECT_EQ(bytes(f->path), bytes(golden(c.file))) << c.file;
        if (qEnvironmentVariableIsSet("TAMVEX_WRITE_GOLDEN")) QFile::copy(f->path, golden(c.file));
        QFile::remove(f->path);
    }
}

TEST_P(NriTrades, ExportsThatFindNothingOrMissAClientSummaryWriteNoFile)
{
    // N1 has a purchase but no summary on the buy side: the file would lack its header.
    db().exec("UPDATE SYSADM.SCRIPSUM SET NETQTY = 0 WHERE CLIENTCD = 'N1'");
    NriOptions axis = day();
    axis.axis = true;
    EXPECT_FALSE(writeBankFile(s(), axis));
    EXPECT_TRUE(ui().messageTexts().last().startsWith("Client N1 has no scrip summary"));
    NriOptions yes = day();
    yes.yes = true;  // no client: nothing selected
    EXPECT_FALSE(writeBankFile(s(), yes));
    NriOptions indus = day();
    indus.indus = true;
    indus.exchange = "BSE";
    EXPECT_FALSE(writeBankFile(s(), indus));
    EXPECT_TRUE(ui().messageTexts().last().startsWith("No "));
    EXPECT_TRUE(QDir(s().programFolder()).entryList(QDir::Files).isEmpty());
}

class NriDemo : public test::SessionDbTest {};

TEST_P(NriDemo, TheDemoFirmsNriClientsHaveContractNotesAndBankFilesOfTheDay)
{
    createDemoData(db(), test::demoOptions(40, 4000));
    addNriDemoRows(db(), "SYSADM", test::kDemoToday);
    s().gCompanyName = db().scalar("SELECT COMPANY FROM SYSADM.PARA").toString();
    NriOptions o;
    o.tradeDate = test::kDemoToday;
    const std::optional<std::vector<QStringList>> rows = contractNoteRows(s(), o);
    ASSERT_TRUE(rows);
    ASSERT_GE(rows->size(), 2u);
    for (const char* side : {"Buy", "Sale"}) {
        o.side = QString::fromLatin1(side);
        for (const Bank bank : {Bank::Axis, Bank::Yes, Bank::Indus}) {
            o.axis = bank == Bank::Axis;
            o.yes = bank == Bank::Yes;
            o.indus = bank == Bank::Indus;
            o.client = o.yes ? rows->front()[2] : QString();
            const std::optional<BankFile> f = writeBankFile(s(), o);
            ASSERT_TRUE(f) << side << int(bank) << ui().messageTexts().last().toStdString();
            EXPECT_GE(f->records, bank == Bank::Yes ? 1 : 2) << side << int(bank);
        }
    }
}

class NriScreen : public test::MenuScreensTest<> {
protected:
    void registerScreens(MenuRegistry& registry) override { registerStatementsScreens(registry); }
};

TEST_P(NriScreen, BothEntriesOpenOneWindowThatShowsAndExports)
{
    addDay(db());
    QWidget* w = openFromMenu("NRIcl", "Cust_Cont");
    ASSERT_TRUE(w);
    EXPECT_EQ(openFromMenu("NRIDET", "Cust_Cont"), w);
    auto* date = test::control<QLineEdit>(*w, "Text2");
    EXPECT_EQ(test::control<QComboBox>(*w, "Combo1")->currentText(), "NSE");
    EXPECT_EQ(test::control<QComboBox>(*w, "Combo2")->currentText(), "Buy");
    date->setText("150124");
    static_cast<Cust_Cont*>(w)->Text2_LostFocus();
    EXPECT_EQ(date->text(), "15-01-2024");
    test::control<QCheckBox>(*w, "Check1")->setChecked(true);  // Show still lists the positions
    test::control<QPushButton>(*w, "Command6")->click();
    auto* grid = test::control<ReportGrid>(*w, "Grid1");
    ASSERT_EQ(grid->rows(), 3);
    EXPECT_EQ(grid->cellText(0, 22), "Exact Amount paid By/To the customer (for Purchase/Sell)");
    EXPECT_EQ(grid->cellText(1, 3), "N1");
    EXPECT_EQ(grid->cellText(1, 20), "564.05");
    test::control<QCheckBox>(*w, "Check1")->setChecked(false);
    test::control<QLineEdit>(*w, "Text1")->setText("N-1");
    test::control<QPushButton>(*w, "Command2")->click();  // the client changed since Show
    EXPECT_EQ(ui().messages.back().title, "Validate");
    test::control<QLineEdit>(*w, "Text1")->setText("");
    test::control<QPushButton>(*w, "Command2")->click();
    const QString detail = QDir(s().programFolder()).filePath("NRIDetail.csv");
    ASSERT_TRUE(QFileInfo(detail).isFile()) << ui().messageTexts().last().toStdString();
    EXPECT_TRUE(bytes(detail).startsWith("Bank Name,Trade date,Trading Id,"));
    EXPECT_EQ(ui().messageTexts().last(), "File Successfully Exported : " + detail + "\n\n2 row(s) written");
    date->setText("32-01-2024");
    static_cast<Cust_Cont*>(w)->Text2_LostFocus();
    EXPECT_EQ(ui().messageTexts().last(), "Invalid Date");
    w->close();
}

TEST_P(NriScreen, DetailFileQuotesACommaAndAShowOfAnEmptyDayClearsTheGrid)
{
    addDay(db());
    db().exec("UPDATE SYSADM.PARTYMST SET BANKADD11 = 'FORT BRANCH, MUMBAI' WHERE PAR_CODE = 'N1'");
    db().exec("UPDATE SYSADM.SHAREMST SET SH_NAME = 'ALPHA | LTD' WHERE SH_CODE = 'S1'");
    QWidget* w = openFromMenu("NRIcl", "Cust_Cont");
    ASSERT_TRUE(w);
    auto* date = test::control<QLineEdit>(*w, "Text2");
    auto* grid = test::control<ReportGrid>(*w, "Grid1");
    date->setText("15-01-2024");
    test::control<QPushButton>(*w, "Command6")->click();
    ASSERT_EQ(grid->rows(), 3);
    test::control<QPushButton>(*w, "Command2")->click();
    const QString detail = QDir(s().programFolder()).filePath("NRIDetail.csv");
    const QStringList lines = QString::fromLatin1(bytes(detail)).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    const int branch = contractNoteHeadings().indexOf("Bank's Branch Name");
    for (const QString& line : lines) EXPECT_EQ(Csv::split(line).size(), 30) << line.toStdString();
    EXPECT_EQ(Csv::split(lines[1])[branch], "FORT BRANCH, MUMBAI");
    EXPECT_EQ(Csv::split(lines[1])[branch + 1], s().gCompanyName);

    // The Axis file takes no quotes: the "|" of a scrip name becomes a blank, and the message says so.
    test::control<QCheckBox>(*w, "Check1")->setChecked(true);
    test::control<QPushButton>(*w, "Command2")->click();
    const QString axis = QDir(s().programFolder()).filePath("NSE_20240115Buy.txt");
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes(axis).constData() + 2), (bytes(axis).size() - 2) / 2);
    EXPECT_TRUE(text.contains("|ALPHA   LTD\r\n")) << text.toStdString();
    for (const QString& line : text.split("\r\n", Qt::SkipEmptyParts))
        EXPECT_EQ(line.count('|'), line.startsWith('H') ? 19 : 9) << line.toStdString();
    EXPECT_TRUE(ui().messageTexts().last().contains("held the separator \"|\"")) << ui().messageTexts().last().toStdString();
    test::control<QCheckBox>(*w, "Check1")->setChecked(false);

    // A day without NRI trades: the old rows go and the user is told.
    date->setText("16-01-2024");
    test::control<QPushButton>(*w, "Command6")->click();
    EXPECT_EQ(grid->rows(), 1);
    EXPECT_TRUE(ui().messageTexts().last().startsWith("No data found")) << ui().messageTexts().last().toStdString();
    test::control<QPushButton>(*w, "Command2")->click();
    EXPECT_TRUE(ui().messageTexts().last().startsWith("No data to export")) << ui().messageTexts().last().toStdString();
    w->close();
}

TAMVEX_ON_ENGINES(NriTrades);
TAMVEX_ON_ENGINES(NriScreen);
TAMVEX_ON_ENGINES(NriDemo);

}  // namespace
}  // namespace tamvex::statements::nri
