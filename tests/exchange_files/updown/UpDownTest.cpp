// Up/down report: the pay-in split of an obligation against the balance (120/200/-20/none
// against 150 owed), which bills count, the excluded and own trading-member codes, a CLR date
// without balances, a day without obligations, the charges view, the CSV export (golden
// file), and the screen opened from its menu.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "core/SessionFixture.h"
#include "core/schema/ProgramSettings.h"
#include "exchange_files/ExchangeFilesScreens.h"
#include "exchange_files/updown/UpDown.h"
#include "platform/db/Ddl.h"
#include "platform/ui/ReportGrid.h"
#include "support/Golden.h"
#include "support/MenuScreens.h"
#include "support/TableRows.h"

namespace updown_test {
using namespace tamvex;
using namespace tamvex::updown;
using tamvex::test::control;

namespace {

const QDate kUpDownDay(2024, 6, 15);
const QDate kClr(2024, 6, 14);

void addUpDownRows(Db& db)
{
    ddl::ensureTable(db, "SYSADM", "DRCRCODE_REAL", "WDATE DATE, CODE VARCHAR2(20), BAL NUMBER(15,2)");
    for (const QDate& d : {QDate(2024, 6, 10), kClr, kUpDownDay})
        db.exec("INSERT INTO SYSADM.FOMARGIN (WDATE, CLIENTCD) VALUES (:D, 'C1')", {{"D", d}});
    const struct {
        const char* code;
        double fo, mcx;
        std::optional<double> bal;
    } owing[] = {{"C1", -100, -50, 120}, {"C2", -100, -50, 200}, {"C3", -100, -50, -20}, {"C4", -100, -50, std::nullopt}};
    for (const auto& o : owing) {
        // F&O in two bills of the day.
        db.exec("INSERT INTO SYSADM.FOBILL (CLIENTID, BDATE, BILLDATE, NETAMT) VALUES (:C, :D, :D, :A), (:C, :D, :D, 30)",
                {{"C", o.code}, {"D", kUpDownDay}, {"A", o.fo - 30}});
        db.exec("INSERT INTO COMM.COBILL (CLIENTID, BDATE, BILLDATE, EXCHANGE, NETAMT) VALUES (:C, :D, :D, 'MCX', :A)",
                {{"C", o.code}, {"D", kUpDownDay}, {"A", o.mcx}});
        if (o.bal) db.exec("INSERT INTO SYSADM.DRCRCODE_REAL (WDATE, CODE, BAL) VALUES (:D, :C, :B)", {{"D", kClr}, {"C", o.code}, {"B", *o.bal}});
    }
    // The balance of another day does not count.
    db.exec("INSERT INTO SYSADM.DRCRCODE_REAL (WDATE, CODE, BAL) VALUES (:D, 'C1', 9999), (:D, 'C4', 9999)", {{"D", kUpDownDay}});
    // Capital market: only the negative bill counts.
    db.exec("INSERT INTO SYSADM.DELV100 (CLIENTCD, TDATE, DELVDATE, BALANCE, DBROK, NSETAX, STAMPDUTY, STTAMT, DEMATCHRG, TAX1, TAX2,"
            " TAX3, CGST, SGST, IGST) VALUES ('C5', :D, :D, -100, 1, 2, 3, 4, 5, 6, 99, 7, 8, 9, 10), ('C5', :D, :D, 300, 1, 0, 0, 0, 0, 0, 0,"
            " 0, 0, 0, 0)",
            {{"D", kUpDownDay}});
    // F&O netting to a credit, a balance alone, an excluded code, the firm's own account.
    db.exec("INSERT INTO SYSADM.FOBILL (CLIENTID, BDATE, BILLDATE, NETAMT, BROK, NSETAX, STAMP, STTAMT, TAX1, TAX2, TAX3, CGST, SGST,"
            " IGST) VALUES ('C6', :D, :D, 50, 1, 1, 1, 1, 1, 2, 3, 1, 1, 1), ('C6', :D, :D, -20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),"
            " ('CNSE', :D, :D, -40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), ('TM01', :D, :D, -80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),"
            " ('C1', :P, :P, -5000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)",
            {{"D", kUpDownDay}, {"P", kClr}});
    db.exec("INSERT INTO SYSADM.DRCRCODE_REAL (WDATE, CODE, BAL) VALUES (:D, 'C7', 500), (:D, 'TM01', 500), (:D, 'CNSE', 500)", {{"D", kClr}});
    // Currency and NCDEX of one client.
    db.exec("INSERT INTO CURR.CUBILL (CLIENTID, BDATE, BILLDATE, NETAMT) VALUES ('C8', :D, :D, -5)", {{"D", kUpDownDay}});
    db.exec("INSERT INTO COMM.COBILL (CLIENTID, BDATE, BILLDATE, EXCHANGE, NETAMT, BROK, NSETAX, STAMP, STTAMT, TAX1, TAX2, TAX3, CGST,"
            " SGST, IGST) VALUES ('C8', :D, :D, 'NCDEX', -10, 2, 2, 2, 2, 2, 4, 6, 2, 2, 2)",
            {{"D", kUpDownDay}});
}

UpDownOptions obligations(const QString& clr = "14-06-2024")
{
    return {"15-06-2024", clr, false, {"CNSE", "CBSE"}, "TM01"};
}

class UpDownReport : public test::SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        addUpDownRows(db());
    }
};

