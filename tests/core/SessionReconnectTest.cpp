// A workstation whose server connection goes away: the next action connects again with the
// same data source, account and owner, keeps the user logged in and says "reconnected" in
// the status line; a run in flight fails whole; a server still away fails the action and
// the next one tries again. PostgreSQL only: SQLite has no server to lose.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "core/SessionFixture.h"
#include "core/import/ImportCounts.h"
#include "core/import/ImportFields.h"
#include "core/rules/Postings.h"
#include "core/schema/BackOfficeSchema.h"
#include "core/screen/HandlerGuard.h"
#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "core/shell/MainWindow.h"
#include "platform/db/CountingDb.h"
#include "platform/db/Ddl.h"
#include "platform/db/OwnServer.h"
#include "platform/db/PostgresSetup.h"
#include "platform/ui/ScriptedUi.h"
#include "support/Engines.h"

using namespace tamvex;

namespace {

const QString kLostInRun = QStringLiteral("The connection to the server was lost during the run: nothing of it was saved");
const QString kNotRestored = QStringLiteral(
    "The connection to the server was lost and could not be restored: try again when the server is back");
const QString kWaitText = QStringLiteral("The connection to the server was lost: connecting again");

void addCompany(Db& db)
{
    db.exec("INSERT INTO SYSADM.PARA (COMPANY, FINYRFROM, FINYRTO) VALUES ('NAVKAR SHARES LTD', :F, :T)",
            {{"F", QDate(2026, 4, 1)}, {"T", QDate(2027, 3, 31)}});
}

// A pair of postings on a client, as a posting run writes them.
qint64 postPair(Session& s)
{
    postings::MoneyPosting p;
    p.client = "C1";
    p.contra = "STAMPCTL";
    p.amount = 125.5;
    p.wdate = QDate(2026, 12, 28);
    p.narr = "STAMP DUTY";
    postings::Stamp stamp{s.gUserId, QDate(2026, 12, 28), QTime(10, 0), "WS-01"};
    return postings::postMoney(s.db(), s.USER, {p, p}, stamp);
}

// One workstation connected through the main window's CONNECT to `info`, a user logged in.
class Workstation {
public:
    explicit Workstation(const ConnectInfo& info)
        : oldData_(qgetenv("TAMVEX_DATA_DIR")), hadData_(qEnvironmentVariableIsSet("TAMVEX_DATA_DIR"))
    {
        qputenv("TAMVEX_DATA_DIR", dir_.filePath("data").toLocal8Bit());
        settings = std::make_unique<Settings>(dir_.filePath("tamvex.ini"));
        for (int n = 1; n <= 3; ++n) settings->enterDataSource("FIRM", info, n);
        session = std::make_unique<Session>(ui, *settings);
        session->setToday(QDate(2026, 12, 28));
        session->reconnectTimeout = std::chrono::milliseconds(1500);
        window = std::make_unique<Main>(*session);
        window->findChild<QLineEdit*>("Text1")->setText("FIRM");
        window->findChild<QPushButton*>("Command1")->click();
        session->gUserId = "CLERK";  // as the login leaves it
    }
    ~Workstation()
    {
        window.reset();
        session.reset();
        if (hadData_) qputenv("TAMVEX_DATA_DIR", oldData_);
        else qunsetenv("TAMVEX_DATA_DIR");
    }
    bool connected() const { return session->con1 && session->con1->isOpen(); }
    QString status() const { return window->findChild<QLabel*>("Panel2")->text(); }
    void clearStatus() { window->findChild<QLabel*>("Panel2")->clear(); }
    qint64 backend() { return session->db().scalar("SELECT pg_catalog.pg_backend_pid()").toLongLong(); }

    // One action of the user, guarded as a screen's handler: the messages it showed.
    QStringList act(const std::function<void()>& run)
    {
        ui.clearShown();
        ui.waits.clear();
        kit::guarded(*session, run);
        return ui.messageTexts();
    }
    qint64 count(const QString& table)
    {
        qint64 n = -1;
        const QStringList said = act([&] { n = session->db().scalar("SELECT COUNT(*) FROM " + session->table(table)).toLongLong(); });
        EXPECT_TRUE(said.isEmpty()) << said.join(" | ").toStdString();
        return n;
    }
    // From the next statement of a transaction on: `what` happens first (the server goes away).
    void duringTheNextRun(std::function<void()> what)
    {
        auto counting = std::make_unique<CountingDb>(std::move(session->con1));
        CountingDb* c = counting.get();
        auto pending = std::make_shared<std::function<void()>>(std::move(what));
        auto fire = [c, pending] {
            if (*pending && c->inner().transactionDepth() > 0) std::exchange(*pending, nullptr)();
        };
        c->watchExec = [fire](const QString&, const Binds&, const std::function<qint64()>& run) {
            fire();
            return run();
        };
        c->watchQuery = [fire](const QString&, const Binds&) { fire(); };
        session->con1 = std::move(counting);
    }

