// The screens offscreen: each opens from its menu entry after login, and the statement
// screen, its drill-down and the masters work through their controls.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <functional>

#include "ReportFixture.h"
#include "core/LoginTestHelpers.h"
#include "core/shell/MainWindow.h"
#include "core/shell/MenuRegistry.h"
#include "platform/ui/EditGrid.h"
#include "platform/ui/ReportGrid.h"
#include "supervision/report/SupervisionScreens.h"
#include "supervision/report/drilldown/GroupDetail.h"
#include "supervision/report/lists/EnhSupRecord.h"
#include "supervision/report/lists/MismatchScreen.h"
#include "supervision/report/masters/AcHeadDetail.h"
#include "supervision/report/masters/EnhSuper.h"
#include "supervision/report/masters/ParameterScreen.h"
#include "supervision/report/statement/SupervisionReportScreen.h"
#include "support/Controls.h"
#include "support/Printers.h"

namespace tamvex::test::supvtest {
namespace {

QList<QWidget*> visibleWindows(const char* name)
{
    QList<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible()) out << w;
    return out;
}

void closeAll()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) w->close();
    QApplication::processEvents();
}

// ---- from the main menu ----

class MenuScreens : public LoginDbTest {};

TEST_P(MenuScreens, EveryScreenOpensFromItsMenuEntry)
{
    para();
    capUser("ADMIN", "S3CRET", "00");
    MenuRegistry registry;
    registerSupervisionScreens(registry);
    Main w(s(), registry);
    w.show();
    control<QLineEdit>(w, "Text4")->setText("ADMIN");
    control<QLineEdit>(w, "Text5")->setText("S3CRET");
    control<QPushButton>(w, "Command3")->click();
    ASSERT_EQ(s().gUserId, "ADMIN");
    ui().clearShown();
    const std::pair<const char*, const char*> screens[] = {
        {"suprvrep", "FRmTrialNet"}, {"enh_his", "Enh_Sup_Record"}, {"misrep", "Mismatch"},
        {"coldet", "Enh_Super"},     {"prm", "Parar_Supervision"},  {"ached", "AcHead_Detail"}};
    for (const auto& [menu, screen] : screens) {
        SCOPED_TRACE(menu);
        QAction* entry = w.menuControl(menu);
        ASSERT_TRUE(entry);
        ASSERT_TRUE(entry->isEnabled());
        entry->trigger();
        QApplication::processEvents();
        ASSERT_EQ(visibleWindows(screen).size(), 1);
        EXPECT_TRUE(ui().messages.empty()) << ui().messageTexts().join(" | ").toStdString();
        visibleWindows(screen).front()->close();
        QApplication::processEvents();
        ui().clearShown();
    }
    closeAll();
}

TAMVEX_ON_ENGINES(MenuScreens);

// ---- the screens' own work ----

class Screens : public ReportTest {
protected:
    void TearDown() override
    {
        closeAll();
        ReportTest::TearDown();
    }
    FRmTrialNet* openReport()
    {
        auto* screen = new FRmTrialNet(s());
        screen->setAttribute(Qt::WA_DeleteOnClose);
        screen->show();
        return screen;
    }
    std::vector<Shown> shown()
    {
        auto m = ui().messages;
        ui().clearShown();
        return m;
    }
    static void typeInto(QWidget* w, const QString& text)
    {
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(w, &press);
        }
    }
};

const Shown kCalc{"Successfully Calc", applicationTitle(), Icon::Information};
const Shown kUpdated{"Successfully Updated", "Message", Icon::Information};

