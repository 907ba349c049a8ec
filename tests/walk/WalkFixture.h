// The demo firm for walking the menu: made once in the test, its administrator logged in
// on the program's main window over every screen.
#pragma once

#include <QApplication>
#include <QRadioButton>
#include <QTemporaryDir>
#include <memory>

#include "WalkDrive.h"
#include "app/ProgramScreens.h"
#include "core/LoginTestHelpers.h"
#include "core/import/ImportSamples.h"
#include "core/shell/MainWindow.h"
#include "core/shell/MenuRegistry.h"
#include "demo/DemoFirm.h"
#include "demo/DemoFixture.h"
#include "demo/DemoUsers.h"
#include "support/TopWindows.h"

namespace tamvex::test {

class WalkDbTest : public LoginDbTest {
protected:
    void SetUp() override
    {
        // The demo's samples go to a data folder of the test's own.
        hadDataDir_ = qEnvironmentVariableIsSet("TAMVEX_DATA_DIR");
        oldDataDir_ = qgetenv("TAMVEX_DATA_DIR");
        qputenv("TAMVEX_DATA_DIR", dataDir_.filePath("data").toLocal8Bit());
        LoginDbTest::SetUp();
        s().setToday(kDemoToday);
    }
    void TearDown() override
    {
        closeWindowsBut(main_.get());
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        main_.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        LoginDbTest::TearDown();
        if (hadDataDir_) qputenv("TAMVEX_DATA_DIR", oldDataDir_);
        else qunsetenv("TAMVEX_DATA_DIR");
    }
    // The demo firm with its samples and users; the main window with the administrator logged in.
    Main& demoLoggedIn(const DemoOptions& options)
    {
        createDemoFirm(db(), source().info(), options, kit::importSamplesFolder(s().settings(), s().COMDB));
        users_ = createDemoUsers(db(), "SYSADM");
        // As the program has it: the shell's own screens and every family's.
        registry_ = std::make_unique<MenuRegistry>();
        registerCoreScreens(*registry_);
        registerProgramScreens(*registry_);
        main_ = std::make_unique<Main>(s(), *registry_);
        main_->show();
        logInAdministrator();
        return *main_;
    }
    void logInAdministrator()
    {
        logInOn(*main_, users_[0].userId, users_[0].password);
        EXPECT_TRUE(s().gIsAdmin) << ui().messageTexts().join(" | ").toStdString();
    }
    // CONNECT on the main window to the data source that `info` reaches (credential 2, owner
    // SYSADM), then the administrator's login, as a workstation does. The data source takes
    // the main window's default name, whose samples folder the demo filled.
    void reconnectAs(const ConnectInfo& info)
    {
        s().settings().enterDataSource(QStringLiteral("NSEDATA"), info, 2);
        ui().clearShown();
        control<QLineEdit>(*main_, "Text1")->setText(QStringLiteral("NSEDATA"));
        control<QLineEdit>(*main_, "Text2")->setText(QStringLiteral("SYSADM"));
        control<QRadioButton>(*main_, "Option1")->setChecked(true);
        control<QRadioButton>(*main_, "Option4")->setChecked(true);
        control<QPushButton>(*main_, "Command1")->click();
        QApplication::processEvents();
        ASSERT_TRUE(s().con1 && s().con1->isOpen()) << ui().messageTexts().join(" | ").toStdString();
        ASSERT_EQ(ui().messageTexts(), QStringList{QStringLiteral("Successfully Connected")});
        logInAdministrator();
    }

    QTemporaryDir dataDir_;
    bool hadDataDir_ = false;
    QByteArray oldDataDir_;
    std::vector<DemoUser> users_;
    std::unique_ptr<MenuRegistry> registry_;
    std::unique_ptr<Main> main_;
};

}  // namespace tamvex::test