    QTemporaryDir dir_;
    ScriptedUi ui;
    std::unique_ptr<Settings> settings;
    std::unique_ptr<Session> session;
    std::unique_ptr<Main> window;

private:
    QByteArray oldData_;
    bool hadData_;
};

// ---- the server ends the session's backend (a network break, an administrator) ----

class SessionReconnect : public test::BackOfficeDbTest {
protected:
    void SetUp() override
    {
        if (GetParam() != Engine::Postgres) GTEST_SKIP() << "a folder data source has no server to lose";
        BackOfficeDbTest::SetUp();
        addCompany(db());
        ws_ = std::make_unique<Workstation>(source().info());
        ASSERT_TRUE(ws_->connected()) << ws_->ui.messageTexts().join(" | ").toStdString();
    }
    void TearDown() override
    {
        ws_.reset();
        BackOfficeDbTest::TearDown();
    }
    void dropConnection() { test::terminateBackend(db(), ws_->backend()); }
    std::unique_ptr<Workstation> ws_;
};

TEST_P(SessionReconnect, AnIdleDropIsMadeAgainAtTheNextActionAndSaysSo)
{
    const qint64 before = ws_->backend();
    const QString settingsSql = "SELECT current_setting('search_path') || ' ' || current_setting('DateStyle') || ' ' ||"
                                " current_setting('jit') || ' ' || session_user";
    const QString settings = ws_->session->db().scalar(settingsSql).toString();
    dropConnection();
    EXPECT_EQ(ws_->status(), "");
    EXPECT_EQ(ws_->count("PARA"), 1);
    EXPECT_EQ(ws_->status(), "reconnected");
    EXPECT_NE(ws_->backend(), before);
    EXPECT_EQ(ws_->session->db().scalar(settingsSql).toString(), settings);  // the connect's own settings
    EXPECT_EQ(ws_->session->gUserId, "CLERK");
    EXPECT_EQ(ws_->session->USER, "SYSADM");
    EXPECT_TRUE(ws_->ui.waits.isEmpty());  // a server that answers at once shows no wait
}

TEST_P(SessionReconnect, ARunThatLosesItsConnectionSavesNothingAndTheNextRunPosts)
{
    ws_->duringTheNextRun([this] { dropConnection(); });
    EXPECT_EQ(ws_->act([&] { postPair(*ws_->session); }), QStringList{kLostInRun});
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN").toLongLong(), 0);
    EXPECT_EQ(ws_->status(), "reconnected");

    EXPECT_TRUE(ws_->act([&] { postPair(*ws_->session); }).isEmpty());
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN WHERE USERID = 'CLERK'").toLongLong(), 4);
}

// A screen's work rows live in a temporary table of the connection: one that the server
// dropped between Show and Export asks for Show again, not for the program log.
TEST_P(SessionReconnect, WorkRowsThatWentWithTheConnectionAskForShowAgain)
{
    Session& s = *ws_->session;
    EXPECT_TRUE(ws_->act([&] { ddl::createTempTable(s.db(), "SHOWN_ROWS", "N NUMBER(5)"); }).isEmpty());
    dropConnection();
    EXPECT_EQ(ws_->act([&] { s.db().rows("SELECT N FROM SHOWN_ROWS"); }),
              QStringList{"The connection to the server was lost after Show, and the rows Show prepared went with it: press "
                          "Show again"});
    EXPECT_TRUE(ws_->act([&] { ddl::createTempTable(s.db(), "SHOWN_ROWS", "N NUMBER(5)"); }).isEmpty());
    EXPECT_TRUE(ws_->act([&] { s.db().rows("SELECT N FROM SHOWN_ROWS"); }).isEmpty());
}

// The server gone between a run's last statement and its COMMIT: the run is lost, and said so
// (not "Database Service Not Started!"); the next action connects again.
TEST_P(SessionReconnect, AConnectionLostAsTheRunCommitsSaysTheRunWasLost)
{
    Session& s = *ws_->session;
    EXPECT_EQ(ws_->act([&] {
        Db& d = s.db();
        Transaction tx(d);
        d.exec("INSERT INTO " + s.table("PARTYMST") + " (PAR_CODE) VALUES ('C1')");
        dropConnection();
        tx.commit();
    }),
              QStringList{kLostInRun});
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYMST").toLongLong(), 0);
    EXPECT_EQ(ws_->count("PARA"), 1);
    EXPECT_EQ(ws_->status(), "reconnected");
}

// An import whose connection goes while its lines are stored says that, not that a line of
// the file could not be stored; whether the line was stored through kit::storing or not.
TEST_P(SessionReconnect, AnImportThatLosesItsConnectionSaysSoAndNotThatALineFailed)
{
    Session& s = *ws_->session;
    const QString path = ws_->dir_.filePath("clients.csv");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("C1\nC2\n");
    }
    for (const bool throughStoring : {true, false}) {
        SCOPED_TRACE(throughStoring ? "kit::storing" : "ImportLines");
        ws_->duringTheNextRun([this] { dropConnection(); });
        const QStringList said = ws_->act([&] {
            kit::runFileImport(s, path, "client", [&] {
                kit::FileCounts c;
                kit::ImportLines lines(s, path, {});
                c.lines = lines.forEach([&](const QString& code) {
                    const auto insert = [&] { s.db().exec("INSERT INTO " + s.table("PARTYMST") + " (PAR_CODE) VALUES (:C)", {{"C", code}}); };
                    if (throughStoring) kit::storing(kit::FieldPlace::ofLine(path, lines.lineNumber()), insert);
                    else insert();
                    ++c.rows;
                    return true;
                });
                return c;
            });
        });
        EXPECT_EQ(said, QStringList{kLostInRun});
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYMST").toLongLong(), 0);
    }
}

