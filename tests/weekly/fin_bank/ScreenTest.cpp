// The screen "Financial and Bank Book Export" offscreen: opened from the main menu after a
// login, its controls by company and database, the date boxes, "Show" and "Export" with the
// remembered boxes, and the clearing member's path.
#include <QApplication>
#include <QDir>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/LoginTestHelpers.h"
#include "core/schema/shared_tables/HoldingParameterTable.h"
#include "core/shell/MainWindow.h"
#include "platform/ui/ReportGrid.h"
#include "supervision/TableCreate.h"
#include "supervision/report/ReportTables.h"
#include "support/Controls.h"
#include "support/Printers.h"
#include "weekly/WeeklyScreens.h"
#include "weekly/fin_bank/FinBankScreen.h"

using namespace tamvex;
using tamvex::test::control;
using tamvex::test::LoginDbTest;

namespace {

class FinBankScreen : public LoginDbTest {
protected:
    void SetUp() override
    {
        LoginDbTest::SetUp();
        para();
        capUser("ADMIN", "S3CRET", "00");
        TABLECREATE(s());
        ensureTable(s(), kHoldPara);
        db().exec("INSERT INTO SYSADM.HOLD_PARA (MEM_PANNO) VALUES ('AAACM1234K')");
        db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME, GROUPCODE, GROUPLEVEL1, ITAXNO) VALUES"
                  " ('C1', 'ANITA SHAH', 'Sundry Debtors/Creditors', 'Sundry Debtors/Creditors', 'AAAPC1111C')");
        db().exec("INSERT INTO SYSADM.DRCRCODE_MARGIN (WDATE, CODE, BAL) VALUES (:D, 'C1', 125.5)", {{"D", QDate(2024, 8, 12)}});
        ensureTable(s(), kTrialList);
        saved(QDate(2024, 8, 12));
        saved(QDate(2024, 8, 13));
        registerWeeklyScreens(registry_);
        window_ = std::make_unique<Main>(s(), registry_);
        window_->show();
        control<QGroupBox>(*window_, "Frame3")->show();
        control<QLineEdit>(*window_, "Text4")->setText("ADMIN");
        control<QLineEdit>(*window_, "Text5")->setText("S3CRET");
        control<QPushButton>(*window_, "Command3")->click();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != window_.get() && w->isWindow()) w->close();
        QApplication::processEvents();
        window_.reset();
        LoginDbTest::TearDown();
    }
    // The day's supervision saved: a nil row of a code that is no client's in each balance
    // table that has none of the day, and a summary trial line.
    void saved(const QDate& day)
    {
        for (const char* table : {"DRCRCODE", "DRCRCODE_REAL", "DRCRCODE_MARGIN"})
            db().exec(QString("INSERT INTO SYSADM.%1 (WDATE, CODE, BAL) SELECT :D, '#', 0 WHERE NOT EXISTS"
                              " (SELECT 1 FROM SYSADM.%1 WHERE WDATE = :D)")
                          .arg(table),
                      {{"D", day}});
        db().exec("INSERT INTO SYSADM.TRIAL_LIST (WDATE, CODE, DETAIL, NAME, AMT) VALUES (:D, '#', 'Net Debtors/Creditors Summary',"
                  " 'Debtors', 0)",
                  {{"D", day}});
    }
    qint64 count(const QString& sql, const QDate& day) { return db().scalar(sql, {{"D", day}}).toLongLong(); }
    QStringList programFiles() { return QDir(s().programFolder()).entryList(QDir::Files); }
    FIN_BANK* open()
    {
        window_->menuControl("finbank")->trigger();
        QApplication::processEvents();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* screen = qobject_cast<FIN_BANK*>(w); screen && screen->isVisible()) return screen;
        return nullptr;
    }
    void type(FIN_BANK& screen, const char* box, const QString& text)
    {
        control<QLineEdit>(screen, box)->setText(text);
        if (QString(box) == "Text1") screen.Text1_LostFocus();
        if (QString(box) == "Text2") screen.Text2_LostFocus();
    }

    MenuRegistry registry_;
    std::unique_ptr<Main> window_;
};

