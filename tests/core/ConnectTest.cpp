// The main window and its connect step, offscreen, with the scripted Ui.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenuBar>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolButton>
#include <QToolTip>
#include <QHelpEvent>

#include "LookupTestHelpers.h"
#include "core/SessionFixture.h"
#include "core/schema/BackOfficeSchema.h"
#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "core/shell/Connect.h"
#include "core/shell/MainWindow.h"
#include "core/shell/login/PasswordEncoding.h"
#include "platform/db/Catalog.h"
#include "platform/db/Ddl.h"
#include "platform/ui/ScriptedUi.h"
#include "support/Engines.h"
#include "support/Printers.h"

using namespace tamvex;
using tamvex::test::DbTest;
using tamvex::test::pressEnter;
using tamvex::test::typeText;

namespace {

const Shown kConnected{"Successfully Connected", "Tamvex", Icon::Information};
const Shown kNotConnected{"Database not connected Successfully", "Vaildate", Icon::Information};

const QStringList kTopNames = {"master", "im",     "rep", "gstup", "insp",      "payinholdexp", "qzeExp",
                               "mtfrpt", "mnpayineditexp", "pmla_rep", "zrv", "ilv", "menu_util", "Exit"};
const QStringList kTopCaptions = {"&Master",     "&Import Process",    "&Report",        "&Gst Update",
                                  "Inspection/&Compliance", "&PayIn PayOut/Holding Export", "&QZE", "M&TFReport",
                                  "Payin &Edit/Export", "PM&LA Reports", "&Zarvo", "Il&var", "&Utilities", "E&xit"};

// The data folder and the settings of one test.
class Installation {
public:
    Installation()
        : oldData_(qgetenv("TAMVEX_DATA_DIR")), hadData_(qEnvironmentVariableIsSet("TAMVEX_DATA_DIR"))
    {
        qputenv("TAMVEX_DATA_DIR", dir_.filePath("data").toLocal8Bit());
        start();
    }
    // The program started again on the same settings file, its window not yet open.
    void restart()
    {
        window.reset();
        session.reset();
        start();
    }
    ~Installation()
    {
        window.reset();
        session.reset();
        if (hadData_) qputenv("TAMVEX_DATA_DIR", oldData_);
        else qunsetenv("TAMVEX_DATA_DIR");
    }
    Main& openWindow()
    {
        window = std::make_unique<Main>(*session);
        window->show();
        QApplication::setActiveWindow(window.get());
        QApplication::processEvents();
        return *window;
    }

    void start()
    {
        settings = std::make_unique<Settings>(dir_.filePath("config/tamvex.ini"));
        session = std::make_unique<Session>(ui, *settings);
        session->setToday(QDate(2024, 6, 15));
        session->endProgram = [this] { ++programEnded; };
    }

    QTemporaryDir dir_;
    ScriptedUi ui;
    std::unique_ptr<Settings> settings;
    std::unique_ptr<Session> session;
    std::unique_ptr<Main> window;
    int programEnded = 0;

private:
    QByteArray oldData_;
    bool hadData_;
};

template <class W>
W* control(Main& w, const char* name)
{
    W* c = w.findChild<W*>(QString::fromLatin1(name));
    if (!c) throw std::logic_error(std::string("no control ") + name);
    return c;
}

QStringList enabledMenus(Main& w)
{
    QStringList out;
    for (QAction* a : w.menuControls())
        if (a->isEnabled()) out << a->objectName();
    return out;
}

}  // namespace

// ---- the window before any connect ----