TEST_P(Screens, ReportOpensWithTheFirmsSwitchesAndDates)
{
    insert("SYSADM.FOMARGIN", {{"WDATE", QDate(2024, 6, 14)}, {"CLIENTCD", "C1"}});
    const struct {
        const char* company;
        const char* mode;
        bool kavro, kavroShown, tvn, tvnShown;
        const char* exchange;
    } cases[] = {{"MERIDIAN STOCK BROKING", "CAP", false, false, false, false, "NSE"},
                 {"KAVRO CAPITAL", "CAP", true, true, false, false, "NSE"},
                 {"NUVEX SHARES", "CAP", false, true, false, false, "NSE"},
                 {"TORVAN SECURITIES", "CAP", false, false, true, true, "NSE"},
                 {"MERIDIAN STOCK BROKING", "COM", false, false, false, false, "MCX"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.company);
        s().gCompanyName = c.company;
        s().gDbMode = c.mode;
        FRmTrialNet* screen = openReport();
        EXPECT_EQ(control<QCheckBox>(*screen, "Check1")->isChecked(), c.kavro);
        EXPECT_EQ(control<QCheckBox>(*screen, "Check1")->isVisible(), c.kavroShown);
        EXPECT_EQ(control<QCheckBox>(*screen, "Check2")->isChecked(), c.tvn);
        EXPECT_EQ(control<QCheckBox>(*screen, "Check2")->isVisible(), c.tvnShown);
        EXPECT_EQ(control<QComboBox>(*screen, "Combo2")->currentText(), c.exchange);
        EXPECT_EQ(control<QLineEdit>(*screen, "Text1")->text(), "15-06-2024");
        EXPECT_EQ(control<QLineEdit>(*screen, "Text3")->text(), "14-06-2024");
        EXPECT_EQ(control<QLineEdit>(*screen, "Text4")->text(), "14-06-2024");
        EXPECT_EQ(control<QLineEdit>(*screen, "Text7")->text(), "");
        EXPECT_EQ(control<ReportGrid>(*screen, "Grid1")->cellText(2, 1), "Trial Balance");
        screen->close();
    }
    EXPECT_TRUE(shown().empty());

    // Leaving the As On Date rewrites it and derives the margin dates.
    FRmTrialNet* screen = openReport();
    control<QLineEdit>(*screen, "Text1")->setText("120624");
    screen->Text1_LostFocus();
    EXPECT_EQ(control<QLineEdit>(*screen, "Text1")->text(), "12-06-2024");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text3")->text(), "");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text7")->text(), "12-06-2024");
    control<QLineEdit>(*screen, "Text1")->setText("31-05-2020");
    screen->Text1_LostFocus();
    EXPECT_TRUE(screen->beforeJune2020());
}

