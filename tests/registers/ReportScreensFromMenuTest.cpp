// The register report screens offscreen: opened from the main menu after a login, their
// defaults, and their main buttons (Show into the grid, Export to the program folder).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/LoginTestHelpers.h"
#include "margin/pcr/PcrTables.h"
#include "platform/ui/ReportGrid.h"
#include "registers/RegistersScreens.h"
#include "support/Controls.h"
#include "support/UserKeys.h"

using namespace tamvex;
using tamvex::test::control;
using tamvex::test::userPresses;

namespace {

QWidget* openWindow(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible()) return w;
    return nullptr;
}

}  // namespace

class ReportScreensFromMenu : public test::LoginDbTest {
protected:
    void SetUp() override
    {
        LoginDbTest::SetUp();
        db().exec("INSERT INTO SYSADM.STNMAST (STN_CODE, STN_NAME) VALUES ('N', 'NSE'), ('B', 'BSE')");
        db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME, PAR_ADD1, GROUPCODE) VALUES"
                  " ('C1', 'ONE', 'ROAD', 'Sundry Debtors/Creditors')");
        db().exec("INSERT INTO SYSADM.SHAREMST (SH_CODE, SH_NAME) VALUES ('S1', 'INFOSYS LTD')");
        db().exec("INSERT INTO SYSADM.TRNMAST (TRN_CLIENTCD, TRN_DATE, TRN_SCRIP, TRN_QTY, TRN_MKTRATE, TRN_DELVSETTNO, TRN_TRDNO)"
                  " VALUES ('C1', :D, 'S1', -100, 1500, 'NN1', 'T1')",
                  {{"D", QDate(2024, 6, 15)}});
        db().exec("INSERT INTO SYSADM.BALANCEFILE (PARTY_CODE, BDATE, DEBIT, CREDIT) VALUES ('C1', :D, 10, 0)",
                  {{"D", QDate(2024, 6, 15)}});
        margin::ensurePcrTables(s());
        db().exec("INSERT INTO SYSADM.DORVAPCR (TDATE, CODE, NAME, HOLDINGVAL, INITMARGIN, MTMVALUE, NSEBAL, FOBAL, SEC_VALUE)"
                  " VALUES (:D, 'C1', 'ONE', 100, 500, 0, 0, 0, 0)",
                  {{"D", QDate(2024, 6, 15)}});
        registerRegistersScreens(registry_);
        window_ = std::make_unique<Main>(s(), registry_);
        logInAdministrator(*window_);
        s().gFinYearFromDate = QDate(2024, 4, 1);  // as the connect step reads them
        s().gFinYearToDate = QDate(2025, 3, 31);
        QApplication::processEvents();
    }
    void TearDown() override
    {
        window_.reset();
        LoginDbTest::TearDown();
    }
    QWidget* open(const char* key, const char* name)
    {
        EXPECT_TRUE(window_->menuControl(key)->isEnabled()) << key;
        window_->menuControl(key)->trigger();
        QApplication::processEvents();
        return openWindow(name);
    }
    QString programFile(const char* name) { return QDir(s().programFolder()).filePath(QString::fromLatin1(name)); }

    MenuRegistry registry_;
    std::unique_ptr<Main> window_;
};

TEST_P(ReportScreensFromMenu, RegisterOfTransactionsExports)
{
    QWidget* screen = open("REG_TR", "TrxnRegFrm");
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->windowTitle(), "Register of Transactions");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text2")->text(), "15-06-2024");
    EXPECT_EQ(control<QComboBox>(*screen, "Combo1")->count(), 2);
    EXPECT_TRUE(control<QLineEdit>(*screen, "Text5")->text().isEmpty());
    control<QComboBox>(*screen, "Combo1")->setCurrentIndex(control<QComboBox>(*screen, "Combo1")->findText("NSE"));
    QMetaObject::invokeMethod(screen, "Combo1_Click");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text5")->text(), "N");
    control<QPushButton>(*screen, "Command3")->click();
    EXPECT_EQ(ui().messageTexts(), QStringList{"Report Exported Successfully : " + programFile("report.txt")});
    EXPECT_TRUE(QFile::exists(programFile("report.txt")));
    // Both captions name F12: F12 prints, as on the other registers, and F7 exports.
    QFile::remove(programFile("report.txt"));
    ui().clearShown();
    userPresses(screen, Qt::Key_F7);
    EXPECT_EQ(ui().messageTexts(), QStringList{"Report Exported Successfully : " + programFile("report.txt")});
    ui().clearShown();
    ui().answer(Answer::No);  // the print, here without a printer
    userPresses(screen, Qt::Key_F12);
    ASSERT_EQ(ui().questions.size(), 1u);
    EXPECT_EQ(ui().questions[0].text, "No printer is installed. Save the report as a PDF file instead?");
    screen->close();
}