TEST(MainWindow, StartValuesCaptionAndMenus)
{
    Installation inst;
    Main& w = inst.openWindow();
    EXPECT_EQ(w.windowTitle(), " Tamvex 1.1.1996");
    EXPECT_EQ(inst.session->USER, "SYSADM");
    EXPECT_EQ(control<QLineEdit>(w, "Text1")->text(), "NSEDATA");
    EXPECT_EQ(control<QLineEdit>(w, "Text2")->text(), "SYSADM");
    EXPECT_EQ(control<QGroupBox>(w, "Frame1")->title(), "Exch");
    EXPECT_TRUE(control<QRadioButton>(w, "Option1")->isChecked());
    EXPECT_EQ(control<QRadioButton>(w, "Option2")->text(), "Com");
    EXPECT_EQ(control<QGroupBox>(w, "Frame2")->title(), "Select");
    EXPECT_TRUE(control<QRadioButton>(w, "Option4")->isChecked());
    EXPECT_EQ(control<QPushButton>(w, "Command1")->text(), "CONNECT");
    EXPECT_EQ(control<QPushButton>(w, "Command2")->text(), "Exit");
    EXPECT_EQ(control<QPushButton>(w, "Command3")->text(), "LOGIN");
    EXPECT_EQ(control<QLabel>(w, "Label1")->text(), "Vevevedd Supervision Report");
    EXPECT_EQ(control<QLabel>(w, "Label2")->text(), "");
    EXPECT_EQ(control<QGroupBox>(w, "Frame3")->title(), "BackOffice User Login");
    EXPECT_TRUE(control<QGroupBox>(w, "Frame3")->isHidden());
    EXPECT_TRUE(control<QPushButton>(w, "Command1")->hasFocus());
    for (const char* p : {"Panel1", "Panel2", "Panel3"}) EXPECT_EQ(control<QLabel>(w, p)->text(), "") << p;
    EXPECT_TRUE(w.findChild<QWidget*>("StatusBar1"));

    QStringList names, captions;
    for (QAction* a : w.menuBar()->actions()) {  // the top menus
        names << a->objectName();
        captions << a->text();
    }
    EXPECT_EQ(names, kTopNames);
    EXPECT_EQ(captions, kTopCaptions);
    EXPECT_EQ(enabledMenus(w), QStringList{"Exit"});
    EXPECT_TRUE(inst.ui.messages.empty());
}

TEST(MainWindow, OpensWideEnoughForEveryTopMenu)
{
    Installation inst;
    Main& w = inst.openWindow();
    const int needed = w.menuBar()->sizeHint().width();
    const int screen = w.screen()->availableGeometry().width();
    EXPECT_GE(w.width(), std::min(needed, screen));
    EXPECT_LE(w.width(), std::max(screen, w.minimumSizeHint().width()));
    if (needed <= screen) {
        // Nothing folds into the bar's extension button.
        auto* more = w.menuBar()->findChild<QToolButton*>("qt_menubar_ext_button");
        EXPECT_TRUE(!more || !more->isVisible());
    }
    EXPECT_LE(w.height(), w.screen()->availableGeometry().height());
}

// Hovers over an action of a menu or of the bar and returns the tooltip shown ("" for none).
QString tooltipOver(QWidget* owner, const QRect& where)
{
    // A tip being hidden stays visible a moment: start from a known one.
    const QString before = QStringLiteral("(before)");
    QToolTip::showText(owner->mapToGlobal(where.center()), before, owner);
    QHelpEvent help(QEvent::ToolTip, where.center(), owner->mapToGlobal(where.center()));
    QApplication::sendEvent(owner, &help);
    return QToolTip::isVisible() && QToolTip::text() != before ? QToolTip::text() : QString();
}

TEST(MainWindow, EntriesWithoutAScreenSayWhyOnHover)
{
    Installation inst;
    Main& w = inst.openWindow();
    auto* utilities = w.findChild<QMenu*>("menu_util");
    ASSERT_TRUE(utilities);
    utilities->popup(w.mapToGlobal(QPoint(0, 0)));
    QApplication::processEvents();
    EXPECT_EQ(tooltipOver(utilities, utilities->actionGeometry(w.menuControl("GSTREPORT"))), "Not available in this version");
    // One whose screen this build has: no tip (it is only disabled until a login).
    EXPECT_EQ(tooltipOver(utilities, utilities->actionGeometry(w.menuControl("MnuSecuriy"))), "");
    utilities->hide();

    // An entry of the bar itself, disabled as it is.
    QAction* gst = w.menuControl("gstup");
    ASSERT_FALSE(gst->isEnabled());
    EXPECT_EQ(tooltipOver(w.menuBar(), w.menuBar()->actionGeometry(gst)), "Not available in this version");
    EXPECT_EQ(tooltipOver(w.menuBar(), w.menuBar()->actionGeometry(w.menuControl("master"))), "");
    QToolTip::hideText();
}