TEST_P(Screens, CalcSaveShowExportAndDrillDown)
{
    account("HDFC", {{"GROUPLEVEL1", "Bank Accounts"}, {"GROUPLEVEL3", "CLIENT"}});
    account("C1", {{"INTRODATE", QDate(2020, 1, 1)}});
    insert("SYSADM.PARTYTRN", {{"PARTY_CD", "HDFC"}, {"WDATE", kDay}, {"DEBIT", 1500.0}});
    insert("SYSADM.PARTYTRN", {{"PARTY_CD", "C1"}, {"WDATE", kDay}, {"CREDIT", 1000.0}});
    insert("SYSADM.SUPERVISION", {{"WDATE", kDay}, {"DETAIL", "X"}, {"AMOUNT", 200.0}, {"ORD", 1}});
    FRmTrialNet* screen = openReport();
    auto* text1 = control<QLineEdit>(*screen, "Text1");
    auto* grid1 = control<ReportGrid>(*screen, "Grid1");
    text1->setText("28-06-2024");
    screen->Text1_LostFocus();
    screen->Command5_Click();
    EXPECT_EQ(shown(), std::vector<Shown>{kCalc});
    EXPECT_EQ(screen->linesDate(), kDay);
    EXPECT_EQ(grid1->cellText(2, 1), "Trial Balance As On 28-06-2024");
    EXPECT_EQ(grid1->cellText(5, 2), "HDFC");
    EXPECT_EQ(grid1->cellText(5, 4), "-1500.00");
    EXPECT_EQ(grid1->cellText(6, 3), "Creditors");
    const int lineRows = grid1->rows() - 6;  // the title rows and the empty row after the lines
    EXPECT_EQ(lineRows, 11);
    EXPECT_TRUE(grid1->cellText(grid1->rows() - 1, 1).isEmpty());

    // The grid's lines are saved under the date they were calculated for, never another.
    text1->setText("29-06-2024");
    screen->Command1_Click();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(shown()[0].title, "Validate");
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.TRIAL_LIST"), 0);
    text1->setText("28-06-2024");
    screen->Command1_Click();
    EXPECT_EQ(shown(), std::vector<Shown>{kUpdated});
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.TRIAL_LIST WHERE WDATE = :D", {{"D", kDay}}), lineRows);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.ENH_SUPERVISION"), 0);

    // Show Save Data lists the stored lines and builds the statement from them.
    screen->Command2_Click();
    EXPECT_TRUE(shown().empty());
    auto* grid3 = control<ReportGrid>(*screen, "Grid3");
    EXPECT_EQ(grid3->cellText(2, 4), "1500.00");
    EXPECT_EQ(grid3->cellText(15, 4), "700.00");
    EXPECT_EQ(grid3->cellText(16, 4), "0");
    EXPECT_EQ(grid1->cellText(5, 2), "HDFC");
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.ENH_SUPERVISION"), 1);
    screen->Command1_Click();
    EXPECT_EQ(shown(), std::vector<Shown>{kUpdated});

    // The NSE workbook of the shown statement; another date in the box is refused.
    screen->Command6_Click();
    EXPECT_EQ(shown()[0].text, "Supervision File Successfully Exported : " + QDir(programFolder()).filePath("Supervision_Upload.xlsx"));
    text1->setText("27-06-2024");
    screen->Command6_Click();
    EXPECT_EQ(shown()[0].title, "Validate");
    screen->Command8_Click();
    EXPECT_EQ(shown()[0].title, "Validate");
    text1->setText("28-06-2024");
    screen->Command8_Click();
    EXPECT_EQ(shown()[0].text, "File Successfully Exported : " + QDir(programFolder()).filePath("TrialDetail.xlsx"));

    // The drill-down: F opens only the collateral lines, B1 both windows, a scenario nothing.
    screen->Grid3_Pick(9);
    EXPECT_EQ(visibleWindows("Enh_Super").size(), 1);
    EXPECT_TRUE(visibleWindows("Group_detail").isEmpty());
    EXPECT_EQ(visibleWindows("Enh_Super").front()->windowModality(), Qt::ApplicationModal);
    visibleWindows("Enh_Super").front()->close();
    screen->Grid3_Pick(2);
    ASSERT_EQ(visibleWindows("Group_detail").size(), 1);
    auto* detail = control<ReportGrid>(*visibleWindows("Group_detail").front(), "Grid1");
    EXPECT_EQ(detail->cellText(1, 1), "HDFC");
    EXPECT_EQ(detail->cellText(3, 1), " TOT :");
    EXPECT_TRUE(detail->isBold(3, 2));
    screen->Grid3_Pick(3);
    EXPECT_EQ(visibleWindows("Group_detail").size(), 1);
    EXPECT_EQ(visibleWindows("Enh_Super").size(), 1);
    visibleWindows("Enh_Super").front()->close();
    screen->Grid3_Pick(15);
    EXPECT_TRUE(visibleWindows("Enh_Super").isEmpty());
    EXPECT_TRUE(shown().empty());
}

