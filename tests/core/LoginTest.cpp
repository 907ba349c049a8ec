// The login step in both modes, its messages and the values it leaves, and the main
// window's menus and screens after it, offscreen with the scripted Ui.
#include <gtest/gtest.h>

#include <QKeyEvent>

#include <QPointer>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QWindow>
#include <QRadioButton>

#include "LoginTestHelpers.h"
#include "core/session/ErrorMessage.h"
#include "core/session/Session.h"
#include "core/shell/login/Login.h"
#include "core/shell/MainWindow.h"
#include "core/shell/MenuRegistry.h"
#include "core/shell/rights/MenuRights.h"
#include "core/shell/MenuTree.h"
#include "core/shell/rights/SecurityScreen.h"
#include "platform/db/Catalog.h"
#include "platform/io/PasswordHash.h"
#include "support/Controls.h"
#include "support/Printers.h"

using namespace tamvex;
using tamvex::test::fullRegistry;
using tamvex::test::LoginDbTest;

namespace {

const Shown kInvalid{"Invalid User Id or Password!", "Validate", Icon::Information};
const QString kStillEncoded =
    " This user's password is still in the back office's encoded form: log in once on a workstation that has the tables, "
    "or ask an administrator for a new password (Utilities > Security, Set Password).";
const Shown kNoTables{"Password tables are not configured for this installation!" + kStillEncoded, "Validate", Icon::Information};

QStringList namesUnder(const char* top)
{
    QStringList out;
    bool inside = false;
    for (const MenuEntry& e : mainMenuTree()) {
        if (e.level == MenuLevel::Top) inside = e.key() == QLatin1String(top);
        if (inside) out << e.key();
    }
    return out;
}

}  // namespace

class Login : public LoginDbTest {
protected:
    LoginResult login(const QString& user, const QString& password, DbMode mode = DbMode::Cap)
    {
        ui().clearShown();
        return loginStep(s(), {user, password, mode}, registry_);
    }
    MenuRegistry registry_ = fullRegistry();
};

TEST_P(Login, AdministratorOnTheMainInstallation)
{
    para();
    capUser("ADMIN", "S3CRET!", "00");
    const LoginResult r = login("ADMIN", "S3CRET!");
    EXPECT_TRUE(ui().messages.empty()) << ui().messageTexts().join(" | ").toStdString();
    ASSERT_TRUE(r.loggedIn);
    EXPECT_TRUE(r.mainInstallation);
    EXPECT_EQ(r.userPanel, "User ID : ADMIN");
    EXPECT_EQ(r.finYearPanel, "F Year : 01-04-2024 To 31-03-2025");
    EXPECT_EQ(s().gUserId, "ADMIN");
    EXPECT_EQ(s().gUserRecordId, "00");
    EXPECT_TRUE(s().gIsAdmin);
    EXPECT_EQ(rightsRows("ADMIN"), 131);
    EXPECT_EQ(sectype("ADMIN", "Parameter"), "01111");
    EXPECT_EQ(r.menuEnabled.size(), 132);
    for (const MenuEntry& e : mainMenuTree()) EXPECT_TRUE(r.menuEnabled.value(e.key())) << e.name;
    EXPECT_TRUE(s().mayView("prm"));
    EXPECT_TRUE(s().mayAdd("prm"));
    EXPECT_TRUE(s().mayEdit("prm"));
    EXPECT_TRUE(s().mayDelete("prm"));

    // The holding-record tables, created once.
    Catalog catalog(db());
    for (const char* c : {"MPAN", "WDATE", "SECURITY_COMM_TYPE", "TOTAL"})
        EXPECT_TRUE(catalog.columnExists("SYSADM", "HOLDING_APIRECORD", c)) << c;
    for (const char* c : {"RECID", "MPAN", "STATUS", "ENTRYDATE"})
        EXPECT_TRUE(catalog.columnExists("SYSADM", "HOLDING_APIRECORD_REPORT", c)) << c;
    EXPECT_FALSE(catalog.columnExists("SYSADM", "HOLDING_APIRECORD", "RECID"));
    db().exec("INSERT INTO SYSADM.HOLDING_APIRECORD (MPAN) VALUES ('KEEP')");
    EXPECT_TRUE(login("ADMIN", "S3CRET!").loggedIn);
    EXPECT_EQ(db().scalar("SELECT MPAN FROM SYSADM.HOLDING_APIRECORD").toString(), "KEEP");
    EXPECT_EQ(rightsRows("ADMIN"), 131);
}

