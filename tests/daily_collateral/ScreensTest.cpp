// The three screens offscreen, opened from the main menu after a login: controls, the
// satellite menus, date entry, Calc through the chain, Show, Export (golden file), the
// views, and the rights; on both engines.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

#include "DailyFixture.h"
#include "ScreenControls.h"
#include "allocation/CalcSources.h"
#include "core/LoginTestHelpers.h"
#include "core/schema/shared_tables/HoldingParameterTable.h"
#include "core/shell/MainWindow.h"
#include "core/shell/MenuRegistry.h"
#include "daily_collateral/assembly/AssemblyFixture.h"
#include "daily_collateral/screens/DailyCollateralScreens.h"
#include "daily_collateral/screens/ReportScreen.h"
#include "platform/db/Ddl.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/Ui.h"

using namespace tamvex;
using namespace tamvex::daily;
using tamvex::test::LoginDbTest;
using tamvex::test::ReportRow;

using tamvex::test::screenFileBytes;
using tamvex::test::screenWidget;
using tamvex::test::visibleWindow;

class DailyScreens : public LoginDbTest {
protected:
    void SetUp() override
    {
        LoginDbTest::SetUp();
        para();
        capUser("ADMIN", "S3CRET", "00");
        registerCoreScreens(registry_);
        registerDailyCollateralScreens(registry_);
        window_ = std::make_unique<Main>(s(), registry_);
        window_->show();
        screenWidget<QGroupBox>(window_.get(), "Frame3")->show();
        screenWidget<QLineEdit>(window_.get(), "Text4")->setText("ADMIN");
        screenWidget<QLineEdit>(window_.get(), "Text5")->setText("S3CRET");
        screenWidget<QPushButton>(window_.get(), "Command3")->click();
        QApplication::processEvents();
        s().gDbMode = "CAP";
        ui().clearShown();
    }
    void TearDown() override
    {
        window_.reset();  // the screens are its children
        LoginDbTest::TearDown();
    }
    DailyReportScreen* open(const char* menu, const char* name)
    {
        window_->menuControl(menu)->trigger();
        QApplication::processEvents();
        return qobject_cast<DailyReportScreen*>(visibleWindow(name));
    }
    // A date's final rows and the member's PAN.
    void reportOf(const QDate& day)
    {
        ensureTable(db(), "SYSADM", kHoldPara);
        db().exec("INSERT INTO SYSADM.HOLD_PARA (MEM_PANNO) VALUES ('AAACM1234K')");
        ReportRow c1("C1", "FO", {{10, 1500.5}, {11, 1500.5}, {12, 1600.0}, {22, 300.1}, {46, 1200.4}, {52, "NA"}, {64, "NA"}});
        c1.cmpan = c1.tmpan = "AAACM1234K";
        c1.clpan = "ABCDE1234F";
        report(kEnDailyReportFinal, day, c1);
        ReportRow c2("C2", "CM", {{10, -20.0}, {52, "NON MTF"}, {64, "YES"}, {65, "0"}});
        c2.ucc = "UCC2";
        report(kEnDailyReportFinal, day, c2);
    }
    void report(const OwnTable& t, const QDate& day, const ReportRow& r)
    {
        ensureTable(db(), "SYSADM", t);
        QStringList cols{"WDATE", "PAR_CODE", "UCC_CODE", "EXCH", "ACTYPE", "CMPAN", "TMPAN", "CLPAN"};
        QVariantList vals{day, r.par, r.ucc.isEmpty() ? r.par : r.ucc, r.exch, r.actype, r.cmpan, r.tmpan, r.clpan};
        for (int n = 10; n <= 65; ++n) {
            cols << reportField(n);
            vals << (r.a.count(n) ? r.a.at(n) : isWordField(n) ? QVariant() : QVariant(0.0));
        }
        auto bulk = db().bulkInsert(QStringLiteral("SYSADM.") + t.name, cols);
        bulk->add(vals);
        bulk->finish();
    }
    qint64 count(const QString& sql) { return db().scalar(sql).toLongLong(); }
    MenuRegistry registry_;
    std::unique_ptr<Main> window_;
};

