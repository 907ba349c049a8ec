// The pledge screens opened after an administrator's login: from the main menu, or through
// the key that another screen's menu opens them by.
#pragma once

#include <QApplication>

#include "pledge/PledgeFixture.h"
#include "pledge/PledgeScreens.h"
#include "support/TopWindows.h"

namespace tamvex::test {

class PledgeScreensTest : public PledgeDbTest {
protected:
    void logIn(const std::function<void(MenuRegistry&)>& more = {})
    {
        registry_ = std::make_unique<MenuRegistry>();
        registerPledgeScreens(*registry_);
        if (more) more(*registry_);
        main_ = std::make_unique<Main>(s(), *registry_);
        logInAdministrator(*main_);
        QApplication::processEvents();
        s().gCompanyName = QStringLiteral("DEMO BROKING LTD");
    }
    QWidget* openFromMenu(const char* key, const char* windowName)
    {
        EXPECT_TRUE(main_->menuControl(key)->isEnabled()) << key;
        main_->menuControl(key)->trigger();
        QApplication::processEvents();
        return visibleTopWindow(windowName);
    }
    // A screen that another screen's menu opens through its key.
    QWidget* openByKey(const char* key)
    {
        const ScreenFactory* f = registry_->factory(QString::fromLatin1(key));
        EXPECT_TRUE(f) << key;
        QWidget* w = f ? (*f)(s(), main_.get()) : nullptr;
        if (w) {
            w->setAttribute(Qt::WA_DeleteOnClose);
            w->show();
        }
        return w;
    }
    void TearDown() override
    {
        closeWindowsBut(main_.get());
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        main_.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PledgeDbTest::TearDown();
    }

    std::unique_ptr<MenuRegistry> registry_;
    std::unique_ptr<Main> main_;
};

}  // namespace tamvex::test