TEST_P(ReportScreensFromMenu, TurnoverShowsAndExports)
{
    QWidget* screen = open("itax", "TurnOver_1LFrm");
    ASSERT_TRUE(screen) << ui().messageTexts().join("/").toStdString();
    EXPECT_EQ(control<QLineEdit>(*screen, "Text1")->text(), "01-04-2024");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text2")->text(), "31-03-2025");
    EXPECT_EQ(control<QComboBox>(*screen, "Combo1")->currentText(), "NSE");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text3")->text(), "N");
    control<QPushButton>(*screen, "Command5")->click();
    auto* grid = control<ReportGrid>(*screen, "Grid1");
    EXPECT_EQ(grid->cellText(0, 6), "Selling Turnover");
    EXPECT_EQ(grid->cellText(1, 1), "15-Jun-2024");
    EXPECT_EQ(grid->cellText(1, 2), "C1");
    EXPECT_EQ(grid->cellText(1, 6), "150000.00");
    EXPECT_EQ(grid->cellText(1, 8), "150000.00");
    EXPECT_EQ(grid->cellText(1, 10), "DLV/C1-1506");
    EXPECT_EQ(grid->rows(), 10);
    control<QPushButton>(*screen, "Command3")->click();
    EXPECT_EQ(ui().messageTexts(), QStringList{"Report Exported Successfully : " + programFile("report.txt")});
    EXPECT_TRUE(QFile::exists(programFile("report.txt")));

    // An empty or unreadable date is refused naming its box, at Show and at Export; a range
    // without trades says so.
    auto* from = control<QLineEdit>(*screen, "Text1");
    auto* to = control<QLineEdit>(*screen, "Text2");
    QFile::remove(programFile("report.txt"));
    const struct {
        const char *from, *to, *refusal;
    } cases[] = {{"", "31-03-2025", "Date From is Missing!"},
                 {"01-04-2024", "", "Date To is Missing!"},
                 {"01-04-2024", "31-3-25x", "Date To: \"31-3-25x\" is not a dd-mm-yyyy date"}};
    for (const auto& c : cases) {
        from->setText(c.from);
        to->setText(c.to);
        for (const char* button : {"Command5", "Command3"}) {
            ui().clearShown();
            control<QPushButton>(*screen, button)->click();
            EXPECT_EQ(ui().messageTexts(), QStringList{c.refusal}) << button;
        }
    }
    EXPECT_FALSE(QFile::exists(programFile("report.txt")));
    EXPECT_EQ(grid->cellText(1, 2), "C1");  // the grid keeps what it showed
    from->setText("01-05-2024");
    to->setText("31-05-2024");
    ui().clearShown();
    control<QPushButton>(*screen, "Command5")->click();
    EXPECT_EQ(ui().messageTexts(), QStringList{"No data found for the turnover above 1 lakh"});
    screen->close();
}