TEST(MainWindow, KeyboardHabits)
{
    Installation inst;
    Main& w = inst.openWindow();
    auto* text1 = control<QLineEdit>(w, "Text1");
    auto* text2 = control<QLineEdit>(w, "Text2");
    auto* text4 = control<QLineEdit>(w, "Text4");
    auto* text5 = control<QLineEdit>(w, "Text5");
    control<QGroupBox>(w, "Frame3")->show();

    for (QLineEdit* e : {text1, text2, text4, text5}) {
        e->clear();
        typeText(e, "ab1c");
        EXPECT_EQ(e->text(), "AB1C") << e->objectName().toStdString();
    }
    EXPECT_EQ(text4->displayText(), "****");
    EXPECT_EQ(text5->displayText(), "****");

    text1->setFocus();
    QApplication::processEvents();
    pressEnter(text1);
    EXPECT_TRUE(text2->hasFocus());
    pressEnter(text2);
    EXPECT_FALSE(text2->hasFocus());

    // Enter in the user box moves to the password (Enter there logs in: LoginWindow tests).
    text4->setFocus();
    QApplication::processEvents();
    pressEnter(text4);
    EXPECT_TRUE(text5->hasFocus());
    EXPECT_TRUE(inst.ui.messages.empty());
}

TEST(MainWindow, ExitBeforeConnectClosesQuietlyAndLoginLogsNobodyIn)
{
    Installation inst;
    Main& w = inst.openWindow();
    control<QPushButton>(w, "Command3")->click();
    EXPECT_TRUE(inst.session->gUserId.isEmpty());
    EXPECT_EQ(enabledMenus(w), QStringList{"Exit"});

    control<QPushButton>(w, "Command2")->click();
    EXPECT_EQ(inst.programEnded, 1);

    w.menuControl("Exit")->trigger();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(inst.ui.messages.empty());
}

// ---- the connect step on both engines ----

class ConnectStep : public tamvex::test::BackOfficeDbTest {
protected:
    void SetUp() override
    {
        BackOfficeDbTest::SetUp();
        inst_ = std::make_unique<Installation>();
        // The test's data source under every credential.
        for (int n = 1; n <= 3; ++n) settings().enterDataSource("TESTDS", source().info(), n);
        w_ = &inst_->openWindow();
        edit("Text1")->setText("TESTDS");
    }
    void TearDown() override
    {
        inst_.reset();
        DbTest::TearDown();
    }

    Settings& settings() { return *inst_->settings; }
    Session& s() { return *inst_->session; }
    ScriptedUi& ui() { return inst_->ui; }
    Main& w() { return *w_; }
    QLineEdit* edit(const char* name) { return control<QLineEdit>(w(), name); }
    bool loginFrameShown() { return !control<QGroupBox>(w(), "Frame3")->isHidden(); }
    QString company() { return control<QLabel>(w(), "Label2")->text(); }

    void connectNow()
    {
        ui().clearShown();
        control<QPushButton>(w(), "Command1")->click();
    }

    // The firm's parameter rows.
    void para(const QVariant& companyName = "NAVKAR SHARES LTD", const QVariant& from = QDate(2024, 4, 1),
              const QVariant& to = QDate(2025, 3, 31))
    {
        db().exec("INSERT INTO SYSADM.PARA (COMPANY, ADD1, ADD2, ADD3, ADD4, FINYRFROM, FINYRTO, FOSEBIREGNNO, BFOSEBIREGNO) "
                  "VALUES (:C, :A1, :A2, :A3, :A4, :F, :T, :FO, :BFO)",
                  {{"C", companyName}, {"A1", "12 MARINE DRIVE"}, {"A2", "FORT"}, {"A3", ""}, {"A4", "MUMBAI"},
                   {"F", from}, {"T", to}, {"FO", "INF230001"}, {"BFO", "INF011002"}});
    }
    void registration()
    {
        db().exec("INSERT INTO SYSADM.PARAMETERS (COMP_OFF_NAME, COMP_OFF_CONT_NO, COMP_OFF_EMAIL, GRIV_EMAIL, CIN_NO) "
                  "VALUES ('R SHAH', '022-1234', 'co@navkar.in', 'grievance@navkar.in', 'U67120MH')");
        db().exec("INSERT INTO SYSADM.STNMAST (STN_CODE, SEBINO) VALUES ('N', 'INZ000100')");
        db().exec("INSERT INTO SYSADM.STNMAST (STN_CODE, SEBINO) VALUES ('B', 'INZ000200')");
        db().exec("INSERT INTO SYSADM.PARA_FIXES (EXCHANGE, FOSEBIREGNNO) VALUES ('MFO', 'INZ000300')");
    }
    void dbmast(const QString& exchange, const QString& link, const QString& owner = "SYSADM")
    {
        db().exec("INSERT INTO SYSTEM.DBMAST (EXCHANGE, SEP_DB, LINKNAME, DBUSER) VALUES (:E, 'Y', :L, :U)",
                  {{"E", exchange}, {"L", link}, {"U", owner}});
    }
    // Another data source that cannot be reached: a missing folder, or a missing database.
    void unreachableSource(const QString& name)
    {
        DataSource ds;
        ds.engine = engine();
        if (engine() == Engine::Sqlite) {
            ds.folder = inst_->dir_.filePath("nowhere");
        } else {
            ds.host = source().info().host;
            ds.port = source().info().port;
            ds.database = "tamvex_no_such_database";
        }
        settings().setDataSource(name, ds);
    }
    bool connected() { return s().con1 && s().con1->isOpen(); }