TEST_P(Login, OrdinaryUserWithoutRecordIdAndStoredInLowerCase)
{
    para();
    capUser("meena", "PW1", QVariant());
    const LoginResult r = login("MEENA", "PW1");
    ASSERT_TRUE(r.loggedIn);
    EXPECT_EQ(s().gUserId, "meena");  // as stored
    EXPECT_EQ(r.userPanel, "User ID : MEENA");
    EXPECT_EQ(s().gUserRecordId, "01");
    EXPECT_FALSE(s().gIsAdmin);
    EXPECT_EQ(sectype("MEENA", "Parameter"), "10000");
    EXPECT_EQ(sectype("MEENA", "E&xit"), "01111");
    for (const MenuEntry& e : mainMenuTree()) EXPECT_EQ(r.menuEnabled.value(e.key()), e.isExit()) << e.name;
    EXPECT_FALSE(s().mayView("prm"));
    EXPECT_FALSE(s().mayAdd("prm"));

    // Granted rights count from the next login, flag by flag.
    db().exec("UPDATE SYSADM.ENHMNUFILE SET SECTYPE = '01010' WHERE USERID = 'MEENA' AND MNUNAME IN ('Master', 'Parameter')");
    const LoginResult again = login("MEENA", "PW1");
    EXPECT_TRUE(again.menuEnabled.value("master"));
    EXPECT_TRUE(again.menuEnabled.value("prm"));
    EXPECT_FALSE(again.menuEnabled.value("ached"));
    EXPECT_TRUE(s().mayView("prm"));
    EXPECT_FALSE(s().mayAdd("prm"));
    EXPECT_TRUE(s().mayEdit("prm"));
    EXPECT_FALSE(s().mayDelete("prm"));
    EXPECT_EQ(sectype("MEENA", "Parameter"), "01010");
}

TEST_P(Login, RefusalsLeaveTheSessionAsItWas)
{
    para();
    useLegacyTables();
    legacyCapUser("ADMIN", "S3CRET", "00");
    db().exec("UPDATE SYSADM.USERFILE SET PASSWRD = 'PLAIN1', RECORDID = '01' WHERE USERID = 'ADMIN'");
    capUser("ANITA", "S3CRET77", "00");
    const QString encoded = EncodePassword(tables_, "S3CRET");
    const QString hashed = db().scalar("SELECT PASSWRD1_HASH FROM SYSADM.USERFILE WHERE USERID = 'ANITA'").toString();
    struct Case {
        const char* user;
        QString password;
        DbMode mode;
        const char* logged;  // the run log's outcome; none for a blank user id
    } cases[] = {
        {"ADMIN", "S3CRE", DbMode::Cap, "refused: wrong password"},
        {"ADMI", "S3CRET", DbMode::Cap, "refused: no such user"},
        {"ADMIN", "", DbMode::Cap, "refused: wrong password"},
        {"", "S3CRET", DbMode::Cap, nullptr},
        {"ADMIN", encoded, DbMode::Cap, "refused: wrong password"},   // the stored form typed in is not the password
        {"ADMIN", "s3cret", DbMode::Cap, "refused: wrong password"},  // pasted lower case: the tables do not hold it
        {"ADMIN", "S3CRET", DbMode::Com, "refused: wrong password"},  // the commodity column holds another password
        {"ADMIN", encoded, DbMode::Com, "refused: wrong password"},
        {"ANITA", hashed, DbMode::Cap, "refused: wrong password"},
        {"ANITA", "s3cret77", DbMode::Cap, "refused: wrong password"},
        {"ANITA", "", DbMode::Cap, "refused: wrong password"},
        {"ANITA", "S3CRET77", DbMode::Com, "refused: wrong password"},  // no commodity password at all
    };
    for (const Case& c : cases) {
        const std::string label = std::string(c.user) + " " + c.password.toStdString() + " " + std::to_string(int(c.mode));
        if (Catalog(db()).tableExists("SYSADM", "RUN_LOG")) db().exec("DELETE FROM SYSADM.RUN_LOG");
        s().gUserId = "EARLIER";
        s().gUserRecordId = "00";
        s().gIsAdmin = true;
        const LoginResult r = login(c.user, c.password, c.mode);
        EXPECT_FALSE(r.loggedIn) << label;
        EXPECT_EQ(ui().messages, std::vector<Shown>{kInvalid}) << label;
        EXPECT_EQ(s().gUserId, "EARLIER");
        EXPECT_TRUE(s().gIsAdmin);
        EXPECT_TRUE(r.menuEnabled.isEmpty());
        const std::vector<Row> logged = Catalog(db()).tableExists("SYSADM", "RUN_LOG")
                                            ? db().rows("SELECT USERID, OUTCOME FROM SYSADM.RUN_LOG")
                                            : std::vector<Row>{};
        if (!c.logged) {
            EXPECT_TRUE(logged.empty()) << label;
            continue;
        }
        ASSERT_EQ(logged.size(), 1u) << label;
        EXPECT_EQ(logged[0].text(0), c.user) << label;
        EXPECT_EQ(logged[0].text(1), c.logged) << label;
    }
    EXPECT_EQ(rightsRows("ADMIN"), 0);
    // Refusals change no stored password.
    EXPECT_EQ(db().scalar("SELECT PASSWRD1 FROM SYSADM.USERFILE WHERE USERID = 'ADMIN'").toString(), encoded);
    EXPECT_EQ(db().scalar("SELECT PASSWRD1_HASH FROM SYSADM.USERFILE WHERE USERID = 'ANITA'").toString(), hashed);
}

