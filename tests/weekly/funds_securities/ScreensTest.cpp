// The two screens offscreen: opened from the main menu after a login and from the balance
// screen's own menu, "Show", the exports, "Update Maincode", the date boxes and the rights.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QKeyEvent>

#include "core/LoginTestHelpers.h"
#include "core/session/SessionLoaders.h"
#include "core/shell/MainWindow.h"
#include "core/shell/MenuRegistry.h"
#include "core/shell/rights/MenuRights.h"
#include "platform/io/TextFile.h"
#include "platform/ui/ReportGrid.h"
#include "supervision/BalanceOptions.h"
#include "supervision/balances/Drcrcode.h"
#include "supervision/TableCreate.h"
#include "weekly/WeeklyScreens.h"
#include "weekly/funds_securities/BalanceScreen.h"
#include "weekly/funds_securities/isin_detail/IsinScreen.h"

using namespace tamvex;
using tamvex::test::LoginDbTest;

namespace {

template <class W>
W* fundsChild(QWidget* w, const char* name)
{
    W* c = w->findChild<W*>(QLatin1String(name));
    if (!c) throw std::logic_error(name);
    return c;
}

QWidget* fundsWindow(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible()) return w;
    return nullptr;
}

class FundsScreens : public LoginDbTest {
protected:
    void SetUp() override
    {
        LoginDbTest::SetUp();
        para();
        capUser("ADMIN", "S3CRET", "00");
        capUser("CLERK", "CLERK1", "01");
        s().setToday(QDate(2024, 8, 20));
        TABLECREATE(s());
        db().exec("INSERT INTO SYSADM.STNMAST (STN_CODE, MEMBERID) VALUES ('N', '12345')");
        db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME, GROUPCODE, GROUPLEVEL1, ACTIVEFLAG, MGNCODE) VALUES"
                  " ('C1', 'ANITA SHAH', 'Sundry Debtors/Creditors', 'Sundry Debtors/Creditors', '1', 'G1')");
        db().exec("INSERT INTO SYSADM.SHAREMST (SH_CODE, ISINCODE, SH_NAME) VALUES ('S1', 'INE001', 'ALPHA LTD')");
        db().exec("INSERT INTO SYSADM.FOMARGIN (WDATE, CLIENTCD) VALUES (:D, 'C1')", {{"D", QDate(2024, 8, 14)}});
        db().exec("INSERT INTO SYSADM.RATEFILE (RATE_CODE, RDATE, CLOS) VALUES ('S1', :D, 20)", {{"D", QDate(2024, 8, 14)}});
        for (const char* table : {"DRCRCODE", "DRCRCODE_REAL", "DRCRCODE_MARGIN", "DRCRCODE_REAL_MARGIN"})
            db().exec(QString("INSERT INTO SYSADM.%1 (WDATE, CODE, BAL, NSEBAL) VALUES (:D, 'C1', 125.5, 100)").arg(table),
                      {{"D", QDate(2024, 8, 16)}});
        db().exec("INSERT INTO SYSADM.DEMATLGR (TRXTYPE, CLIENTCD, SCRIPCD, CREDIT, DDATE) VALUES ('C', 'G1', 'S1', 5, :D)",
                  {{"D", QDate(2024, 8, 1)}});
        registerWeeklyScreens(registry_);
        window_ = std::make_unique<Main>(s(), registry_);
        window_->show();
        fundsChild<QGroupBox>(window_.get(), "Frame3")->show();
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != window_.get() && w->isWindow()) w->close();
        QApplication::processEvents();
        window_.reset();
        LoginDbTest::TearDown();
    }
    void loginAs(const char* user, const char* password)
    {
        fundsChild<QLineEdit>(window_.get(), "Text4")->setText(user);
        fundsChild<QLineEdit>(window_.get(), "Text5")->setText(password);
        fundsChild<QPushButton>(window_.get(), "Command3")->click();
        QApplication::processEvents();
    }
    TM_Supervision* openBalance()
    {
        window_->menuControl("finsec")->trigger();
        QApplication::processEvents();
        return qobject_cast<TM_Supervision*>(fundsWindow("TM_Supervision"));
    }

    MenuRegistry registry_;
    std::unique_ptr<Main> window_;
};

}  // namespace