TEST_P(FinBankScreen, ShowAndExportFromTheMainMenu)
{
    ASSERT_TRUE(window_->menuControl("finbank")->isEnabled());
    FIN_BANK* screen = open();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->windowTitle(), "Financial and Bank Book Export");
    auto* exchange = control<QComboBox>(*screen, "Combo1");
    EXPECT_EQ(exchange->count(), 6);
    EXPECT_EQ(exchange->currentText(), "NSE");
    EXPECT_FALSE(control<QGroupBox>(*screen, "Frame1")->isVisible());
    EXPECT_FALSE(control<QCheckBox>(*screen, "Check2")->isVisible());
    EXPECT_TRUE(control<QCheckBox>(*screen, "Check3")->isVisible());
    EXPECT_TRUE(control<QCheckBox>(*screen, "Check6")->isChecked());
    EXPECT_EQ(screen->parameters().memberPan, "AAACM1234K");

    // Leaving the From box: the short form rewritten, the activity start a year earlier.
    type(*screen, "Text1", "290224");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text1")->text(), "29-02-2024");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text4")->text(), "28-02-2023");
    // Leaving the exchange on NSE unticks "UCC Code Only".
    control<QCheckBox>(*screen, "Check3")->setChecked(true);
    screen->Combo1_LostFocus();
    EXPECT_FALSE(control<QCheckBox>(*screen, "Check3")->isChecked());

    type(*screen, "Text1", "12-08-2024");
    type(*screen, "Text2", "13-08-2024");
    control<QCheckBox>(*screen, "Check6")->setChecked(false);
    control<QCheckBox>(*screen, "Check1")->setChecked(false);
    ui().clearShown();
    control<QPushButton>(*screen, "Command2")->click();
    EXPECT_TRUE(ui().messages.empty()) << ui().messages[0].text.toStdString();
    auto* grid = control<ReportGrid>(*screen, "Grid1");
    ASSERT_EQ(grid->rows(), 2);
    EXPECT_EQ(grid->cellText(0, 1), "TRADING MEMBER PAN");
    EXPECT_EQ(grid->cellText(1, 7), "125.5");
    // Shown to the paisa, right-aligned; the file keeps the cell's own text.
    EXPECT_EQ(grid->displayText(1, 7), "125.50");
    EXPECT_TRUE(grid->columnAlignment(7) & Qt::AlignRight);
    EXPECT_FALSE(grid->columnNumeric(4));  // the PAN

    control<QPushButton>(*screen, "Command6")->click();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_TRUE(ui().messages[0].text.endsWith("/AAACM1234K_CE_13082024.csv")) << ui().messages[0].text.toStdString();

    // Boxes changed since "Show": Export refuses.
    control<QRadioButton>(*screen, "Option5")->setChecked(true);
    ui().clearShown();
    control<QPushButton>(*screen, "Command6")->click();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].title, "Validate");

    // The clearing member's files: the cash collateral file fills the grid.
    control<QRadioButton>(*screen, "Option4")->setChecked(true);
    control<QCheckBox>(*screen, "Check4")->setChecked(true);
    ui().clearShown();
    control<QPushButton>(*screen, "Command2")->click();
    // The fixture holds no collateral: the grid has its captions alone, and says so.
    EXPECT_EQ(ui().messages, (std::vector<Shown>{{"No data found for Fin Ledger NSE 12-08-2024 to 13-08-2024", "Validate",
                                                  Icon::Information}}));
    EXPECT_EQ(grid->cols(), 21);
    EXPECT_EQ(grid->cellText(0, 1), "Clearing Member ID (Assigned by CC)");
}