TEST_P(DailyScreens, OpenFromTheMainMenu)
{
    DailyReportScreen* old = open("daily_rep", "Report_daily");
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->windowTitle(), "Report");
    EXPECT_EQ(screenWidget<ReportGrid>(old, "Grid1")->cols(), 52);
    EXPECT_EQ(screenWidget<ReportGrid>(old, "Grid1")->cellText(0, 46), "Cash placed with NCL");
    EXPECT_EQ(old->findChild<QCheckBox*>("Check4"), nullptr);
    EXPECT_EQ(old->findChild<QAction*>("CC01_SEG"), nullptr);

    DailyReportScreen* main = open("dal_rep", "Report_daily_N");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(screenWidget<ReportGrid>(main, "Grid1")->cols(), 66);
    EXPECT_EQ(screenWidget<ReportGrid>(main, "Grid1")->cellText(0, 1), "Date");
    // "Detail Calculation" opens the margin detail once, as "Master" does its window.
    QAction* detail = screenWidget<QAction>(main, "det_cal");
    ASSERT_TRUE(detail->isEnabled());
    detail->trigger();
    QApplication::processEvents();
    QPointer<QWidget> margin = visibleWindow("Daily_Margin_Det");
    ASSERT_NE(margin, nullptr);
    EXPECT_EQ(margin->windowTitle(), "Margin Detail");
    detail->trigger();
    QApplication::processEvents();
    int margins = 0;
    for (QWidget* tl : QApplication::topLevelWidgets()) margins += tl->objectName() == "Daily_Margin_Det" && tl->isVisible();
    EXPECT_EQ(margins, 1);
    margin->close();
    QApplication::processEvents();
    // "Master" opens the broker's masters once; a second choice brings the same window.
    screenWidget<QAction>(main, "mst")->trigger();
    QApplication::processEvents();
    QPointer<QWidget> masters = visibleWindow("FrmFundEntrySave");
    ASSERT_NE(masters, nullptr);
    EXPECT_EQ(masters->windowTitle(), "FundEntrySave");
    screenWidget<QAction>(main, "mst")->trigger();
    QApplication::processEvents();
    int shown = 0;
    for (QWidget* tl : QApplication::topLevelWidgets()) shown += tl->objectName() == "FrmFundEntrySave" && tl->isVisible();
    EXPECT_EQ(shown, 1);
    masters->close();
    QApplication::processEvents();
    EXPECT_EQ(screenWidget<QCheckBox>(main, "Check3")->text(), "Peak Shortage Client ");
    EXPECT_EQ(screenWidget<QComboBox>(main, "Combo1")->currentText(), "NCL");

    screenWidget<QAction>(main, "CC01_SEG")->trigger();
    QApplication::processEvents();
    QWidget* reportNew = visibleWindow("Report_daily_2024");
    ASSERT_NE(reportNew, nullptr);
    EXPECT_EQ(reportNew->windowTitle(), "Report New");
    EXPECT_EQ(reportNew->findChild<QCheckBox*>("Check2"), nullptr);
    EXPECT_TRUE(main->isVisible());
    // Captions follow the "Exch" list when it is left.
    screenWidget<QComboBox>(main, "Combo1")->setEditText("ICCL");
    main->Combo1_LostFocus();
    EXPECT_EQ(screenWidget<ReportGrid>(main, "Grid1")->cellText(0, 46), "Cash placed with ICCL");
    EXPECT_TRUE(ui().messages.empty()) << ui().messageTexts().join(" | ").toStdString();
}