TEST_P(FundsScreens, BalanceScreenFromTheMainMenu)
{
    loginAs("ADMIN", "S3CRET");
    ASSERT_TRUE(window_->menuControl("finsec")->isEnabled());
    TM_Supervision* screen = openBalance();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->windowTitle(), "TM Supervision Report");
    auto* exchange = fundsChild<QComboBox>(screen, "Combo1");
    EXPECT_EQ(exchange->count(), 3);
    EXPECT_EQ(exchange->currentText(), "NSE");
    EXPECT_EQ(fundsChild<QLineEdit>(screen, "Text1")->text(), "20-08-2024");
    EXPECT_FALSE(screen->findChild<QAction*>("plgrep")->isEnabled());

    // Typing the as-on date and leaving the box derives the rate date and the period start.
    auto* asOn = fundsChild<QLineEdit>(screen, "Text1");
    asOn->setText("160824");
    screen->Text1_LostFocus();
    EXPECT_EQ(asOn->text(), "16-08-2024");
    EXPECT_EQ(fundsChild<QLineEdit>(screen, "Text3")->text(), "14-08-2024");
    EXPECT_EQ(fundsChild<QLineEdit>(screen, "Text4")->text(), "16-08-2023");
    auto* pro = fundsChild<QLineEdit>(screen, "Text2");
    for (const QChar c : QString("c9")) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(pro, &press);
    }
    EXPECT_EQ(pro->text(), "C9");

    // Update Maincode maps the margin account's rows; "Show" then reports them under the client.
    ui().clearShown();
    fundsChild<QPushButton>(screen, "Command3")->click();
    EXPECT_EQ(ui().messages.front(), (Shown{"Successfully Saved", "Message", Icon::Information}));
    fundsChild<QPushButton>(screen, "Command2")->click();
    auto* grid = fundsChild<ReportGrid>(screen, "Grid1");
    ASSERT_EQ(grid->rows(), 4);
    EXPECT_EQ(grid->cellText(3, 2), "C1");
    EXPECT_EQ(grid->cellText(3, 9), "5");
    EXPECT_EQ(grid->cellText(0, 3), "1");
    ASSERT_TRUE(screen->shown());

    ui().clearShown();
    fundsChild<QPushButton>(screen, "Command1")->click();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_TRUE(ui().messages[0].text.endsWith("12345_Aug_24_C_01.csv"));

    // Another exchange in the box: the export is refused until "Show".
    exchange->setCurrentText("BSE");
    screen->Combo1_LostFocus();
    EXPECT_EQ(grid->cellText(0, 6), "Fund Balance(BSE)");
    ui().clearShown();
    fundsChild<QPushButton>(screen, "Command6")->click();
    EXPECT_EQ(ui().messages.back().title, "Validate");

    // Its own menu opens the ISIN-wise screen, once.
    screen->findChild<QAction*>("isinrep")->trigger();
    screen->findChild<QAction*>("isinrep")->trigger();
    QApplication::processEvents();
    int open = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) open += w->objectName() == "TM_Isin" && w->isVisible();
    EXPECT_EQ(open, 1);

    fundsChild<QPushButton>(screen, "Command4")->click();
    QApplication::processEvents();
    EXPECT_FALSE(fundsWindow("TM_Supervision"));
}

TEST_P(FundsScreens, IsinScreenShowsAndExports)
{
    loginAs("ADMIN", "S3CRET");
    TM_Supervision* balance = openBalance();
    ASSERT_TRUE(balance);
    fundsChild<QLineEdit>(balance, "Text1")->setText("16-08-2024");
    balance->Text1_LostFocus();
    balance->Command3_Click();
    balance->Command2_Click();  // stores the securities of the date
    balance->isinrep_Click();
    QApplication::processEvents();
    auto* screen = qobject_cast<TM_Isin*>(fundsWindow("TM_Isin"));
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->windowTitle(), "Isin Wise");
    fundsChild<QLineEdit>(screen, "Text1")->setText("16-08-2024");
    fundsChild<QPushButton>(screen, "Command2")->click();
    auto* grid = fundsChild<ReportGrid>(screen, "Grid3");
    ASSERT_EQ(grid->rows(), 2);
    EXPECT_EQ(grid->cellText(1, 1), "C1");
    EXPECT_EQ(grid->cellText(1, 4), "5");
    ui().clearShown();
    fundsChild<QPushButton>(screen, "Command6")->click();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_TRUE(ui().messages[0].text.endsWith("12345_AUG_24_B_01.csv"));
    // The date's stored securities gone meanwhile: the export names the date and writes nothing.
    const QString written = ui().messages[0].text.section(' ', -1);
    ASSERT_TRUE(QFile::remove(written)) << written.toStdString();
    db().exec("DELETE FROM SYSADM.SECURITY_FUND");
    ui().clearShown();
    fundsChild<QPushButton>(screen, "Command6")->click();
    EXPECT_EQ(ui().messages, (std::vector<Shown>{{"No stored securities balance for 16-08-2024: run Show of the TM Supervision"
                                                  " Report for it first",
                                                  "Validate", Icon::Information}}));
    EXPECT_FALSE(QFile::exists(written));

    // Choosing BSE re-heads the grid and keeps the rows; its export waits for a "Show".
    auto* exchange = fundsChild<QComboBox>(screen, "Combo1");
    exchange->setCurrentIndex(1);
    screen->Combo1_Click();
    EXPECT_EQ(grid->cols(), 8);
    EXPECT_EQ(grid->cellText(0, 7), "Action");
    EXPECT_EQ(grid->cellText(1, 1), "C1");
    fundsChild<QPushButton>(screen, "Command6")->click();
    EXPECT_EQ(ui().messages.back().title, "Validate");
}