TEST_P(UpDownReport, SplitsEachClientsObligationBetweenItsBalanceAndTheFirm)
{
    EXPECT_EQ(clrDateFor(s(), kUpDownDay), kClr);
    EXPECT_EQ(clrDateFor(s(), QDate(2024, 6, 10)), QDate(2024, 6, 10));  // no earlier margin date
    const std::optional<UpDownSheet> sheet = showUpDown(s(), obligations());
    ASSERT_TRUE(sheet) << ui().messageTexts().join("\n").toStdString();
    EXPECT_EQ(sheet->header, QStringList({"CLIENTCD", "CM_OBL", "FO_OBL", "CUR_OBL", "MCX_OBL", "NCDEX_OBL", "TOTAL", "CLRBAL",
                                          "CLIENT_PAYIN", "PRO_PAYIN"}));
    QStringList rows;
    for (const QStringList& r : sheet->rows) rows << r.join("|");
    EXPECT_EQ(rows, QStringList({
                        "C1|0.00|-100.00|0.00|-50.00|0.00|-150.00|120.00|120.00|30.00",
                        "C2|0.00|-100.00|0.00|-50.00|0.00|-150.00|200.00|150.00|0.00",
                        "C3|0.00|-100.00|0.00|-50.00|0.00|-150.00|-20.00|0.00|150.00",
                        "C4|0.00|-100.00|0.00|-50.00|0.00|-150.00|0.00|0.00|150.00",
                        "C5|-100.00|0.00|0.00|0.00|0.00|-100.00|0.00|0.00|100.00",
                        "C8|0.00|0.00|-5.00|0.00|-10.00|-15.00|0.00|0.00|15.00",
                        "TM01|0.00|-80.00|0.00|0.00|0.00|-80.00|0.00|0.00|80.00",
                        "|||||||||",
                        "TOTAL : -||||||||270.00|525.00",
                    }));
    EXPECT_EQ(sheet->listed, 7);
    EXPECT_TRUE(ui().messages.empty());
}

TEST_P(UpDownReport, ClrDateWithoutBalancesOrDayWithoutObligationsShowsNothing)
{
    const struct {
        UpDownOptions o;
        const char* said;
    } cases[] = {
        {obligations("13-06-2024"), "No client balances by real date for 13-06-2024: run Calc Data for it first"},
        {obligations(""), "CLR Date is Missing!"},
        {{"", "14-06-2024", false, {}, {}}, "Date is Missing!"},
        {{"16-06-2024", "14-06-2024", false, {}, {}}, "No data found for the obligations of 16-06-2024"},
        {{"16-06-2024", "14-06-2024", true, {}, {}}, "No data found for the charges of 16-06-2024"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        ui().clearShown();
        EXPECT_FALSE(showUpDown(s(), c.o));
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_TRUE(ui().messageTexts()[0].startsWith(c.said)) << ui().messageTexts()[0].toStdString();
    }
}

TEST_P(UpDownReport, ChargesViewSumsEachSegmentsBillsOfTheDay)
{
    UpDownOptions o = obligations();
    o.expenses = true;
    const std::optional<UpDownSheet> sheet = showUpDown(s(), o);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->header, QStringList({"BROK", "NSETAX", "STAMPDUTY", "STTAMT", "DEMATCHRG", "SEBI", "IPF", "CLEARING_CHRG", "CGST",
                                          "SGST", "IGST"}));
    QStringList rows;
    for (const QStringList& r : sheet->rows) rows << r.join("|");
    EXPECT_EQ(rows.join("\n").toStdString(), QStringList({"2.00|2.00|3.00|4.00|5.00|6.00|7.00|0.00|8.00|9.00|10.00",  // DELV100: IPF from TAX3
                                 "1.00|1.00|1.00|1.00|0.00|1.00|2.00|3.00|1.00|1.00|1.00",   // FOBILL: IPF TAX2, clearing TAX3
                                 "2.00|2.00|2.00|2.00|0.00|2.00|6.00|4.00|2.00|2.00|2.00",   // COBILL: the reverse
                                 "|||0.00|0.00||||||"})
                  .join("\n")
                  .toStdString())
        << rows.join("\n").toStdString();                                            // CUBILL: a bill without charges
}