TEST_P(DailyScreens, ClosingTheScreenDuringAnImportStopsItAndChangesNothing)
{
    QPointer<DailyReportScreen> main = open("dal_rep", "Report_daily_N");
    ASSERT_TRUE(main);
    QTemporaryDir dir;
    const QString path = dir.filePath("approved.csv");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("CM,INE002A01018,100,200,CASH,Y,01-04-2024,30-04-2024\r\nFO,INE009A01021,5,6,NON-CASH,N,01-04-2024,30-04-2024\r\n");
    f.close();
    screenWidget<QLineEdit>(main, "Text3")->setText(path);
    // The title-bar x once the lines are counted, before the import commits.
    QObject::connect(screenWidget<QLineEdit>(main, "Text5"), &QLineEdit::textChanged, main, [&](const QString& n) {
        if (n == "3") main->close();
    });
    screenWidget<QPushButton>(main, "Command3")->click();
    ASSERT_TRUE(main);
    EXPECT_EQ(ui().messageTexts(), QStringList{RunStopped().what()});
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.STOCKAPPROVED"), 0);
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(main);
}

TEST_P(DailyScreens, OpensOnTheLastTradingDay)
{
    const QDate day(2024, 6, 3);
    db().exec("INSERT INTO SYSADM.SETTFILE (SETTNO, PERIODFROM) VALUES ('NG1', :A), ('NG2', :B), ('BG1', :A)",
              {{"A", QDate(2024, 5, 31)}, {"B", day}});
    db().exec("INSERT INTO SYSADM.TRNMAST (TRN_CLIENTCD, TRN_DATE, TRN_SETTNO, TRN_QTY) VALUES ('C1', :A, 'NG1', 1),"
              " ('C1', :B, 'NG2', 1), ('C1', :L, 'NG9', 1)",
              {{"A", QDate(2024, 5, 31)}, {"B", day}, {"L", s().today().addDays(1)}});  // the last is ahead of today
    DailyReportScreen* main = open("dal_rep", "Report_daily_N");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(screenWidget<QLineEdit>(main, "Text1")->text(), "03-06-2024");
    EXPECT_EQ(screenWidget<QLineEdit>(main, "Text2")->text(), "03-06-2024");
    EXPECT_EQ(screenWidget<QLineEdit>(main, "Text8")->text(), "03-06-2023");
    EXPECT_EQ(screenWidget<QComboBox>(main, "Combo5")->currentText(), "31-05-2024");
    main->close();
}

