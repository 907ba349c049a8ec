// A Session over the test's data source: the back-office schema of SYSADM, a scripted Ui,
// a fixed today, and con1 a connection of its own (the test's db() is a second one).
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QThread>
#include <memory>

#include "core/rules/ReplaceRows.h"
#include "core/schema/BackOfficeSchema.h"
#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "platform/ui/ScriptedUi.h"
#include "support/Engines.h"

namespace tamvex::test {

// PostgreSQL: ends the server's backend `pid` as a network break would, from the connection
// `by`, and waits until the server has let it go.
inline void terminateBackend(Db& by, qint64 pid)
{
    ASSERT_TRUE(by.scalar("SELECT pg_catalog.pg_terminate_backend(CAST(:P AS INTEGER))", {{"P", pid}}).toBool());
    for (int i = 0; i < 100 && by.scalar("SELECT COUNT(*) FROM pg_catalog.pg_stat_activity WHERE pid = CAST(:P AS INTEGER)", {{"P", pid}})
                                       .toLongLong() > 0;
         ++i)
        QThread::msleep(20);
}

// One more session on the same data source, for tests with several workstations.
struct ExtraSession {
    explicit ExtraSession(const TempDataSource& source, const QString& settingsFile)
        : settings(settingsFile), session(ui, settings)
    {
        session.con1 = source.connect();
    }
    ScriptedUi ui;
    Settings settings;
    Session session;
};

// A data source holding the back-office schema of SYSADM (made once per process, copied for
// each test).
class BackOfficeDbTest : public DbTest {
protected:
    void SetUp() override
    {
        SetUpFrom(QStringLiteral("back office of SYSADM"), [](Db& db) { createBackOfficeSchema(db, QStringLiteral("SYSADM")); });
    }
};

class SessionDbTest : public BackOfficeDbTest {
protected:
    void SetUp() override
    {
        BackOfficeDbTest::SetUp();
        settings_ = std::make_unique<Settings>(dir_.filePath(QStringLiteral("tamvex.ini")));
        // Exports and templates of the test go to its own folder, never the user's documents.
        settings_->setValue(QStringLiteral("Paths/ProgramFolder"), dir_.filePath(QStringLiteral("program")));
        session_ = std::make_unique<Session>(ui_, *settings_);
        session_->setToday(QDate(2024, 6, 15));
        session_->con1 = source().connect();
    }
    void TearDown() override
    {
        session_.reset();
        DbTest::TearDown();
    }

    Session& s() { return *session_; }
    ScriptedUi& ui() { return ui_; }
    std::unique_ptr<ExtraSession> extraSession()
    {
        return std::make_unique<ExtraSession>(source(), dir_.filePath(QStringLiteral("tamvex.ini")));
    }
    // What a run of `what` for `date` says while it waits for another workstation, and when it
    // gives up: on PostgreSQL it waits for its key; on SQLite for the data source's write lock.
    QString waitSaid(const QString& what, const QString& date) const
    {
        return engine() == Engine::Postgres ? QStringLiteral("Another workstation is running %1 for %2; waiting").arg(what, date)
                                            : QStringLiteral("Another workstation is writing to the data source; waiting");
    }
    QString timeoutSaid(const QString& what, const QString& date) const
    {
        return engine() == Engine::Postgres
                   ? QStringLiteral("Another workstation is still running %1 for %2. Nothing was changed; try again later.").arg(what, date)
                   : QStringLiteral("Another workstation is still writing to the data source. Nothing was changed; try again later.");
    }
    // A second workstation logged in as this one (mode, firm, owners, rights, today), whose
    // waits for the data source follow its own lock timeout (seconds; empty: the default),
    // as the program opens a connection.
    std::unique_ptr<ExtraSession> workstation(const QString& lockTimeoutSeconds = {})
    {
        auto w = extraSession();
        if (!lockTimeoutSeconds.isEmpty()) w->settings.setValue(QStringLiteral("Database/LockTimeoutSeconds"), lockTimeoutSeconds);
        w->session.con1->setBusyWait(dataSourceLockWait(w->session));
        Session& x = w->session;
        const Session& me = *session_;
        x.gDbMode = me.gDbMode;
        x.gUserId = me.gUserId;
        x.gCompanyName = me.gCompanyName;
        x.gInclClosed = me.gInclClosed;
        x.gCurrDbUser = me.gCurrDbUser;
        x.gComDbUser = me.gComDbUser;
        x.gNseDbUser = me.gNseDbUser;
        x.gFinYearFromDate = me.gFinYearFromDate;
        x.gFinYearToDate = me.gFinYearToDate;
        x.gUserRights = me.gUserRights;
        x.setToday(me.today());
        return w;
    }

private:
    QTemporaryDir dir_;
    ScriptedUi ui_;
    std::unique_ptr<Settings> settings_;
    std::unique_ptr<Session> session_;
};

}  // namespace tamvex::test
