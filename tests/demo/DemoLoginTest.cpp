// A new user on the demo firm as scripts/run leaves it: the data source connects in both
// modes, the demo users log in with their printed passwords, and a weekly screen produces
// its file on its default date.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include "DemoFixture.h"
#include "core/LoginTestHelpers.h"
#include "core/shell/Connect.h"
#include "core/shell/login/Login.h"
#include "core/shell/MainWindow.h"
#include "core/shell/MenuRegistry.h"
#include "core/shell/MenuTree.h"
#include "demo/DemoFirm.h"
#include "demo/DemoUsers.h"
#include "platform/io/TextFile.h"
#include "support/Controls.h"
#include "weekly/WeeklyScreens.h"
#include "weekly/funds_securities/BalanceScreen.h"

using namespace tamvex;
using tamvex::test::control;
using tamvex::test::LoginDbTest;

namespace {

// The demo data source: its administrator logs in with the printed password and sees the
// entries whose screens this build has; the ordinary user sees only "E&xit".
class DemoLogin : public LoginDbTest {};

TEST_P(DemoLogin, DemoUsersLogInWithTheirPrintedPasswords)
{
    createDemoData(db(), test::demoOptions(5, 20));
    const std::vector<DemoUser> users = createDemoUsers(db(), "SYSADM");
    ASSERT_EQ(users.size(), 3u);
    EXPECT_TRUE(users[0].administrator);
    EXPECT_FALSE(users[1].administrator);
    EXPECT_THROW(createDemoUsers(db(), "SYSADM"), DbError);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.USERFILE").toLongLong(), 2);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM COMM.USERFILE").toLongLong(), 1);
    // Nothing but a hash is stored, and no workstation needs password tables.
    for (const DemoUser& u : users) {
        const auto row = db().first(QString("SELECT PASSWRD1, PASSWRD, PASSWRD1_HASH, PASSWRD_HASH FROM %1.USERFILE WHERE USERID = :U").arg(u.owner),
                                    {{"U", u.userId}});
        ASSERT_TRUE(row);
        EXPECT_TRUE(row->isNull(0));
        EXPECT_TRUE(row->isNull(1));
        const QString hash = row->text(u.commodity ? 3 : 2);
        EXPECT_TRUE(hash.startsWith("$pbkdf2-sha256$i=")) << hash.toStdString();
        EXPECT_FALSE(hash.contains(u.password));
    }
    EXPECT_TRUE(s().settings().passwordTables("").isEmpty());

    Main w(s());  // the program's registry
    w.show();
    QLineEdit* user = control<QLineEdit>(w, "Text4");
    QLineEdit* password = control<QLineEdit>(w, "Text5");
    user->setText(users[0].userId);
    password->setText(users[0].password);
    control<QPushButton>(w, "Command3")->click();
    EXPECT_TRUE(ui().messages.empty()) << ui().messageTexts().join(" | ").toStdString();
    EXPECT_TRUE(s().gIsAdmin);
    for (const MenuEntry& e : mainMenuTree()) {
        const bool expected = !e.opensScreen() || MenuRegistry::standard().has(e.key());
        EXPECT_EQ(w.menuControl(e.key())->isEnabled(), expected) << e.name;
    }
    EXPECT_TRUE(w.menuControl("MnuSecuriy")->isEnabled());

    user->setText(users[1].userId);
    password->setText(users[1].password);
    control<QPushButton>(w, "Command3")->click();
    EXPECT_EQ(s().gUserId, "CLERK");
    for (const MenuEntry& e : mainMenuTree()) EXPECT_EQ(w.menuControl(e.key())->isEnabled(), e.isExit()) << e.name;
}

TAMVEX_ON_ENGINES(DemoLogin);

// The demo data source connects as scripts/run enters it, in the capital-market mode with
// the owner SYSADM and in the commodity mode with the owner COMM, and each administrator
// logs in there.
class DemoConnect : public LoginDbTest {};