TEST_P(DailyScreens, DateCalcShowAndExport)
{
    const QDate day(2024, 6, 3);
    reportOf(day);
    test::allocationSources(s(), db(), day);
    db().exec("INSERT INTO SYSADM.SETTFILE (SETTNO, PERIODFROM) VALUES ('NG1', :A), ('NG2', :B), ('BG1', :A)",
              {{"A", QDate(2024, 5, 31)}, {"B", day}});
    tamvex::test::calcPrerequisites(s(), db(), day);
    DailyReportScreen* main = open("dal_rep", "Report_daily_N");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->mTmPan, "AAACM1234K");

    screenWidget<QLineEdit>(main, "Text1")->setText("030624");
    main->Text1_LostFocus();
    EXPECT_EQ(screenWidget<QLineEdit>(main, "Text1")->text(), "03-06-2024");
    EXPECT_EQ(screenWidget<QLineEdit>(main, "Text2")->text(), "03-06-2024");
    EXPECT_EQ(screenWidget<QLineEdit>(main, "Text8")->text(), "03-06-2023");
    EXPECT_EQ(screenWidget<QComboBox>(main, "Combo5")->currentText(), "31-05-2024");
    EXPECT_EQ(screenWidget<QComboBox>(main, "Combo4")->currentText(), "31-05-2024");
    EXPECT_EQ(main->mSettDate, day);

    // Calc runs through the chain's steps, for a date of its own: the rows above stay.
    tamvex::test::createBrokerMasters(db());
    tamvex::test::calcPrerequisites(s(), db(), QDate(2024, 6, 10));
    for (const char* box : {"Text1", "Text2"}) screenWidget<QLineEdit>(main, box)->setText("10-06-2024");
    screenWidget<QPushButton>(main, "Command2")->click();
    // The fixture's steps store no client row for the date: Calc says so instead of "Done ".
    EXPECT_EQ(ui().messages, (std::vector<Shown>{{"No data found for 10-06-2024: Calc stored no client rows", "Validate",
                                                  Icon::Information}}));
    for (const char* box : {"Text1", "Text2"}) screenWidget<QLineEdit>(main, box)->setText("03-06-2024");

    ui().clearShown();
    screenWidget<QPushButton>(main, "Command6")->click();
    EXPECT_EQ(ui().messageTexts(), QStringList{"Nothing is shown yet: press Show before Export."});

    ui().clearShown();
    screenWidget<QPushButton>(main, "Command5")->click();
    ReportGrid* grid = screenWidget<ReportGrid>(main, "Grid1");
    ASSERT_EQ(grid->rows(), 3);
    EXPECT_EQ(grid->cellText(1, 9), "C1");
    EXPECT_EQ(grid->cellText(1, 10), "1500.5");
    // Amounts show to the paisa; the upload file below keeps the cells' own texts.
    EXPECT_EQ(grid->displayText(1, 10), "1500.50");
    EXPECT_EQ(grid->displayText(1, 9), "C1");
    screenWidget<QPushButton>(main, "Command6")->click();
    const QString path = s().programFolder() + "/AAACM1234K_Collat_Details_03062024_01.csv";
    EXPECT_EQ(ui().messages, (std::vector<Shown>{{"File Successfully Exported : " + path, "Message", Icon::Information}}));
    EXPECT_EQ(screenFileBytes(path), screenFileBytes(qEnvironmentVariable("TAMVEX_SOURCE_DIR") +
                                         "/tests/daily_collateral/golden/AAACM1234K_Collat_Details_03062024_01.csv"));

    // A box changed after Show: Export refuses.
    ui().clearShown();
    screenWidget<QLineEdit>(main, "Text4")->setText("FO");
    screenWidget<QPushButton>(main, "Command6")->click();
    EXPECT_EQ(ui().messages, (std::vector<Shown>{{"The boxes have changed since the last Show: press Show again before Export.",
                                                  "Validate", Icon::Information}}));
    // With the segment shown, the file carries the list.
    ui().clearShown();
    screenWidget<QPushButton>(main, "Command5")->click();
    EXPECT_EQ(grid->rows(), 2);
    screenWidget<QPushButton>(main, "Command6")->click();
    EXPECT_TRUE(QFile::exists(s().programFolder() + "/FO_AAACM1234K_Collat_Details_03062024_01.csv"));

    // A text the upload file cannot hold: an error, no file, no success message.
    ReportRow odd("C9", "CM");
    odd.clpan = QString::fromUtf8("AB\u20B9");
    report(kEnDailyReportFinal, QDate(2024, 6, 5), odd);
    screenWidget<QLineEdit>(main, "Text4")->clear();
    for (const char* box : {"Text1", "Text2"}) screenWidget<QLineEdit>(main, box)->setText("05-06-2024");
    screenWidget<QPushButton>(main, "Command5")->click();
    ui().clearShown();
    screenWidget<QPushButton>(main, "Command6")->click();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].title, "Error");
    EXPECT_TRUE(ui().messages[0].text.contains("cannot be written in Windows-1252")) << ui().messages[0].text.toStdString();
    EXPECT_FALSE(QFile::exists(s().programFolder() + "/AAACM1234K_Collat_Details_05062024_01.csv"));

    // A date without rows: the caption row and the run that fills the day.
    ui().clearShown();
    screenWidget<QLineEdit>(main, "Text4")->clear();
    screenWidget<QLineEdit>(main, "Text1")->setText("04-06-2024");
    ui().answer(Answer::No);
    screenWidget<QPushButton>(main, "Command5")->click();
    EXPECT_EQ(grid->rows(), 1);
    EXPECT_EQ(ui().messageTexts(), QStringList{"No daily collateral report for 04-06-2024: run Calc for it first"});
}