    std::unique_ptr<Installation> inst_;
    Main* w_ = nullptr;
};

TEST_P(ConnectStep, ConnectsAndReadsTheCompany)
{
    para();
    registration();
    connectNow();
    ASSERT_EQ(ui().messages, std::vector<Shown>{kConnected}) << ui().messageTexts().join(" | ").toStdString();
    EXPECT_TRUE(connected());
    EXPECT_FALSE(s().con3);
    EXPECT_TRUE(loginFrameShown());
    EXPECT_EQ(company(), "NAVKAR SHARES LTD");
    EXPECT_EQ(enabledMenus(w()), QStringList{"Exit"});

    EXPECT_EQ(s().USER, "SYSADM");
    EXPECT_EQ(s().COMDB, "TESTDS");
    EXPECT_EQ(s().DBNAME, "TESTDS");
    EXPECT_EQ(s().DBUSER, settings().credential(2).account);
    EXPECT_EQ(s().gDbMode, "CAP");
    EXPECT_EQ(s().gCompanyName, "NAVKAR SHARES LTD");
    EXPECT_EQ(s().gCompanyAdd1, "12 MARINE DRIVE");
    EXPECT_EQ(s().gCompanyAdd3, "");
    EXPECT_EQ(s().gCompanyAdd4, "MUMBAI");
    EXPECT_EQ(s().gComplianceLogFile, "N");
    EXPECT_EQ(s().gFinYearFrom, "01-04-2024");
    EXPECT_EQ(s().gFinYearTo, "31-03-2025");
    EXPECT_EQ(s().gFinYearFromDate, QDate(2024, 4, 1));
    EXPECT_EQ(s().gFinYearToDate, QDate(2025, 3, 31));
    EXPECT_EQ(s().gInclClosed, "N");

    EXPECT_EQ(s().gSebiRegNse, "INZ000100");
    EXPECT_EQ(s().gSebiRegBse, "INZ000200");
    EXPECT_EQ(s().gSebiRegMcx, "");  // no station "M"
    EXPECT_EQ(s().gSebiRegMcxFo, "INZ000300");
    EXPECT_EQ(s().gSebiRegFo, "INF230001");
    EXPECT_EQ(s().gSebiRegBseFo, "INF011002");
    EXPECT_EQ(s().gComplianceOfficerName, "R SHAH");
    EXPECT_EQ(s().gComplianceOfficerPhone, "022-1234");
    EXPECT_EQ(s().gComplianceOfficerEmail, "co@navkar.in");
    EXPECT_EQ(s().gGrievanceEmail, "grievance@navkar.in");
    EXPECT_EQ(s().gCinNo, "U67120MH");
    EXPECT_EQ(s().gCurrLink, "");
    EXPECT_EQ(s().gCurrDbUser, "SYSADM");
}

TEST_P(ConnectStep, ConnectLeavesTheFocusInUserId)
{
    para();
    connectNow();
    ASSERT_TRUE(loginFrameShown());
    EXPECT_TRUE(edit("Text4")->hasFocus());
}

TEST_P(ConnectStep, AnEnteredDataSourceConnectsWithoutHandTypedSettings)
{
    para();
    // As the demo tool enters it: the data source and, for a server, its account.
    Settings fresh(inst_->dir_.filePath("entered.ini"));
    fresh.enterDataSource("ENTERED", source().info(), 2);
    Session session(ui(), fresh);
    ConnectOptions options;
    options.dataSource = "ENTERED";
    ui().clearShown();
    EXPECT_TRUE(connectStep(session, options));
    EXPECT_EQ(ui().messages, std::vector<Shown>{kConnected});
}

