// A Session over the test's data source: the back-office schema of SYSADM, a scripted Ui,
// a fixed today, and con1 a connection of its own (the test's db() is a second one).
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "core/BackOfficeSchema.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "platform/ui/ScriptedUi.h"
#include "support/Engines.h"

namespace tamvex::test {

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

private:
    QTemporaryDir dir_;
    ScriptedUi ui_;
    std::unique_ptr<Settings> settings_;
    std::unique_ptr<Session> session_;
};

}  // namespace tamvex::test