TEST_P(Screens, RangeRunCalculatesSavesAndShowsEveryDay)
{
    account("HDFC", {{"GROUPLEVEL1", "Bank Accounts"}, {"GROUPLEVEL3", "CLIENT"}});
    insert("SYSADM.PARTYTRN", {{"PARTY_CD", "HDFC"}, {"WDATE", QDate(2024, 2, 1)}, {"DEBIT", 1500.0}});
    FRmTrialNet* screen = openReport();
    control<QLineEdit>(*screen, "Text5")->setText("29-02-2024");
    control<QLineEdit>(*screen, "Text6")->setText("02-03-2024");
    screen->Command3_Click();
    EXPECT_EQ(shown(), (std::vector<Shown>{{"Updated Successfully", "Message", Icon::Information}}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.ENH_SUPERVISION WHERE WDATE >= :F AND WDATE <= :T",
                    {{"F", QDate(2024, 2, 29)}, {"T", QDate(2024, 3, 2)}}),
              3);
    EXPECT_EQ(control<QLineEdit>(*screen, "Text1")->text(), "02-03-2024");
    EXPECT_TRUE(control<QPushButton>(*screen, "Command5")->isEnabled());

    // "Stop" ends the run after the day in progress.
    db().exec("DELETE FROM SYSADM.ENH_SUPERVISION");
    QTimer::singleShot(0, screen, [screen] { screen->stopRange(); });
    screen->Command3_Click();
    EXPECT_EQ(shown(), (std::vector<Shown>{{"Stopped after 29-02-2024.", "Message", Icon::Information}}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.ENH_SUPERVISION"), 1);
    EXPECT_EQ(control<QLineEdit>(*screen, "Text1")->text(), "29-02-2024");

    // Dates are checked first: nothing runs.
    control<QLineEdit>(*screen, "Text6")->setText("31-02-2024");
    screen->Command3_Click();
    EXPECT_EQ(shown(), (std::vector<Shown>{{"To Date: \"31-02-2024\" is not a dd-mm-yyyy date", "Validate", Icon::Information}}));
}

TEST_P(Screens, ClosingTheScreenDuringARangeRunStopsItAndClosesItAfter)
{
    // The title-bar x, and Esc (which is "Exit(Esc)"), while the first day's events are let in.
    const std::pair<const char*, std::function<void(QWidget*)>> closes[] = {
        {"x", [](QWidget* w) { w->close(); }},
        {"Esc", [](QWidget* w) {
             QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(w, &esc);
         }},
    };
    for (const auto& [how, close] : closes) {
        SCOPED_TRACE(how);
        db().exec("DELETE FROM SYSADM.ENH_SUPERVISION");
        QPointer<FRmTrialNet> screen = openReport();
        control<QLineEdit>(*screen, "Text5")->setText("29-02-2024");
        control<QLineEdit>(*screen, "Text6")->setText("02-03-2024");
        QTimer::singleShot(0, screen, [&close, screen] { close(screen); });
        screen->Command3_Click();
        // The day in progress was finished and kept; the screen stood until the run ended.
        ASSERT_TRUE(screen);
        EXPECT_EQ(shown(), (std::vector<Shown>{{"Stopped after 29-02-2024.", "Message", Icon::Information}}));
        EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.ENH_SUPERVISION"), 1);
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(screen);
    }
}

TEST_P(Screens, KavroLockAndRights)
{
    s().gCompanyName = "KAVRO CAPITAL";
    db().exec("UPDATE SYSADM.PARA SET LOCKDATENEW = :D", {{"D", QDate(2024, 6, 30)}});
    FRmTrialNet* screen = openReport();
    screen->Command5_Click();
    EXPECT_EQ(shown(), (std::vector<Shown>{{"Data is Locked for this date! Contact ADMIN to Release Lock ", "Validate", Icon::Critical}}));
    EXPECT_FALSE(screen->linesDate().isValid());

    // A user who may only view cannot calculate.
    s().gUserRights = std::make_shared<UserRights>(QHash<QString, QString>{{"suprvrep", "01000"}});
    screen->Command5_Click();
    EXPECT_EQ(shown()[0].text, "You have no rights to add!\nIt needs the \"ADD\" right of \"Vevevedd Supervision Report\" (Utilities > Security).");
    s().gUserRights = std::make_shared<UserRights>(QHash<QString, QString>{});
    EXPECT_EQ(openSupervisionReport(s(), nullptr), nullptr);
    EXPECT_TRUE(shown()[0].text.startsWith("You have no rights to open this screen!\n"));
}

TEST_P(Screens, CollateralDepositFormatsAndSavesAmounts)
{
    auto* screen = new Enh_Super(s());
    screen->setAttribute(Qt::WA_DeleteOnClose);
    screen->show();
    auto* fp = control<EditGrid>(*screen, "FP");
    ASSERT_EQ(fp->rows(), 15);
    EXPECT_EQ(fp->cellText(14, 1), "Free/Unblock Collateral with CC02(FO)");
    EXPECT_EQ(fp->cellText(1, 2), "0.00");
    fp->view()->model()->setData(fp->view()->model()->index(2, 1), "12.5");  // as the user types it
    EXPECT_EQ(fp->cellText(3, 2), "12.50");
    // Amounts stand right-aligned.
    for (int r : {1, 3}) EXPECT_TRUE(fp->cellAlignment(r, 2) & Qt::AlignRight) << r;
    control<QLineEdit>(*screen, "Text1")->setText("28-06-2024");
    screen->Command1_Click();
    EXPECT_EQ(shown(), (std::vector<Shown>{{"Successfully Inserted", "Message", Icon::Information}}));
    EXPECT_EQ(db().scalar("SELECT AMOUNT FROM SYSADM.SUPERVISION WHERE ORD = 3 AND WDATE = :D", {{"D", kDay}}).toDouble(), 12.5);
}

TEST_P(Screens, ParametersShowAndSaveTheirControls)
{
    db().exec("UPDATE SYSADM.PARA SET BSE_INITELM = 'Y', MARGIN_TYPE = 'BOTH', PRO_CALC = 'Y'");
    auto* screen = new Parar_Supervision(s());
    screen->setAttribute(Qt::WA_DeleteOnClose);
    screen->show();
    EXPECT_TRUE(control<QRadioButton>(*screen, "Option11")->isChecked());
    EXPECT_TRUE(control<QRadioButton>(*screen, "Option4")->isChecked());
    EXPECT_EQ(control<QComboBox>(*screen, "Combo2")->currentText(), "BOTH");
    EXPECT_TRUE(control<QCheckBox>(*screen, "Check9")->isChecked());
    // Saved as loaded: nothing changed, nothing is written (a save writes every column, the
    // Null of SEC_REFNO too).
    db().exec("UPDATE SYSADM.PARA SET SEC_REFNO = NULL");
    screen->Command1_Click();
    EXPECT_EQ(shown(), (std::vector<Shown>{{"Nothing has changed: nothing was saved.", "Validate", Icon::Information}}));
    EXPECT_TRUE(db().scalar("SELECT SEC_REFNO FROM SYSADM.PARA").isNull());
    typeInto(control<QLineEdit>(*screen, "Text2"), "pro1");
    typeInto(control<QLineEdit>(*screen, "Text8"), "mcx1");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text2")->text(), "PRO1");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text8")->text(), "mcx1");
    control<QRadioButton>(*screen, "Option8")->setChecked(true);
    screen->Command1_Click();
    EXPECT_EQ(shown(), std::vector<Shown>{kUpdated});
    const auto row = db().first("SELECT PRO_CLIENT, COM_TM_PRO, CLIENT_POSTINGDATE, BSE_INITELM FROM SYSADM.PARA");
    EXPECT_EQ(row->text(0), "PRO1");
    EXPECT_EQ(row->text(1), "mcx1");
    EXPECT_EQ(row->text(2), "N");
    EXPECT_EQ(row->text(3), "Y");
}