TEST_P(ConnectStep, AServerEntryNamingALibpqServiceConnectsWithNoPasswordInTheSettings)
{
    if (engine() != Engine::Postgres) GTEST_SKIP() << "a server entry";
    para();
    // The administrator's service file names the server; the workstation's settings only the service.
    const ConnectInfo server = source().info();
    const QString serviceFile = inst_->dir_.filePath("pg_service.conf");
    QFile f(serviceFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("[firm]\nhost=%1\nport=%2\ndbname=%3\nuser=%4\n%5")
                .arg(server.host).arg(server.port).arg(server.database, server.user,
                                                        server.password.isEmpty() ? QString() : "password=" + server.password + "\n")
                .toUtf8());
    f.close();
    const QByteArray before = qgetenv("PGSERVICEFILE");
    qputenv("PGSERVICEFILE", QFile::encodeName(serviceFile));

    const QString file = inst_->dir_.filePath("service.ini");
    {
        QFile ini(file);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[DataSource_FIRM]\nengine=postgres\nservice=firm\n");
    }
    Settings workstation(file);
    const auto info = workstation.connectInfo("FIRM", 2);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->service, "firm");
    EXPECT_TRUE(info->host.isEmpty() && info->user.isEmpty() && info->password.isEmpty() && info->database.isEmpty());
    EXPECT_EQ(info->port, 0);
    Session session(ui(), workstation);
    ConnectOptions options;
    options.dataSource = "FIRM";
    ui().clearShown();
    EXPECT_TRUE(connectStep(session, options)) << ui().messageTexts().join(" | ").toStdString();
    EXPECT_EQ(ui().messages, std::vector<Shown>{kConnected});
    if (before.isNull()) qunsetenv("PGSERVICEFILE");
    else qputenv("PGSERVICEFILE", before);
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_FALSE(written.readAll().contains("password"));
}

TEST_P(ConnectStep, ADatabaseWithoutOrafceTellsWhatTheAdministratorMustRun)
{
    if (engine() != Engine::Postgres) GTEST_SKIP() << "a server database";
    // A firm's own database and role, neither of which may create the extension.
    const QString name = QStringLiteral("tamvex_plain_%1").arg(QCoreApplication::applicationPid());
    db().exec(QStringLiteral("CREATE ROLE %1 LOGIN").arg(name));
    db().exec(QStringLiteral("CREATE DATABASE %1 OWNER %1").arg(name));
    DataSource ds;
    ds.engine = Engine::Postgres;
    ds.host = source().info().host;
    ds.port = source().info().port;
    ds.database = name;
    settings().setDataSource("FIRM", ds);
    settings().setCredential(2, {name, ""});
    edit("Text1")->setText("FIRM");
    connectNow();
    EXPECT_FALSE(connected());
    ASSERT_EQ(ui().messages.size(), 2u) << ui().messageTexts().join(" | ").toStdString();
    EXPECT_TRUE(ui().messages[0].text.contains("CREATE EXTENSION orafce")) << ui().messages[0].text.toStdString();
    EXPECT_EQ(ui().messages[1].text, "Database not connected Successfully");
    db().exec(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(name));
    db().exec(QStringLiteral("DROP ROLE %1").arg(name));
}

TEST_P(ConnectStep, EnterOnTheFocusedConnectButtonConnects)
{
    para();
    auto* button = control<QPushButton>(w(), "Command1");
    button->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(button->hasFocus());
    pressEnter(button);
    EXPECT_EQ(ui().messages, std::vector<Shown>{kConnected});
    EXPECT_TRUE(connected());
}

TEST_P(ConnectStep, SchemaAdditionsHappenOnce)
{
    para();
    Catalog catalog(db());
    ASSERT_FALSE(catalog.columnExists("SYSADM", "PARA", "INCL_CLOSED"));
    ASSERT_FALSE(catalog.columnExists("SYSADM", "PARA", "EN_COMPLG_FILE"));
    ASSERT_FALSE(catalog.tableExists("SYSADM", "ENHMNUFILE"));
    connectNow();
    EXPECT_EQ(ui().messages, std::vector<Shown>{kConnected});
    EXPECT_TRUE(catalog.columnExists("SYSADM", "PARA", "INCL_CLOSED"));
    EXPECT_TRUE(catalog.columnExists("SYSADM", "PARA", "EN_COMPLG_FILE"));
    for (const char* c : {"MNUID", "MNUNAME", "USERID", "SECTYPE", "MNUTYPE"})
        EXPECT_TRUE(catalog.columnExists("SYSADM", "ENHMNUFILE", c)) << c;
    EXPECT_EQ(db().scalar("SELECT INCL_CLOSED FROM SYSADM.PARA").toString(), "N");

    // The second connect finds them and adds nothing (a second ALTER would fail).
    db().exec("UPDATE SYSADM.PARA SET EN_COMPLG_FILE = 'Y', INCL_CLOSED = 'Y'");
    connectNow();
    EXPECT_EQ(ui().messages, std::vector<Shown>{kConnected});
    EXPECT_EQ(s().gComplianceLogFile, "Y");
    EXPECT_EQ(s().gInclClosed, "Y");
}