TEST_P(Login, CommodityModeChecksThePasswordAsStoredThenKeepsOnlyItsHash)
{
    para();
    legacyComUser("TRADER", "Plain9", "00");
    db().exec("UPDATE SYSADM.USERFILE SET PASSWRD1 = 'XXXX', RECORDID1 = '01' WHERE USERID = 'TRADER'");
    // No tables: the commodity back office does not encode.
    const LoginResult r = login("TRADER", "PLAIN9", DbMode::Com);
    ASSERT_TRUE(r.loggedIn) << ui().messageTexts().join(" | ").toStdString();
    EXPECT_EQ(s().gUserRecordId, "00");  // RECORDID, not RECORDID1
    EXPECT_TRUE(s().gIsAdmin);
    // The clear password is gone; the hash of what was typed takes its place. The
    // capital-market column is another back office's and stays.
    const auto row = db().first("SELECT PASSWRD, PASSWRD_HASH, PASSWRD1, PASSWRD1_HASH FROM SYSADM.USERFILE WHERE USERID = 'TRADER'");
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->isNull(0));
    EXPECT_TRUE(password_hash::verify("PLAIN9", row->text(1)));
    EXPECT_EQ(row->text(2), "XXXX");
    EXPECT_TRUE(row->isNull(3));

    EXPECT_TRUE(login("TRADER", "PLAIN9", DbMode::Com).loggedIn);
    EXPECT_FALSE(login("TRADER", "Plain9", DbMode::Com).loggedIn);  // typed text compared as it is
    // The mode chosen now decides the columns: in Cap mode the encoded form needs the tables.
    EXPECT_FALSE(login("TRADER", "PLAIN9", DbMode::Cap).loggedIn);
    EXPECT_EQ(ui().messages, std::vector<Shown>{kNoTables});
}

