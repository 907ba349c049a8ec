// A logged-in session over a back office with a few clients, scrips, stations and
// settlements, for the inspection register tests; screens open from the main menu.
#pragma once

#include <QApplication>
#include <QFile>

#include "core/LoginTestHelpers.h"
#include "registers/RegistersScreens.h"
#include "support/TopWindows.h"

namespace tamvex::test {

class RegistersDbTest : public LoginDbTest {
protected:
    // Opens the screen of a menu entry after an administrator's login; the screen's window.
    QWidget* openFromMenu(const char* key, const char* windowName)
    {
        registry_ = std::make_unique<MenuRegistry>();
        registerScreens(*registry_);
        main_ = std::make_unique<Main>(s(), *registry_);
        logInAdministrator(*main_);
        QApplication::processEvents();
        EXPECT_TRUE(main_->menuControl(key)->isEnabled()) << key;
        main_->menuControl(key)->trigger();
        QApplication::processEvents();
        return topWindow(windowName);
    }
    // The screens the menu offers: the registers' (a fixture of another library gives its own).
    virtual void registerScreens(MenuRegistry& registry) { registerRegistersScreens(registry); }
    static QWidget* topWindow(const char* name) { return visibleTopWindow(name); }
    void TearDown() override
    {
        closeWindowsBut(main_.get());
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        main_.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        LoginDbTest::TearDown();
    }
    static QByteArray fileBytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    std::unique_ptr<MenuRegistry> registry_;
    std::unique_ptr<Main> main_;
};

}  // namespace tamvex::test