TEST_P(ConnectStep, ChosenCredentialIsUsed)
{
    para();
    settings().setCredential(3, {settings().credential(2).account, "third-password"});
    control<QRadioButton>(w(), "Option5")->setChecked(true);
    connectNow();
    EXPECT_TRUE(connected());
    EXPECT_EQ(s().DBPWD, "third-password");
    for (const Shown& m : ui().messages) EXPECT_FALSE(m.text.contains("third-password"));
}

TEST_P(ConnectStep, UnreachableDataSourceConnectsNothing)
{
    para();
    unreachableSource("GONE");
    s().USER = "PREV";
    s().COMDB = "PREVDS";
    s().DBNAME = "PREVDS";
    s().gDbMode = "COM";
    edit("Text1")->setText("GONE");
    connectNow();
    EXPECT_EQ(ui().messages, std::vector<Shown>{kNotConnected});
    EXPECT_FALSE(s().con1);
    EXPECT_FALSE(loginFrameShown());
    EXPECT_EQ(s().USER, "PREV");
    EXPECT_EQ(s().COMDB, "PREVDS");
    EXPECT_EQ(s().DBNAME, "PREVDS");
    EXPECT_EQ(s().gDbMode, "COM");

    // A name that is in no setting and has no folder under the data folder.
    edit("Text1")->setText("NOSUCHDS");
    connectNow();
    EXPECT_EQ(ui().messages, std::vector<Shown>{kNotConnected});
    EXPECT_FALSE(s().con1);
}

TEST_P(ConnectStep, WrongAccountConnectsNothing)
{
    if (engine() == Engine::Sqlite) GTEST_SKIP() << "an embedded data source has no accounts";
    para();
    settings().setCredential(1, {"tamvex_no_such_role", "whatever"});
    control<QRadioButton>(w(), "Option3")->setChecked(true);
    connectNow();
    EXPECT_EQ(ui().messages, std::vector<Shown>{kNotConnected});
    EXPECT_FALSE(s().con1);
    EXPECT_FALSE(loginFrameShown());
}

// A server's password sealed under a key file that is lost is named with the key file and what
// to do; a folder data source has no password, and its failure says nothing of one.
TEST_P(ConnectStep, APasswordWhoseKeyFileIsLostIsNamed)
{
    para();
    settings().setCredential(1, {"tamvex_no_such_role", "whatever"});
    if (engine() == Engine::Sqlite) {
        unreachableSource("GONE");
        edit("Text1")->setText("GONE");
    }
    // Lost while the program was closed.
    ASSERT_TRUE(QFile::remove(settings().keyFile()));
    inst_->restart();
    w_ = &inst_->openWindow();
    edit("Text1")->setText(engine() == Engine::Sqlite ? "GONE" : "TESTDS");
    control<QRadioButton>(w(), "Option3")->setChecked(true);
    connectNow();
    EXPECT_FALSE(s().con1);
    if (engine() == Engine::Sqlite) {
        EXPECT_EQ(ui().messages, std::vector<Shown>{kNotConnected});
        return;
    }
    ASSERT_EQ(ui().messages.size(), 2u);
    EXPECT_EQ(ui().messages[1], kNotConnected);
    const QString said = ui().messages[0].text;
    EXPECT_TRUE(said.startsWith("The password of credential 1 (account tamvex_no_such_role) is sealed in ")) << said.toStdString();
    EXPECT_TRUE(said.contains(" under the key file " + QDir::toNativeSeparators(settings().keyFile()) + ", which is missing"))
        << said.toStdString();
    EXPECT_TRUE(said.contains("password=... under [Credential1]")) << said.toStdString();
}