TEST_P(Login, AnEncodedPasswordNeedsTheTablesUntilItsFirstLogin)
{
    para();
    legacyCapUser("ADMIN", "S3CRET", "00");
    const QString encoded = EncodePassword(tables_, "S3CRET");
    s().gUserId = "EARLIER";
    LoginResult r = login("ADMIN", "S3CRET");
    EXPECT_FALSE(r.loggedIn);
    EXPECT_EQ(ui().messages, std::vector<Shown>{kNoTables});
    EXPECT_EQ(s().gUserId, "EARLIER");
    EXPECT_EQ(rightsRows("ADMIN"), 0);

    // A table cut short is named, never shown.
    QStringList tables = test::loginTestTables();
    tables[6] = tables[6].left(67);
    s().settings().setPasswordTables("", tables);
    r = login("ADMIN", "S3CRET");
    EXPECT_FALSE(r.loggedIn);
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, "Password table 7 of this installation is not valid!" + kStillEncoded);
    EXPECT_EQ(ui().messages[0].title, "Validate");
    EXPECT_EQ(db().scalar("SELECT PASSWRD1 FROM SYSADM.USERFILE WHERE USERID = 'ADMIN'").toString(), encoded);

    // The data source's own tables come before the installation's; the first good login
    // turns the encoded form into a hash.
    s().COMDB = "DEMO";
    s().settings().setPasswordTables("DEMO", test::loginTestTables());
    EXPECT_TRUE(login("ADMIN", "S3CRET").loggedIn);
    EXPECT_TRUE(db().first("SELECT PASSWRD1 FROM SYSADM.USERFILE WHERE USERID = 'ADMIN'")->isNull(0));

    // From then on no workstation needs the tables.
    s().settings().setPasswordTables("DEMO", {});
    s().settings().setPasswordTables("", {});
    EXPECT_TRUE(login("ADMIN", "S3CRET").loggedIn) << ui().messageTexts().join(" | ").toStdString();
}

TEST_P(Login, InstallationTypes)
{
    struct Case {
        QVariant softType;
        bool main;
    } cases[] = {{QVariant(), true}, {"MAIN", true}, {"main", false}, {"BRANCH", false}};
    capUser("ADMIN", "S3CRET", "00");
    for (const Case& c : cases) {
        db().exec("DELETE FROM SYSADM.PARA");
        db().exec("DELETE FROM SYSADM.ENHMNUFILE");
        para(c.softType);
        const LoginResult r = login("ADMIN", "S3CRET");
        const std::string label = c.softType.toString().toStdString();
        ASSERT_TRUE(r.loggedIn) << label;
        EXPECT_EQ(r.mainInstallation, c.main) << label;
        EXPECT_EQ(r.userPanel, "User ID : ADMIN") << label;
        if (c.main) {
            EXPECT_FALSE(r.finYearPanel.isEmpty()) << label;
            EXPECT_EQ(rightsRows("ADMIN"), 131) << label;
            continue;
        }
        EXPECT_EQ(r.finYearPanel, "") << label;
        EXPECT_EQ(rightsRows("ADMIN"), 0) << label;
        QStringList expected = namesUnder("pmla_rep") + namesUnder("zrv") + namesUnder("ilv");
        QStringList got = r.menuEnabled.keys();
        got.sort();
        expected.sort();
        EXPECT_EQ(got, expected) << label;
        for (const QString& k : expected) EXPECT_TRUE(r.menuEnabled.value(k)) << k.toStdString();
        EXPECT_TRUE(s().mayAdd("dtmmaster"));
    }
}

// ---- the main window ----

using tamvex::test::control;

class LoginWindow : public LoginDbTest {
protected:
    void SetUp() override
    {
        LoginDbTest::SetUp();
        para();
        capUser("ADMIN", "S3CRET", "00");
        capUser("CLERK", "CLERK1", "01");
        registerCoreScreens(registry_);
        registry_.add("prm", [this](Session&, QWidget* parent) -> QWidget* {
            ++built_;
            auto* w = new QWidget(parent);
            w->setObjectName("Parar_Supervision");
            return w;
        });
        // A screen whose load step fails: it tells the user, as the screens' load steps do.
        registry_.add("st_rep", [](Session& session, QWidget* parent) -> QWidget* {
            auto* w = new QWidget(parent);
            w->setObjectName("FailedLoad");
            ShowErrorMessage(session, DbError("relation \"para\" does not exist"));
            return w;
        });
        registry_.add("dtmmaster", [](Session&, QWidget* parent) -> QWidget* {
            auto* w = new QWidget(parent);
            w->setObjectName("dEAL");
            return w;
        });
        window_ = std::make_unique<Main>(s(), registry_);
        window_->show();
        QApplication::setActiveWindow(window_.get());
        control<QGroupBox>(w(), "Frame3")->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        window_.reset();
        LoginDbTest::TearDown();
    }
    Main& w() { return *window_; }
    void loginAs(const QString& user, const QString& password)
    {
        control<QLineEdit>(w(), "Text4")->setText(user);
        control<QLineEdit>(w(), "Text5")->setText(password);
        ui().clearShown();
        control<QPushButton>(w(), "Command3")->click();
        QApplication::processEvents();
    }
    QString panel(const char* name) { return control<QLabel>(w(), name)->text(); }
    bool enabled(const char* name) { return w().menuControl(name)->isEnabled(); }
    QList<QWidget*> windowsNamed(const char* name)
    {
        QList<QWidget*> out;
        for (QWidget* tl : QApplication::topLevelWidgets())
            if (tl->objectName() == QLatin1String(name) && tl->isVisible()) out << tl;
        return out;
    }

