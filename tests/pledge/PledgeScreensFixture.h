// The pledge screens opened after an administrator's login: from the main menu, or through
// the key that another screen's menu opens them by.
#pragma once

#include <QApplication>

#include "pledge/PledgeFixture.h"
#include "pledge/PledgeScreens.h"
#include "support/MenuScreens.h"

namespace tamvex::test {

class PledgeScreensTest : public MenuScreensTest<PledgeDbTest> {
protected:
    void registerScreens(MenuRegistry& registry) override { registerPledgeScreens(registry); }
    void loggedIn() override { s().gCompanyName = QStringLiteral("DEMO BROKING LTD"); }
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
};

}  // namespace tamvex::test