TEST_P(ConnectStep, FailedReconnectLeavesNothingOpenOrEnabled)
{
    para();
    db().ensureOwner("CURR");
    dbmast("NCUR", "CURR");
    connectNow();
    ASSERT_TRUE(connected());
    ASSERT_TRUE(s().con3);
    w().menuControl("master")->setEnabled(true);  // as a login would

    unreachableSource("GONE");
    edit("Text1")->setText("GONE");
    connectNow();
    EXPECT_EQ(ui().messages, std::vector<Shown>{kNotConnected});
    EXPECT_FALSE(s().con1);
    EXPECT_FALSE(s().con3);
    EXPECT_FALSE(loginFrameShown());
    EXPECT_EQ(enabledMenus(w()), QStringList{"Exit"});
}

TEST_P(ConnectStep, LaterFailureKeepsTheConnectionAndShowsTheError)
{
    para();
    edit("Text2")->setText("NOOWNER");  // a valid name that the data source does not hold
    connectNow();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].title, "Error");
    EXPECT_EQ(ui().messages[0].icon, Icon::Warning);
    EXPECT_TRUE(connected());
    EXPECT_FALSE(loginFrameShown());
    EXPECT_EQ(s().USER, "NOOWNER");
}

TEST_P(ConnectStep, EmptyCompanyOrYearStopsWithAnError)
{
    struct Case {
        QVariant companyName, from, to;
        const char* expectCompany;  // gCompanyName afterwards
        const char* expectYearFrom;
    };
    const Case cases[] = {
        {QVariant(), QDate(2024, 4, 1), QDate(2025, 3, 31), "BEFORE", "BEFORE"},
        {"NAVKAR SHARES LTD", QVariant(), QDate(2025, 3, 31), "NAVKAR SHARES LTD", "BEFORE"},
        {"NAVKAR SHARES LTD", QDate(2024, 4, 1), QVariant(), "NAVKAR SHARES LTD", "01-04-2024"},
    };
    registration();
    for (const Case& c : cases) {
        db().exec("DELETE FROM SYSADM.PARA");
        para(c.companyName, c.from, c.to);
        s().gCompanyName = "BEFORE";
        s().gFinYearFrom = "BEFORE";
        s().gSebiRegNse = "BEFORE";
        control<QLabel>(w(), "Label2")->setText("BEFORE");
        connectNow();
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_EQ(ui().messages[0].title, "Error");
        EXPECT_TRUE(connected());
        EXPECT_FALSE(loginFrameShown());
        EXPECT_EQ(s().gCompanyName, c.expectCompany);
        EXPECT_EQ(s().gFinYearFrom, c.expectYearFrom);
        EXPECT_EQ(s().gSebiRegNse, "BEFORE");  // registration not read
        EXPECT_EQ(company(), "BEFORE");
    }
}

TEST_P(ConnectStep, EmptyParaConnectsThenReportsTheMissingRow)
{
    s().gCompanyName = "BEFORE";
    connectNow();
    ASSERT_EQ(ui().messages.size(), 2u);
    EXPECT_EQ(ui().messages[0], kConnected);
    EXPECT_EQ(ui().messages[1].title, "Error");
    EXPECT_TRUE(connected());
    EXPECT_TRUE(loginFrameShown());
    EXPECT_EQ(s().gCompanyName, "BEFORE");
}

TEST_P(ConnectStep, InvalidOwnerIsRefused)
{
    para();
    connectNow();
    ASSERT_TRUE(connected());
    for (const QString owner : {"SYS ADM", "1SYSADM", "SYSADM;DROP", "", "SYS#X", "SYS$X"}) {
        edit("Text2")->setText(owner);
        connectNow();
        ASSERT_EQ(ui().messages.size(), 1u) << owner.toStdString();
        EXPECT_EQ(ui().messages[0], (Shown{"Invalid Owner Name!", "Validate", Icon::Information}));
        EXPECT_FALSE(s().con1);
        EXPECT_FALSE(loginFrameShown());
        EXPECT_EQ(s().USER, "SYSADM");
    }
}

TEST_P(ConnectStep, InvalidLinkInDbmastIsRefused)
{
    para();
    dbmast("NCUR", "curr-link");
    connectNow();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].title, "Validate");
    EXPECT_TRUE(ui().messages[0].text.contains("curr-link"));
    EXPECT_FALSE(s().con1);
    EXPECT_FALSE(s().con3);
    EXPECT_FALSE(loginFrameShown());
}