TEST_P(ReportScreensFromMenu, ComplianceLedgerShowsAndExports)
{
    QWidget* screen = open("M_COM", "Compliance_Ledger");
    ASSERT_TRUE(screen);
    EXPECT_EQ(control<QLineEdit>(*screen, "Text1")->text(), "15-06-2024");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text2")->text(), "15-06-2024");
    control<QPushButton>(*screen, "Command1")->click();
    auto* grid = control<ReportGrid>(*screen, "Grid1");
    EXPECT_EQ(grid->cellText(0, 9), "Short/Access");
    EXPECT_EQ(grid->cellText(1, 1), "C1");
    EXPECT_EQ(grid->cellText(1, 9), "-400.00");
    EXPECT_EQ(grid->rows(), 11);
    control<QCheckBox>(*screen, "Check1")->setChecked(true);
    control<QPushButton>(*screen, "Command5")->click();
    EXPECT_EQ(ui().messageTexts(), QStringList{"Report Exported Successfully : " + programFile("report.pdf")});
    EXPECT_TRUE(QFile::exists(programFile("report.pdf")));
    EXPECT_FALSE(QFile::exists(programFile("report.txt")));
    // Dos Print unticks "PDF Export"; without a print command the text goes to the
    // installation's printer, named when it is not installed.
    s().settings().setValue("Programs/Printer", "No Such Printer 4711");
    ui().answer(Answer::No);
    control<QPushButton>(*screen, "Command4")->click();
    EXPECT_FALSE(control<QCheckBox>(*screen, "Check1")->isChecked());
    EXPECT_EQ(ui().messageTexts().size(), 1);
    ASSERT_FALSE(ui().questions.empty());
    EXPECT_TRUE(ui().questions.back().text.startsWith("The printer \"No Such Printer 4711\" is not installed."));
    QFile::remove(programFile("report.txt"));
    // An empty date is refused naming it, at Show and at Export.
    control<QLineEdit>(*screen, "Text2")->clear();
    QFile::remove(programFile("report.pdf"));
    for (const char* button : {"Command1", "Command5"}) {
        ui().clearShown();
        control<QPushButton>(*screen, button)->click();
        EXPECT_EQ(ui().messageTexts(), QStringList{"To Date is Missing!"}) << button;
    }
    EXPECT_FALSE(QFile::exists(programFile("report.pdf")));
    EXPECT_FALSE(QFile::exists(programFile("report.txt")));
    // A day without balances says so.
    control<QLineEdit>(*screen, "Text1")->setText("01-05-2024");
    control<QLineEdit>(*screen, "Text2")->setText("01-05-2024");
    ui().clearShown();
    control<QPushButton>(*screen, "Command1")->click();
    EXPECT_EQ(ui().messageTexts(), QStringList{"No data found for the compliance ledger"});
    screen->close();
}

TEST_P(ReportScreensFromMenu, DispatchRegisterExportsAndRemovesItsCopyOnClose)
{
    QWidget* screen = open("DISREG", "dispatch");
    ASSERT_TRUE(screen);
    EXPECT_EQ(control<QLineEdit>(*screen, "Text3")->text(), "01-04-2024");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text4")->text(), "31-03-2025");
    EXPECT_TRUE(control<QRadioButton>(*screen, "Option9")->isChecked());
    EXPECT_TRUE(control<QRadioButton>(*screen, "Option7")->isChecked());
    EXPECT_TRUE(control<QCheckBox>(*screen, "Check5")->isChecked());
    control<QPushButton>(*screen, "Command1")->click();
    // Both files named: the register and its copy for the printer.
    EXPECT_EQ(ui().messageTexts(), QStringList{"Financial Ledger Successfully Exported : " + programFile("finled(01-04-202431-03-2025).txt") +
                                               "\nIts copy for the printer: " + programFile("dispatch.txt")});
    EXPECT_TRUE(QFile::exists(programFile("finled(01-04-202431-03-2025).txt")));
    EXPECT_TRUE(QFile::exists(programFile("dispatch.txt")));
    // An empty date is named; nothing written.
    control<QLineEdit>(*screen, "Text4")->clear();
    control<QPushButton>(*screen, "Command1")->click();
    EXPECT_EQ(ui().messageTexts().size(), 2);
    EXPECT_EQ(ui().messageTexts().last(), "Date To is Missing!");
    screen->close();
    QApplication::processEvents();
    EXPECT_FALSE(QFile::exists(programFile("dispatch.txt")));
    EXPECT_TRUE(QFile::exists(programFile("finled(01-04-202431-03-2025).txt")));
}

TAMVEX_ON_ENGINES(ReportScreensFromMenu);