TEST_P(UpDownReport, ExportWritesTheSheetAsShown)
{
    const std::optional<UpDownSheet> sheet = showUpDown(s(), obligations());
    ASSERT_TRUE(sheet);
    const QString path = upDownExportPath(s(), "15-06-2024");
    EXPECT_TRUE(path.endsWith("/UPDOWN_15-06-2024.csv"));
    EXPECT_TRUE(upDownExportPath(s(), "../x").endsWith("/UPDOWN___x.csv")) << upDownExportPath(s(), "../x").toStdString();
    QDir().mkpath(QFileInfo(path).path());
    writeUpDownCsv(*sheet, path);
    QFile written(path), golden(test::goldenPath("exchange_files/updown", "UPDOWN_15-06-2024.csv"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), golden.readAll());
}

TAMVEX_ON_ENGINES(UpDownReport);

class UpDownScreen : public test::MenuScreensTest<> {
protected:
    void registerScreens(MenuRegistry& registry) override { registerExchangeFilesScreens(registry); }
    void loggedIn() override
    {
        addUpDownRows(db());
        saveProgramSetting(s(), setting::kUpdownExcludedCodes, QStringLiteral("CNSE, CBSE"));
        saveProgramSetting(s(), setting::kOwnTradingMemberCode, QStringLiteral("TM01"));
    }
};

TEST_P(UpDownScreen, ShowsTwiceWithOneTotalLineAndExports)
{
    QWidget* w = openFromMenu("up_st", "Up_Down");
    ASSERT_NE(w, nullptr);
    const QPointer<QWidget> open = w;
    EXPECT_EQ(w->windowTitle(), "Up/Down Steam");
    EXPECT_EQ(control<QLineEdit>(*w, "Text1")->text(), "15-06-2024");
    control<QLineEdit>(*w, "Text3")->setText("14-06-2024");
    auto* grid = control<ReportGrid>(*w, "Grid1");
    ui().clearShown();
    control<QPushButton>(*w, "Command5")->click();
    control<QPushButton>(*w, "Command5")->click();
    EXPECT_TRUE(ui().messages.empty()) << ui().messageTexts().join("\n").toStdString();
    ASSERT_EQ(grid->rows(), 10);
    EXPECT_EQ(grid->cellText(0, 1), "CLIENTCD");
    EXPECT_EQ(grid->cellText(9, 1), "TOTAL : -");
    EXPECT_EQ(grid->cellText(9, 10), "525.00");
    control<QPushButton>(*w, "Command6")->click();
    const QString path = s().programFolder() + "/UPDOWN_15-06-2024.csv";
    EXPECT_EQ(ui().messageTexts(), QStringList{"File Successfully Exported : " + path});
    EXPECT_TRUE(QFile::exists(path));
    // Boxes changed since Show: refused, nothing written.
    QFile::remove(path);
    ui().clearShown();
    control<QCheckBox>(*w, "Check1")->setChecked(true);
    control<QPushButton>(*w, "Command6")->click();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].title, "Validate");
    EXPECT_FALSE(QFile::exists(path));
    control<QPushButton>(*w, "Command2")->click();
    QApplication::processEvents();
    EXPECT_TRUE(!open || !open->isVisible());
}

TAMVEX_ON_ENGINES(UpDownScreen);

}  // namespace

}  // namespace updown_test