// A day of the period without its saved supervision data: Show and Export name it and the run
// that fills it, and write nothing unless the user has the run build it.
TEST_P(FinBankScreen, APeriodWithAMissingDayIsRefusedOrBuiltFirst)
{
    // C1's ledger, from which "Calc & Save Data" builds the missing day.
    db().exec("INSERT INTO SYSADM.PARTYTRN (PARTY_CD, WDATE, CREDIT) VALUES ('C1', :D, 300)", {{"D", QDate(2024, 8, 1)}});
    const QDate day3(2024, 8, 14);
    FIN_BANK* screen = open();
    ASSERT_TRUE(screen);
    type(*screen, "Text1", "12-08-2024");
    type(*screen, "Text2", "14-08-2024");
    control<QCheckBox>(*screen, "Check6")->setChecked(false);
    control<QCheckBox>(*screen, "Check1")->setChecked(false);
    auto* grid = control<ReportGrid>(*screen, "Grid1");
    const QString missing = "No saved supervision data for 14-08-2024: run Calc & Save Data for it first";

    // No: nothing is shown, nothing is built, Export has nothing to write.
    ui().clearShown();
    ui().answer(Answer::No);
    control<QPushButton>(*screen, "Command2")->click();
    ASSERT_EQ(ui().questions.size(), 1u);
    EXPECT_EQ(ui().questions[0].text, missing + "\n\nBuild it now through Calc & Save Data?");
    EXPECT_EQ(ui().messages, (std::vector<Shown>{{missing, "Validate", Icon::Information}}));
    EXPECT_FALSE(grid->hasDataRows());
    EXPECT_FALSE(screen->shown().has_value());
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.TRIAL_LIST WHERE WDATE = :D", day3), 0);
    ui().clearShown();
    control<QPushButton>(*screen, "Command6")->click();
    EXPECT_EQ(ui().messages.back().title, "Validate");
    EXPECT_TRUE(programFiles().isEmpty()) << programFiles().join(",").toStdString();

    // Yes: the day is calculated and saved, then the whole period is shown.
    ui().clearShown();
    ui().answer(Answer::Yes);
    control<QPushButton>(*screen, "Command2")->click();
    EXPECT_TRUE(ui().messages.empty()) << ui().messageTexts().join(" | ").toStdString();
    EXPECT_GT(count("SELECT COUNT(*) FROM SYSADM.TRIAL_LIST WHERE WDATE = :D", day3), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.ENH_SUPERVISION WHERE WDATE = :D", day3), 1);
    EXPECT_EQ(db().scalar("SELECT BAL FROM SYSADM.DRCRCODE_MARGIN WHERE WDATE = :D AND CODE = 'C1'", {{"D", day3}}).toDouble(), 300);
    ASSERT_EQ(grid->rows(), 3);
    EXPECT_EQ(grid->cellText(2, 2), "14-08-2024");
    EXPECT_EQ(grid->cellText(2, 7), "300");

    // A day gone between Show and Export: refused without writing, or built again and shown anew.
    db().exec("DELETE FROM SYSADM.TRIAL_LIST WHERE WDATE = :D", {{"D", day3}});
    ui().clearShown();
    ui().answer(Answer::No);
    control<QPushButton>(*screen, "Command6")->click();
    EXPECT_EQ(ui().messages, (std::vector<Shown>{{missing, "Validate", Icon::Information}}));
    EXPECT_TRUE(programFiles().isEmpty());
    ui().clearShown();
    ui().answer(Answer::Yes);
    control<QPushButton>(*screen, "Command6")->click();
    ASSERT_EQ(ui().messages.size(), 1u) << ui().messageTexts().join(" | ").toStdString();
    EXPECT_TRUE(ui().messages[0].text.endsWith("/AAACM1234K_CE_14082024.csv")) << ui().messages[0].text.toStdString();
    EXPECT_EQ(programFiles(), QStringList{"AAACM1234K_CE_14082024.csv"});
    EXPECT_EQ(grid->rows(), 3);

    // A refused Show of another period leaves none of the shown rows under its boxes.
    type(*screen, "Text1", "19-08-2024");
    type(*screen, "Text2", "20-08-2024");
    ui().clearShown();
    ui().answer(Answer::No);
    control<QPushButton>(*screen, "Command2")->click();
    EXPECT_EQ(ui().messages.back().title, "Validate");
    EXPECT_FALSE(grid->hasDataRows());
    EXPECT_FALSE(screen->shown().has_value());
}

// A week-end day whose balances another run left (the balance by posting date alone, no
// trial lines) is a day of the ledger file: Show names it rather than writing its rows with
// a nil balance A, and after Calc & Save Data the file carries the day's balances.
TEST_P(FinBankScreen, AWeekEndDayTheTablesHoldIsCheckedLikeAnyOther)
{
    db().exec("INSERT INTO SYSADM.PARTYTRN (PARTY_CD, WDATE, CREDIT) VALUES ('C1', :D, 300)", {{"D", QDate(2024, 8, 1)}});
    const QDate friday(2024, 8, 16), saturday(2024, 8, 17);
    db().exec("INSERT INTO SYSADM.DRCRCODE (WDATE, CODE, BAL) VALUES (:D, 'C1', 300)", {{"D", saturday}});
    for (const char* table : {"DRCRCODE", "DRCRCODE_REAL", "DRCRCODE_MARGIN"})
        db().exec(QString("INSERT INTO SYSADM.%1 (WDATE, CODE, BAL) VALUES (:D, 'C1', 300)").arg(table), {{"D", friday}});
    saved(friday);
    FIN_BANK* screen = open();
    ASSERT_TRUE(screen);
    type(*screen, "Text1", "16-08-2024");
    type(*screen, "Text2", "17-08-2024");
    control<QCheckBox>(*screen, "Check6")->setChecked(false);
    control<QCheckBox>(*screen, "Check1")->setChecked(false);
    auto* grid = control<ReportGrid>(*screen, "Grid1");

    ui().clearShown();
    ui().answer(Answer::No);
    control<QPushButton>(*screen, "Command2")->click();
    EXPECT_EQ(ui().messageTexts(), QStringList{"No saved supervision data for 17-08-2024: run Calc & Save Data for it first"});
    EXPECT_FALSE(grid->hasDataRows());
    control<QPushButton>(*screen, "Command6")->click();
    EXPECT_TRUE(programFiles().isEmpty()) << programFiles().join(",").toStdString();

    ui().clearShown();
    ui().answer(Answer::Yes);
    control<QPushButton>(*screen, "Command2")->click();
    EXPECT_TRUE(ui().messages.empty()) << ui().messageTexts().join(" | ").toStdString();
    QStringList rows;
    for (int r = 1; r < grid->rows(); ++r) rows << grid->cellText(r, 2) + " " + grid->cellText(r, 3) + " " + grid->cellText(r, 7) + " " + grid->cellText(r, 8);
    EXPECT_EQ(rows, (QStringList{"16-08-2024 C1 300 300", "17-08-2024 C1 300 300"}));
}

// The six-day bank file covers six calendar days from the From date, the Saturday too; the
// one-date file its From date.
TEST_P(FinBankScreen, TheBankFilesCheckTheirOwnDays)
{
    FIN_BANK* screen = open();
    ASSERT_TRUE(screen);
    control<QRadioButton>(*screen, "Option5")->setChecked(true);
    type(*screen, "Text1", "12-08-2024");
    type(*screen, "Text2", "12-08-2024");
    ui().clearShown();
    control<QPushButton>(*screen, "Command2")->click();
    EXPECT_EQ(ui().messages, (std::vector<Shown>{{"No data found for Bank Book NSE 12-08-2024 to 12-08-2024", "Validate",
                                                  Icon::Information}}));
    ASSERT_TRUE(screen->shown().has_value());

    type(*screen, "Text2", "13-08-2024");
    ui().clearShown();
    ui().answer(Answer::No);
    control<QPushButton>(*screen, "Command2")->click();
    EXPECT_EQ(ui().messages.back(), (Shown{"No saved supervision data for 14-08-2024, 15-08-2024, 16-08-2024, 17-08-2024: run Calc"
                                           " & Save Data for them first",
                                           "Validate", Icon::Information}));
    EXPECT_FALSE(screen->shown().has_value());  // the one-date file is not left under the six-day boxes
}

TEST_P(FinBankScreen, OpensOnTheLastTradingDay)
{
    const QDate today = s().today();
    for (const QDate& d : {today.addDays(-9), today.addDays(-2), today.addDays(3)})  // the last one is ahead of today
        db().exec("INSERT INTO SYSADM.TRNMAST (TRN_CLIENTCD, TRN_DATE, TRN_SETTNO, TRN_QTY) VALUES ('C1', :D, 'N1', 1)", {{"D", d}});
    FIN_BANK* screen = open();
    ASSERT_TRUE(screen);
    const QString latest = today.addDays(-2).toString("dd-MM-yyyy");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text1")->text(), latest);
    EXPECT_EQ(control<QLineEdit>(*screen, "Text2")->text(), latest);
}

TEST_P(FinBankScreen, ShowWithoutADateSaysWhichBoxIsEmpty)
{
    FIN_BANK* screen = open();
    ASSERT_TRUE(screen);
    struct Case {
        const char *from, *to, *option, *said;
    };
    for (const Case& c : {Case{"", "", "Option4", "From Date is empty: nothing was shown"},
                          Case{"", "13-08-2024", "Option4", "From Date is empty: nothing was shown"},
                          Case{"12-08-2024", "", "Option4", "To Date is empty: nothing was shown"},
                          Case{"", "", "Option5", "From Date is empty: nothing was shown"},
                          Case{"12-08-2024", "", "Option5", "To Date is empty: nothing was shown"}}) {
        control<QLineEdit>(*screen, "Text1")->setText(c.from);
        control<QLineEdit>(*screen, "Text2")->setText(c.to);
        control<QRadioButton>(*screen, c.option)->setChecked(true);
        ui().clearShown();
        control<QPushButton>(*screen, "Command2")->click();
        EXPECT_EQ(ui().messages, (std::vector<Shown>{{c.said, "Validate", Icon::Information}})) << c.from << "|" << c.to << c.option;
        EXPECT_FALSE(control<ReportGrid>(*screen, "Grid1")->hasDataRows());
        // Nothing shown: Export has nothing to write.
        ui().clearShown();
        control<QPushButton>(*screen, "Command6")->click();
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_EQ(ui().messages[0].title, "Validate");
    }
}

TEST_P(FinBankScreen, ClearingFirmSeesItsControls)
{
    db().exec("UPDATE SYSADM.PARA SET COMPANY = 'ZARVO CAPITAL'");
    s().gCompanyName = "ZARVO CAPITAL";
    FIN_BANK* screen = open();
    ASSERT_TRUE(screen);
    for (const char* name : {"Frame1", "Text3"}) EXPECT_TRUE(screen->findChild<QWidget*>(name)->isVisible()) << name;
    EXPECT_TRUE(control<QRadioButton>(*screen, "Option1")->isVisible());
    EXPECT_EQ(control<QComboBox>(*screen, "Combo2")->currentText(), "BSE");

    // Import without a file: the file box takes the focus back.
    ui().clearShown();
    control<QPushButton>(*screen, "Command3")->click();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, "File Name is  Missing or Invalid!");
}

}  // namespace

TAMVEX_ON_ENGINES(FinBankScreen);