TEST_P(Screens, GroupingPicksAGroupFromTheListAndSaves)
{
    account("HDFC", {{"GROUPLEVEL1", "Bank Accounts"}, {"GROUPLEVEL3", "CLIENT"}});
    account("ICICI", {{"GROUPLEVEL1", "Bank Accounts"}});
    auto* screen = new AcHead_Detail(s());
    screen->setAttribute(Qt::WA_DeleteOnClose);
    screen->show();
    EXPECT_FALSE(control<QRadioButton>(*screen, "Option2")->isEnabled());  // no currency link
    auto* fp = control<EditGrid>(*screen, "fp");
    EXPECT_EQ(fp->rows(), 11);
    EXPECT_EQ(fp->cellText(1, 1), "HDFC");
    EXPECT_EQ(fp->columnList(3).mid(1), tamvex::supv::supervisionGroups());
    EXPECT_EQ(control<EditGrid>(*screen, "fp1")->cellText(1, 1), "HDFC");

    screen->Command1_Click();
    EXPECT_EQ(shown()[0].title, "Validate");  // nothing changed
    fp->setCellText(2, 3, "SETTLEMENT");
    screen->Command1_Click();
    EXPECT_EQ(shown(), std::vector<Shown>{kUpdated});
    EXPECT_EQ(control<EditGrid>(*screen, "fp1")->cellText(2, 1), "ICICI");
    fp->setCellText(1, 3, "CASH");
    screen->Command1_Click();
    EXPECT_EQ(shown()[0].title, "Validate");
    EXPECT_EQ(db().scalar("SELECT GROUPLEVEL3 FROM SYSADM.PARTYMST WHERE PAR_CODE = 'HDFC'").toString(), "CLIENT");
}

