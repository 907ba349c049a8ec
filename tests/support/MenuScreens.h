// Screens opened from the main menu after an administrator's login, in offscreen screen
// tests: the fixture names the screens the menu offers; the windows and the main window are
// gone after each test.
#pragma once

#include <QApplication>
#include <memory>

#include "core/LoginTestHelpers.h"
#include "support/TopWindows.h"

namespace tamvex::test {

template <class Base = LoginDbTest>
class MenuScreensTest : public Base {
protected:
    // The screens the menu offers.
    virtual void registerScreens(MenuRegistry& registry) = 0;
    // Logs the administrator in on the main window.
    virtual void logInUser(Main& main) { this->logInAdministrator(main); }
    // Called once the administrator has logged in.
    virtual void loggedIn() {}

    // The main window over the screens, the administrator logged in (once per test).
    Main& logIn()
    {
        if (!main_) {
            registry_ = std::make_unique<MenuRegistry>();
            registerScreens(*registry_);
            main_ = std::make_unique<Main>(this->s(), *registry_);
            logInUser(*main_);
            QApplication::processEvents();
            loggedIn();
        }
        return *main_;
    }
    // Opens the screen of a menu entry; the screen's window.
    QWidget* openFromMenu(const char* key, const char* windowName)
    {
        Main& main = logIn();
        EXPECT_TRUE(main.menuControl(key)->isEnabled()) << key;
        main.menuControl(key)->trigger();
        QApplication::processEvents();
        return visibleTopWindow(windowName);
    }
    void TearDown() override
    {
        closeWindowsBut(main_.get());
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        main_.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Base::TearDown();
    }

    std::unique_ptr<MenuRegistry> registry_;
    std::unique_ptr<Main> main_;
};

}  // namespace tamvex::test