TEST_P(ConnectStep, CurrencyLinkOpensTheSecondConnection)
{
    para();
    connectNow();
    EXPECT_FALSE(s().con3);  // no NCUR row

    dbmast("NCUR", "CURR", "CURADM");
    dbmast("DP", "NSDL", "DPADM");
    connectNow();
    ASSERT_EQ(ui().messages, std::vector<Shown>{kConnected});
    EXPECT_EQ(s().gCurrLink, "CURR");
    EXPECT_EQ(s().gCurrDbUser, "CURADM");
    ASSERT_TRUE(s().con3);
    EXPECT_TRUE(s().con3->isOpen());
    EXPECT_NE(s().con3.get(), s().con1.get());
    // The link is a schema of the same data source.
    EXPECT_EQ(s().con3->scalar("SELECT COUNT(*) FROM " + s().table("CUPARA", s().gCurrLink, s().gCurrDbUser)).toLongLong(), 0);

    // A link to a schema the data source lacks fails like a missing data source of that name.
    db().exec("UPDATE SYSTEM.DBMAST SET LINKNAME = 'NOCURR' WHERE EXCHANGE = 'NCUR'");
    connectNow();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].title, "Error");
    EXPECT_TRUE(connected());
    EXPECT_FALSE(s().con3);
}

TEST_P(ConnectStep, CommodityModeKeepsLinksAndRegistration)
{
    para();
    registration();
    dbmast("NCUR", "CURR", "CURADM");
    dbmast("FO", "FOLINK");
    connectNow();
    ASSERT_EQ(s().gCurrLink, "CURR");
    ASSERT_EQ(s().gSebiRegNse, "INZ000100");
    Db* con3 = s().con3.get();
    ASSERT_TRUE(con3);

    db().exec("DELETE FROM SYSTEM.DBMAST");
    db().exec("DELETE FROM SYSADM.STNMAST");
    control<QRadioButton>(w(), "Option2")->setChecked(true);
    connectNow();
    EXPECT_EQ(ui().messages, std::vector<Shown>{kConnected});
    EXPECT_EQ(s().gDbMode, "COM");
    EXPECT_EQ(s().gCurrLink, "CURR");
    EXPECT_EQ(s().gCurrDbUser, "CURADM");
    EXPECT_EQ(s().gFoLink, "FOLINK");
    EXPECT_EQ(s().gSebiRegNse, "INZ000100");
    EXPECT_EQ(s().con3.get(), con3);  // not reopened

    // Back in capital-market mode the links are read again.
    control<QRadioButton>(w(), "Option1")->setChecked(true);
    connectNow();
    EXPECT_EQ(s().gCurrLink, "");
    EXPECT_EQ(s().gFoLink, "");
    EXPECT_EQ(s().gSebiRegNse, "");
}

TEST_P(ConnectStep, MakersDatabasesLogInAutomaticallyOnlyWithAConfiguredPassword)
{
    para("XANADU CAPITAL");
    connectNow();
    EXPECT_EQ(ui().messages, std::vector<Shown>{kConnected});
    EXPECT_EQ(edit("Text4")->text(), "");
    EXPECT_EQ(edit("Text5")->text(), "");

    // The firm's user with the automatic login's password, encoded with the installation's tables.
    const PasswordTables tables = PasswordTables::random();
    settings().setPasswordTables("TESTDS", tables.texts());
    db().exec("INSERT INTO SYSADM.USERFILE (USERID, PASSWRD1, RECORDID1) VALUES ('ADMIN', :P, '00')",
              {{"P", EncodePassword(tables, "Auto-Pass1")}});
    settings().setAutoLogin("", "Auto-Pass1");
    connectNow();
    EXPECT_EQ(ui().messages, std::vector<Shown>{kConnected});
    EXPECT_EQ(s().gUserId, "ADMIN");
    EXPECT_EQ(edit("Text4")->text(), "");  // cleared by the login
    EXPECT_EQ(edit("Text5")->text(), "");
    EXPECT_FALSE(loginFrameShown());  // logged in

    // Another firm never logs in by itself.
    db().exec("UPDATE SYSADM.PARA SET COMPANY = 'NAVKAR SHARES LTD'");
    connectNow();
    EXPECT_EQ(s().gUserId, "");
    EXPECT_TRUE(loginFrameShown());
}

TEST_P(ConnectStep, ExitMenuClosesTheConnection)
{
    para();
    connectNow();
    ASSERT_TRUE(connected());
    w().menuControl("Exit")->trigger();
    EXPECT_FALSE(s().con1);
    EXPECT_FALSE(w().isVisible());
}

TAMVEX_ON_ENGINES(ConnectStep);