    MenuRegistry registry_;
    int built_ = 0;
    std::unique_ptr<Main> window_;
};

TEST_P(LoginWindow, TheWholeMenuTreeAndItsStartState)
{
    const QList<QAction*> controls = w().menuControls();
    ASSERT_EQ(controls.size(), 132);
    const auto tree = mainMenuTree();
    for (int i = 0; i < controls.size(); ++i) {
        EXPECT_EQ(controls[i]->objectName(), tree[size_t(i)].key());
        EXPECT_EQ(controls[i]->text(), tree[size_t(i)].shownText());
        EXPECT_EQ(controls[i]->isEnabled(), tree[size_t(i)].isExit()) << tree[size_t(i)].name;
    }
    EXPECT_EQ(w().menuControl("ached")->statusTip(), "Not available in this version");
    EXPECT_EQ(w().menuControl("prm")->statusTip(), "");
    EXPECT_EQ(w().menuControl("master")->statusTip(), "");
    EXPECT_EQ(w().menuControl("gstup")->statusTip(), "Not available in this version");
}

// Each top menu is shown with an access key of its own, its caption otherwise as stored (the
// rights keep the stored caption); after a login the menu bar, not the data source box, takes
// the keys.
TEST_P(LoginWindow, EveryTopMenuHasAnAccessKeyAndTheMenuBarTakesTheKeysAfterALogin)
{
    QSet<QString> keys;
    for (QAction* top : w().menuBar()->actions()) {
        const MenuEntry* entry = findMenuEntry(top->objectName());
        ASSERT_TRUE(entry);
        const QKeySequence key = QKeySequence::mnemonic(top->text());
        EXPECT_FALSE(key.isEmpty()) << entry->name;
        EXPECT_FALSE(keys.contains(key.toString())) << entry->name << " shares " << key.toString().toStdString();
        keys.insert(key.toString());
        EXPECT_EQ(QString(top->text()).remove('&'), entry->text().remove('&')) << entry->name;
    }
    EXPECT_EQ(keys.size(), 14);

    auto* dataSource = control<QLineEdit>(w(), "Text1");
    dataSource->setFocus();
    loginAs("ADMIN", "S3CRET");
    ASSERT_EQ(panel("Panel3"), "User ID : ADMIN");
    EXPECT_EQ(QApplication::focusWidget(), w().menuBar());
    EXPECT_EQ(w().menuBar()->activeAction(), w().menuControl("master"));
    // A letter goes to the bar: "i" opens "Import Process", the data source keeps its text.
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_I, Qt::NoModifier, QStringLiteral("i"));
    QApplication::sendEvent(w().menuBar(), &letter);
    QApplication::processEvents();
    auto* import = w().findChild<QMenu*>("im");
    ASSERT_TRUE(import);
    EXPECT_TRUE(import->isVisible());
    import->hide();
    EXPECT_EQ(dataSource->text(), "NSEDATA");
    EXPECT_EQ(sectype("ADMIN", "Import Process"), "01111");
}

TEST_P(LoginWindow, AdministratorSeesTheEntriesThatHaveScreens)
{
    loginAs("ADMIN", "S3CRET");
    EXPECT_TRUE(ui().messages.empty()) << ui().messageTexts().join(" | ").toStdString();
    EXPECT_TRUE(control<QGroupBox>(w(), "Frame3")->isHidden());
    EXPECT_EQ(panel("Panel1"), "F Year : 01-04-2024 To 31-03-2025");
    EXPECT_EQ(panel("Panel2"), "");
    EXPECT_EQ(panel("Panel3"), "User ID : ADMIN");
    for (const char* on : {"master", "prm", "menu_util", "MnuSecuriy", "zrv", "dtmmaster", "Exit"}) EXPECT_TRUE(enabled(on)) << on;
    for (const char* off : {"ached", "coldet", "gstup", "mtfrpt", "NRIcl", "GSTREPORT", "st_st"}) EXPECT_FALSE(enabled(off)) << off;
    EXPECT_EQ(w().menuControl("ached")->statusTip(), "Not available in this version");
}