TEST_P(DailyScreens, ViewsAndTheCalcSwitch)
{
    const QDate day(2024, 6, 3);
    reportOf(day);
    DailyReportScreen* main = open("dal_rep", "Report_daily_N");
    ASSERT_NE(main, nullptr);
    screenWidget<QLineEdit>(main, "Text1")->setText("03-06-2024");
    screenWidget<QLineEdit>(main, "Text2")->setText("03-06-2024");

    QCheckBox* variable = screenWidget<QCheckBox>(main, "Check4");
    variable->click();
    EXPECT_FALSE(screenWidget<QPushButton>(main, "Command2")->isEnabled());
    screenWidget<QPushButton>(main, "Command5")->click();
    ReportGrid* grid = screenWidget<ReportGrid>(main, "Grid1");
    EXPECT_EQ(grid->cols(), 10);
    EXPECT_EQ(grid->cellText(0, 6), "CASH_RETAINED");
    screenWidget<QPushButton>(main, "Command6")->click();
    EXPECT_TRUE(QFile::exists(s().programFolder() + "/VARIABLE_NETWORTH_03062024.csv"));
    variable->click();
    EXPECT_TRUE(screenWidget<QPushButton>(main, "Command2")->isEnabled());

    // The shortage view wants the margins of a Calc.
    ui().clearShown();
    screenWidget<QCheckBox>(main, "Check2")->click();
    screenWidget<QPushButton>(main, "Command5")->click();
    EXPECT_EQ(ui().messageTexts(), QStringList{"No data in ALLO_MRG. Run \"Calc\" first."});
    ddl::createTable(db(), "SYSADM", "ALLO_MRG", "WDATE DATE, CLIENTCD VARCHAR2(25), FO NUMBER, CM NUMBER, CD NUMBER,"
                                                 " MCX NUMBER, NCDEX NUMBER, ICEX NUMBER, NCOM NUMBER, BCOM NUMBER, SLB NUMBER");
    db().exec("INSERT INTO SYSADM.ALLO_MRG (WDATE, CLIENTCD, FO) VALUES (:D, 'C1', 5000)", {{"D", day}});
    screenWidget<QPushButton>(main, "Command5")->click();
    EXPECT_EQ(grid->cellText(0, 5), "TOTMGNSHORT");
    EXPECT_EQ(grid->cellText(1, 1), "C1");
    // Back to the report: its captions return.
    screenWidget<QCheckBox>(main, "Check2")->click();
    screenWidget<QPushButton>(main, "Command5")->click();
    EXPECT_EQ(grid->cols(), 66);
    EXPECT_EQ(grid->cellText(0, 8), "Segment Indicator");
}