TEST_P(DemoConnect, BothBackOfficesConnectAndTheirAdministratorsLogIn)
{
    createDemoData(db(), test::demoOptions(20, 400));
    const std::vector<DemoUser> users = createDemoUsers(db(), "SYSADM");
    s().settings().enterDataSource("NSEDATA", source().info(), 2);
    s().settings().setPasswordTables("NSEDATA", test::loginTestTables());
    for (const DemoUser& u : {users[0], users[2]}) {
        SCOPED_TRACE(u.userId.toStdString());
        ui().clearShown();
        ConnectOptions o;
        o.owner = u.owner;
        o.mode = u.commodity ? DbMode::Com : DbMode::Cap;
        ASSERT_TRUE(connectStep(s(), o));
        EXPECT_EQ(ui().messageTexts(), QStringList{"Successfully Connected"});
        EXPECT_EQ(s().gCompanyName, "MERIDIAN STOCK BROKING PVT LTD");
        EXPECT_EQ(s().gFinYearFromDate, QDate(2026, 4, 1));
        const LoginResult r = loginStep(s(), {u.userId, u.password, o.mode}, MenuRegistry::standard());
        EXPECT_TRUE(r.loggedIn) << ui().messageTexts().join('\n').toStdString();
        EXPECT_TRUE(s().gIsAdmin);
    }
}

TAMVEX_ON_ENGINES(DemoConnect);

// The TM Supervision Report on its default date, today, the day the firm was made: "Show"
// finds the balances the demo's own supervision run left, and the NSE file is written. A
// later day names that run and the latest date it holds.
class FundsDemoFirm : public LoginDbTest {
protected:
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isWindow()) w->close();
        QApplication::processEvents();
        LoginDbTest::TearDown();
    }
};

QWidget* visibleWindow(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible()) return w;
    return nullptr;
}

TEST_P(FundsDemoFirm, ANewUserProducesTheNseFileOnTheDefaultDate)
{
    createDemoFirm(db(), source().info(), test::demoOptions(60, 3000), QString());
    const std::vector<DemoUser> users = createDemoUsers(db(), "SYSADM");
    s().setToday(test::kDemoToday);

    MenuRegistry registry;
    registerWeeklyScreens(registry);
    Main window(s(), registry);
    window.show();
    control<QGroupBox>(window, "Frame3")->show();
    control<QLineEdit>(window, "Text4")->setText(users[0].userId);
    control<QLineEdit>(window, "Text5")->setText(users[0].password);
    control<QPushButton>(window, "Command3")->click();
    window.menuControl("finsec")->trigger();
    QApplication::processEvents();
    auto* screen = qobject_cast<TM_Supervision*>(visibleWindow("TM_Supervision"));
    ASSERT_TRUE(screen);
    auto* asOn = control<QLineEdit>(*screen, "Text1");
    EXPECT_EQ(asOn->text(), "17-12-2026");

    ui().clearShown();
    control<QPushButton>(*screen, "Command2")->click();
    control<QPushButton>(*screen, "Command1")->click();
    ASSERT_EQ(ui().messages.size(), 1u) << ui().messageTexts().join('\n').toStdString();
    const QString path = ui().messages[0].text.section(" : ", 1);
    EXPECT_TRUE(path.endsWith("/12345_Dec_26_C_01.csv")) << path.toStdString();
    const QStringList lines = TextReader::readAll(path, Encoding::Windows1252);
    ASSERT_GT(lines.size(), 3 + 20);
    EXPECT_EQ(lines[0], QString("Dec-26,,%1,,,,,,,,,,").arg(lines.size() - 3));
    int withSecurities = 0;
    for (int i = 3; i < lines.size(); ++i) withSecurities += lines[i].split(',')[7] != "0";
    EXPECT_GT(withSecurities, 0);

    // A day after the firm was made has no balances: the message names the day and the run
    // that fills it, which the user declines here.
    asOn->setText("18-12-2026");
    screen->Text1_LostFocus();
    ui().clearShown();
    ui().answer(Answer::No);
    control<QPushButton>(*screen, "Command2")->click();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, "No client balances for 18-12-2026: run Calc Data for it first");
    EXPECT_EQ(ui().questions.size(), 1u);
}

TAMVEX_ON_ENGINES(FundsDemoFirm);

}  // namespace