TAMVEX_ON_ENGINES(SessionReconnect);

// ---- a server of the test's own, restarted under the workstation ----

TEST(SessionReconnectToServer, ARestartCostsAtMostTheRunInFlight)
{
    if (!test::postgresUnderTest()) GTEST_SKIP() << "PostgreSQL is not under test";
    test::OwnServer server;
    if (!server.ready()) GTEST_SKIP() << "no PostgreSQL server binaries to start";
    {
        auto admin = Db::open(server.info());
        installPostgresFunctions(*admin);
        createBackOfficeSchema(*admin, "SYSADM");
        addCompany(*admin);
    }
    Workstation ws(server.info());
    ASSERT_TRUE(ws.connected()) << ws.ui.messageTexts().join(" | ").toStdString();

    // Idle: a restart between two actions.
    ASSERT_TRUE(server.stop());
    ASSERT_TRUE(server.start());
    EXPECT_EQ(ws.count("PARA"), 1);
    EXPECT_EQ(ws.status(), "reconnected");

    // A server still away: each action waits, fails saying so, and the next one tries again.
    ws.clearStatus();
    ASSERT_TRUE(server.stop());
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(ws.act([&] { ws.session->db().scalar("SELECT 1"); }), QStringList{kNotRestored}) << i;
        EXPECT_TRUE(ws.ui.waits.contains(kWaitText)) << i;
    }
    EXPECT_EQ(ws.status(), "");
    ASSERT_TRUE(server.start());
    EXPECT_EQ(ws.count("PARA"), 1);
    EXPECT_EQ(ws.status(), "reconnected");

    // A posting during which the server stops at once and starts again.
    ws.clearStatus();
    ws.duringTheNextRun([&] { ASSERT_TRUE(server.stop("immediate")); });
    EXPECT_EQ(ws.act([&] { postPair(*ws.session); }), QStringList{kLostInRun});
    ASSERT_TRUE(server.start());
    EXPECT_EQ(ws.count("PARTYTRN"), 0);
    EXPECT_EQ(ws.status(), "reconnected");
    EXPECT_TRUE(ws.act([&] { postPair(*ws.session); }).isEmpty());
    EXPECT_EQ(ws.count("PARTYTRN"), 4);
    EXPECT_EQ(ws.session->gUserId, "CLERK");
}

}  // namespace