TEST_P(DailyScreens, ExportsAskBeforeReplacingAndWriteNothingWithoutRows)
{
    const QDate day(2024, 6, 3);
    reportOf(day);
    const QString path = s().programFolder() + "/AAACM1234K_Collat_Details_03062024_01.csv";
    struct Case {
        const char* menu;
        const char* name;
        Answer answer;  // to "already exists", when the file is there
        bool written;
    };
    // The 51- and 65-field screens name their files alike.
    const Case cases[] = {{"dal_rep", "Report_daily_N", Answer::Yes, true},
                          {"daily_rep", "Report_daily", Answer::No, false},
                          {"daily_rep", "Report_daily", Answer::Yes, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DailyReportScreen* screen = open(c.menu, c.name);
        ASSERT_NE(screen, nullptr);
        for (const char* box : {"Text1", "Text2"}) screenWidget<QLineEdit>(screen, box)->setText("03-06-2024");
        screenWidget<QPushButton>(screen, "Command5")->click();
        const bool existed = QFile::exists(path);
        if (existed) {
            QFile::remove(path + ".before");
            QFile::copy(path, path + ".before");
            ui().answer(c.answer);
        }
        ui().clearShown();
        screenWidget<QPushButton>(screen, "Command6")->click();
        EXPECT_EQ(ui().questions.size(), existed ? 1u : 0u);
        EXPECT_EQ(ui().messageTexts(), c.written ? QStringList{"File Successfully Exported : " + path} : QStringList());
        if (!c.written) {
            EXPECT_EQ(screenFileBytes(path), screenFileBytes(path + ".before"));
        }
    }

    // The commodity back office has no assembled rows for the date: Show names the day and,
    // not built, shows nothing; Export has nothing to write.
    s().gDbMode = "COM";
    QFile::remove(path);
    DailyReportScreen* com = qobject_cast<DailyReportScreen*>(visibleWindow("Report_daily_N"));
    ASSERT_NE(com, nullptr);
    for (const char* box : {"Text1", "Text2"}) screenWidget<QLineEdit>(com, box)->setText("03-06-2024");
    ui().clearShown();
    ui().answer(Answer::No);
    screenWidget<QPushButton>(com, "Command5")->click();
    ASSERT_EQ(ui().questions.size(), 1u);
    EXPECT_EQ(ui().questions[0].text, "No daily collateral report for 03-06-2024: run Calc for it first\n\nBuild it now through Calc?");
    screenWidget<QPushButton>(com, "Command6")->click();
    EXPECT_EQ(ui().messages, (std::vector<Shown>{{"No daily collateral report for 03-06-2024: run Calc for it first", "Validate", Icon::Information},
                                                  {"Nothing is shown yet: press Show before Export.", "Validate", Icon::Information}}));
    EXPECT_FALSE(QFile::exists(path));
}

TEST_P(DailyScreens, AFailedCalcShowsTheErrorAndNoDone)
{
    // A lock table of another layout: its date is no key, so the run fails inside its transaction.
    ddl::createTable(db(), "SYSADM", "EN_DAILY_CALC", "WDATE DATE");
    test::allocationSources(s(), db(), QDate(2024, 6, 3));
    tamvex::test::createBrokerMasters(db());
    tamvex::test::calcPrerequisites(s(), db(), QDate(2024, 6, 3));
    DailyReportScreen* main = open("dal_rep", "Report_daily_N");
    ASSERT_NE(main, nullptr);
    for (const char* box : {"Text1", "Text2"}) screenWidget<QLineEdit>(main, box)->setText("03-06-2024");
    screenWidget<QPushButton>(main, "Command2")->click();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].title, "Error");
    EXPECT_NE(ui().messages[0].text, "Done ");
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.EN_DAILY_CALC"), 0);
}

TEST_P(DailyScreens, RightsAreAskedBeforeShowingAndWriting)
{
    s().gUserRights = std::make_shared<const UserRights>(QHash<QString, QString>{{"dal_rep", "01000"}});
    EXPECT_EQ(openReportDaily(s(), nullptr), nullptr);
    EXPECT_EQ(ui().messageTexts(), QStringList{"You have no right to view the report in this screen!"});
    ui().clearShown();
    std::unique_ptr<QWidget> w(openReportDailyN(s(), nullptr));
    ASSERT_NE(w, nullptr);
    screenWidget<QLineEdit>(w.get(), "Text1")->setText("03-06-2024");
    screenWidget<QLineEdit>(w.get(), "Text2")->setText("03-06-2024");
    screenWidget<QPushButton>(w.get(), "Command2")->click();
    screenWidget<QPushButton>(w.get(), "Command3")->click();
    EXPECT_EQ(ui().messageTexts(), (QStringList{"You have no right to calculate in this screen!",
                                                "You have no right to import in this screen!"}));
}

TAMVEX_ON_ENGINES(DailyScreens);