// An as-on date without its client balances: Show and the exports name it and the run that
// fills it, and show or write nothing unless the user has it built first.
TEST_P(FundsScreens, ADateWithoutBalancesIsRefusedOrBuiltFirst)
{
    // C1's ledger, from which "Calc & Save Data" builds the day.
    db().exec("INSERT INTO SYSADM.PARTYTRN (PARTY_CD, WDATE, CREDIT) VALUES ('C1', :D, 300)", {{"D", QDate(2024, 8, 1)}});
    const QDate day(2024, 8, 20);
    const auto rows = [&](const char* table) {
        return db().scalar(QString("SELECT COUNT(*) FROM SYSADM.%1 WHERE WDATE = :D").arg(table), {{"D", day}}).toInt();
    };
    const auto files = [&] { return QDir(s().programFolder()).entryList(QDir::Files); };
    loginAs("ADMIN", "S3CRET");
    TM_Supervision* screen = openBalance();
    ASSERT_TRUE(screen);
    EXPECT_EQ(fundsChild<QLineEdit>(screen, "Text1")->text(), "20-08-2024");
    const QString missing = "No client balances for 20-08-2024: run Calc Data for it first";

    ui().clearShown();
    ui().answer(Answer::No);
    fundsChild<QPushButton>(screen, "Command2")->click();
    ASSERT_EQ(ui().questions.size(), 1u);
    EXPECT_EQ(ui().questions[0].text, missing + "\n\nBuild it now through Calc Data?");
    EXPECT_EQ(ui().messages, (std::vector<Shown>{{missing, "Validate", Icon::Information}}));
    EXPECT_FALSE(screen->shown());
    EXPECT_EQ(rows("SECURITY_FUND"), 0);
    EXPECT_EQ(rows("DRCRCODE"), 0);

    ui().clearShown();
    ui().answer(Answer::Yes);
    fundsChild<QPushButton>(screen, "Command2")->click();
    EXPECT_TRUE(ui().messages.empty()) << ui().messageTexts().join(" | ").toStdString();
    ASSERT_TRUE(screen->shown());
    EXPECT_EQ(rows("TRIAL_LIST") > 0, true);
    EXPECT_EQ(db().scalar("SELECT BAL FROM SYSADM.DRCRCODE WHERE WDATE = :D AND CODE = 'C1'", {{"D", day}}).toDouble(), 300);
    auto* grid = fundsChild<ReportGrid>(screen, "Grid1");
    ASSERT_EQ(grid->rows(), 4);
    EXPECT_EQ(grid->cellText(3, 2), "C1");

    // The day's balances gone before an export: refused without writing, whichever export.
    db().exec("DELETE FROM SYSADM.DRCRCODE_REAL WHERE WDATE = :D", {{"D", day}});
    for (const char* button : {"Command6", "Command1"}) {
        ui().clearShown();
        ui().answer(Answer::No);
        fundsChild<QPushButton>(screen, button)->click();
        EXPECT_EQ(ui().messages, (std::vector<Shown>{{missing, "Validate", Icon::Information}})) << button;
    }
    EXPECT_TRUE(files().isEmpty()) << files().join(",").toStdString();
    // Built again on Yes, shown anew and written.
    ui().clearShown();
    ui().answer(Answer::Yes);
    fundsChild<QPushButton>(screen, "Command1")->click();
    EXPECT_GT(rows("DRCRCODE_REAL"), 0);
    ASSERT_EQ(ui().messages.size(), 1u) << ui().messageTexts().join(" | ").toStdString();
    EXPECT_TRUE(ui().messages[0].text.endsWith("12345_Aug_24_C_01.csv")) << ui().messages[0].text.toStdString();
    EXPECT_EQ(files().size(), 1);

    // The ISIN-wise detail reads the securities that the balance's Show stored for the date.
    screen->isinrep_Click();
    QApplication::processEvents();
    auto* isin = qobject_cast<TM_Isin*>(fundsWindow("TM_Isin"));
    ASSERT_TRUE(isin);
    fundsChild<QLineEdit>(isin, "Text1")->setText("19-08-2024");
    ui().clearShown();
    fundsChild<QPushButton>(isin, "Command2")->click();
    EXPECT_EQ(ui().messages, (std::vector<Shown>{{"No stored securities balance for 19-08-2024: run Show of the TM Supervision"
                                                  " Report for it first",
                                                  "Validate", Icon::Information}}));
    EXPECT_TRUE(ui().questions.empty());
    EXPECT_FALSE(isin->shown());
}

TEST_P(FundsScreens, RightsOfTheMenuEntry)
{
    s().gUserRights.reset();
    EXPECT_EQ(openFundsSecuritiesScreen(s(), nullptr), nullptr);
    EXPECT_EQ(ui().messages.back().title, "Validate");

    // A user who may view but not edit cannot update the main codes.
    s().gUserRights = std::make_shared<UserRights>(QHash<QString, QString>{{"finsec", "01000"}});
    std::unique_ptr<QWidget> w(openFundsSecuritiesScreen(s(), nullptr));
    ASSERT_TRUE(w);
    ui().clearShown();
    static_cast<TM_Supervision*>(w.get())->Command3_Click();
    EXPECT_EQ(ui().messages.back().title, "Validate");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.DEMATLGR WHERE MAINCODE IS NOT NULL").toInt(), 0);
}

TAMVEX_ON_ENGINES(FundsScreens);