TEST_P(Screens, HistoryAndMismatchShowAndExportWhatTheyShow)
{
    tamvex::supv::StatementItems items;
    items.v[0] = 100;
    tamvex::supv::storeStatement(s(), QDate(2024, 6, 15), items);
    auto* history = new Enh_Sup_Record(s());
    history->setAttribute(Qt::WA_DeleteOnClose);
    history->show();
    history->Command2_Click();
    auto* grid = control<ReportGrid>(*history, "Grid3");
    EXPECT_EQ(grid->rows(), 2);
    EXPECT_EQ(grid->cellText(1, 1), "15-06-2024");
    EXPECT_EQ(grid->displayText(1, 2), "100.00");  // amounts to the paisa
    control<QCheckBox>(*history, "Check1")->setChecked(true);
    history->Command6_Click();
    EXPECT_EQ(shown()[0].title, "Validate");
    // No client has a credit balance: the breakdown is empty, says so and exports nothing.
    history->Command2_Click();
    EXPECT_EQ(grid->cellText(0, 1), "WDATE");
    EXPECT_EQ(grid->cellText(0, 6), "MARGIN");
    history->Command6_Click();
    const Shown none{"No data found for the MC breakdown of 15-06-2024", "Validate", Icon::Information};
    const Shown nothingToExport{"No data to export for the MC breakdown of 15-06-2024", "Validate", Icon::Information};
    EXPECT_EQ(shown(), (std::vector<Shown>{none, nothingToExport}));
    EXPECT_FALSE(QFile::exists(QDir(programFolder()).filePath("MC_DETAIL.xlsx")));
    // The history of the date is exported, and written again only when the user agrees.
    control<QCheckBox>(*history, "Check1")->setChecked(false);
    history->Command2_Click();
    history->Command6_Click();
    const QString record = QDir(programFolder()).filePath("Enh_SuperVision_Record.xlsx");
    EXPECT_EQ(shown(), (std::vector<Shown>{{"File Successfully Exported : " + record, "Message", Icon::Information}}));
    ui().answer(Answer::No);
    history->Command6_Click();
    ASSERT_EQ(ui().questions.size(), 1u);
    EXPECT_EQ(ui().questions[0].text, QDir::toNativeSeparators(record) + " already exists. Replace it?");
    EXPECT_TRUE(shown().empty());

    auto* mismatch = new Mismatch(s());
    mismatch->setAttribute(Qt::WA_DeleteOnClose);
    mismatch->show();
    EXPECT_EQ(control<QLineEdit>(*mismatch, "Text2")->text(), "");
    control<QLineEdit>(*mismatch, "Text1")->setText("10-06-2024");
    mismatch->Text1_LostFocus();
    EXPECT_EQ(control<QLineEdit>(*mismatch, "Text2")->text(), "10-06-2024");
    account("HDFC", {{"GROUPLEVEL3", "CLIENT"}});
    insert("SYSADM.PARTYTRN", {{"PARTY_CD", "HDFC"}, {"WDATE", QDate(2024, 6, 1)}, {"TRN_TYPE", "V"}, {"BILLNO", "BRV1"}});
    control<QLineEdit>(*mismatch, "Text2")->setText("12-06-2024");
    mismatch->Command2_Click();
    auto* list = control<ReportGrid>(*mismatch, "Grid3");
    EXPECT_EQ(list->rows(), 4);
    // A shorter range leaves no rows of the earlier list behind.
    control<QLineEdit>(*mismatch, "Text2")->setText("10-06-2024");
    mismatch->Command2_Click();
    EXPECT_EQ(list->rows(), 2);
    // The code column fits its codes.
    EXPECT_GE(list->columnWidth(1), list->view()->fontMetrics().horizontalAdvance(list->cellText(1, 1)));
    mismatch->Command6_Click();
    EXPECT_EQ(shown().back().text,
              "File Successfully Exported : " + QDir(programFolder()).filePath("Enh_Mismatch_Record_10062024.xlsx"));
}