TEST_P(LoginWindow, EnterInThePasswordBoxLogsIn)
{
    auto* user = control<QLineEdit>(w(), "Text4");
    auto* password = control<QLineEdit>(w(), "Text5");
    const auto enter = [](QWidget* box) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(box, &press);
        QApplication::processEvents();
    };
    user->setFocus();
    user->setText("ADMIN");
    enter(user);
    EXPECT_TRUE(password->hasFocus());
    password->setText("S3CRET");
    enter(password);
    EXPECT_EQ(panel("Panel3"), "User ID : ADMIN") << ui().messageTexts().join(" | ").toStdString();
    EXPECT_TRUE(control<QGroupBox>(w(), "Frame3")->isHidden());
}

TEST_P(LoginWindow, LoginClearsTheBoxesAndAReconnectLogsOut)
{
    loginAs("ADMIN", "S3CRET");
    ASSERT_EQ(s().gUserId, "ADMIN");
    EXPECT_EQ(control<QLineEdit>(w(), "Text4")->text(), "");
    EXPECT_EQ(control<QLineEdit>(w(), "Text5")->text(), "");

    // LOGIN again without typing logs nobody in.
    control<QGroupBox>(w(), "Frame3")->show();
    ui().clearShown();
    control<QPushButton>(w(), "Command3")->click();
    EXPECT_EQ(ui().messages, std::vector<Shown>{kInvalid});

    // A new connect ends the login: no user in the status bar or the session.
    ASSERT_EQ(panel("Panel3"), "User ID : ADMIN");
    s().settings().enterDataSource("TESTDS", source().info(), 2);
    control<QLineEdit>(w(), "Text1")->setText("TESTDS");
    ui().clearShown();
    control<QPushButton>(w(), "Command1")->click();
    EXPECT_EQ(ui().messageTexts(), QStringList{"Successfully Connected"});
    EXPECT_EQ(panel("Panel3"), "");
    EXPECT_EQ(s().gUserId, "");
    EXPECT_FALSE(s().gIsAdmin);
    EXPECT_FALSE(s().mayView("prm"));
    EXPECT_TRUE(control<QLineEdit>(w(), "Text4")->hasFocus());
}

TEST_P(LoginWindow, WrongPasswordKeepsTheLoginFrame)
{
    control<QLineEdit>(w(), "Text5")->setFocus();
    loginAs("ADMIN", "WRONG");
    EXPECT_EQ(ui().messages, std::vector<Shown>{kInvalid});
    EXPECT_FALSE(control<QGroupBox>(w(), "Frame3")->isHidden());
    EXPECT_TRUE(control<QLineEdit>(w(), "Text4")->hasFocus());
    EXPECT_EQ(panel("Panel3"), "");
    EXPECT_FALSE(enabled("master"));
}

TEST_P(LoginWindow, OrdinaryUserAndOtherInstallation)
{
    loginAs("CLERK", "CLERK1");
    for (const MenuEntry& e : mainMenuTree()) EXPECT_EQ(w().menuControl(e.key())->isEnabled(), e.isExit()) << e.name;
    EXPECT_EQ(panel("Panel3"), "User ID : CLERK");

    db().exec("UPDATE SYSADM.PARA SET SOFT_TYPE = 'BRANCH'");
    control<QGroupBox>(w(), "Frame3")->show();
    w().disableWorkingMenus();
    control<QLabel>(w(), "Panel1")->clear();
    loginAs("CLERK", "CLERK1");
    for (const char* on : {"pmla_rep", "zrv", "ilv", "dtmmaster", "Exit"}) EXPECT_TRUE(enabled(on)) << on;
    for (const char* off : {"master", "prm", "menu_util", "MnuSecuriy", "pmla_report", "navexport", "cl_curr"})
        EXPECT_FALSE(enabled(off)) << off;
    EXPECT_EQ(panel("Panel1"), "");
}

TEST_P(LoginWindow, OneInstancePerScreen)
{
    loginAs("ADMIN", "S3CRET");
    w().menuControl("prm")->trigger();
    QApplication::processEvents();
    w().menuControl("prm")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(built_, 1);
    ASSERT_EQ(windowsNamed("Parar_Supervision").size(), 1);
    QWidget* screen = windowsNamed("Parar_Supervision").front();
    EXPECT_TRUE(screen->isWindow());
    EXPECT_EQ(screen->windowModality(), Qt::NonModal);
    // It stays above the main window (a dialog-type window owned by it), with the buttons of a window.
    EXPECT_EQ(screen->windowType(), Qt::Dialog);
    ASSERT_TRUE(screen->windowHandle());
    EXPECT_EQ(screen->windowHandle()->transientParent(), w().windowHandle());
    EXPECT_TRUE(screen->windowFlags().testFlags(Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint));

    screen->close();
    QApplication::processEvents();
    EXPECT_TRUE(windowsNamed("Parar_Supervision").isEmpty());
    w().menuControl("prm")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(built_, 2);
    EXPECT_EQ(windowsNamed("Parar_Supervision").size(), 1);

    // An entry without a screen opens nothing, even when asked directly.
    const int before = QApplication::topLevelWidgets().size();
    w().openScreen("st_rep");
    QApplication::processEvents();
    EXPECT_EQ(QApplication::topLevelWidgets().size(), before);
}

TEST_P(LoginWindow, AScreenWhoseLoadFailsStaysShutAndAReconnectClosesTheOpenScreens)
{
    loginAs("ADMIN", "S3CRET");
    ui().clearShown();
    QPointer<QWidget> failed;
    w().openScreen("st_rep");
    for (QWidget* child : w().findChildren<QWidget*>("FailedLoad")) failed = child;
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ui().messageTexts(), QStringList{"relation \"para\" does not exist"});
    EXPECT_TRUE(windowsNamed("FailedLoad").isEmpty());
    EXPECT_TRUE(failed.isNull());
    // A second try builds it again (nothing half-made is kept as the open instance).
    w().openScreen("ached");
    EXPECT_TRUE(windowsNamed("FailedLoad").isEmpty());

    w().menuControl("prm")->trigger();
    QApplication::processEvents();
    ASSERT_EQ(windowsNamed("Parar_Supervision").size(), 1);
    s().settings().enterDataSource("TESTDS", source().info(), 2);
    control<QLineEdit>(w(), "Text1")->setText("TESTDS");
    control<QPushButton>(w(), "Command1")->click();
    QApplication::processEvents();
    EXPECT_TRUE(windowsNamed("Parar_Supervision").isEmpty());
}

TEST_P(LoginWindow, SecurityOpensModallyForAnAdministratorOnly)
{
    loginAs("ADMIN", "S3CRET");
    w().menuControl("MnuSecuriy")->trigger();
    QApplication::processEvents();
    const QList<QWidget*> open = windowsNamed("FrmSecurityNew");
    ASSERT_EQ(open.size(), 1);
    EXPECT_EQ(open.front()->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(QApplication::activeModalWidget(), open.front());
    open.front()->close();
    QApplication::processEvents();
    EXPECT_TRUE(windowsNamed("FrmSecurityNew").isEmpty());

    // An ordinary user whose rights open the entry still cannot use the screen.
    db().exec("UPDATE SYSADM.ENHMNUFILE SET SECTYPE = '01111' WHERE USERID = 'CLERK'");
    control<QGroupBox>(w(), "Frame3")->show();
    loginAs("CLERK", "CLERK1");  // seeds CLERK's rows
    db().exec("UPDATE SYSADM.ENHMNUFILE SET SECTYPE = '01111' WHERE USERID = 'CLERK'");
    control<QGroupBox>(w(), "Frame3")->show();
    loginAs("CLERK", "CLERK1");
    ASSERT_TRUE(enabled("MnuSecuriy"));
    w().menuControl("MnuSecuriy")->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(windowsNamed("FrmSecurityNew").isEmpty());
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, "Only an administrator may change the security settings!");
}

TAMVEX_ON_ENGINES(Login);
TAMVEX_ON_ENGINES(LoginWindow);