TEST_P(Screens, CalcOfADateWithoutBalancesAndExportsBeforeCalcSayThereIsNothing)
{
    FRmTrialNet* screen = openReport();
    // Nothing calculated yet: the trial grid holds its headings alone.
    screen->Command8_Click();
    EXPECT_EQ(shown(), (std::vector<Shown>{{"No data to export for the trial lines of 15-06-2024", "Validate", Icon::Information}}));
    EXPECT_FALSE(QFile::exists(QDir(programFolder()).filePath("TrialDetail.xlsx")));

    // A date before any ledger entry: every line is 0.
    auto* text1 = control<QLineEdit>(*screen, "Text1");
    text1->setText("31-03-2023");
    screen->Text1_LostFocus();
    screen->Command5_Click();
    EXPECT_EQ(shown(), (std::vector<Shown>{{"No data found for 31-03-2023: every amount is 0", "Validate", Icon::Information}}));
    screen->Command2_Click();
    EXPECT_EQ(shown().back(), (Shown{"No data found for 31-03-2023: no trial lines are saved", "Validate", Icon::Information}));
    control<QLineEdit>(*screen, "Text5")->setText("30-03-2023");
    control<QLineEdit>(*screen, "Text6")->setText("31-03-2023");
    screen->Command3_Click();
    EXPECT_EQ(shown(), (std::vector<Shown>{{"No data found for 30-03-2023 to 31-03-2023: every amount is 0", "Validate",
                                            Icon::Information}}));

    // With a ledger entry the same date calculates and its lines export.
    account("HDFC", {{"GROUPLEVEL1", "Bank Accounts"}, {"GROUPLEVEL3", "CLIENT"}});
    insert("SYSADM.PARTYTRN", {{"PARTY_CD", "HDFC"}, {"WDATE", QDate(2023, 3, 1)}, {"DEBIT", 1500.0}});
    screen->Command5_Click();
    EXPECT_EQ(shown(), std::vector<Shown>{kCalc});
    screen->Command8_Click();
    EXPECT_EQ(shown(), (std::vector<Shown>{{"File Successfully Exported : " + QDir(programFolder()).filePath("TrialDetail.xlsx"),
                                            "Message", Icon::Information}}));
}

TAMVEX_ON_ENGINES(Screens);

}  // namespace
}  // namespace tamvex::test::supvtest
