// The register screens open from their menu entries after login.
#include <QAction>
#include <QApplication>

#include "core/LoginTestHelpers.h"
#include "registers/RegistersScreens.h"

namespace tamvex::test::regtest {
namespace register_menus {

class RegisterMenus : public LoginDbTest {};

TEST_P(RegisterMenus, EachScreenOpensFromItsMenuEntry)
{
    MenuRegistry registry;
    registerRegistersScreens(registry);
    Main w(s(), registry);
    logInAdministrator(w);
    ASSERT_EQ(s().gUserId, "ADMIN");
    ui().clearShown();
    const std::pair<const char*, const char*> screens[] = {
        {"cldet", "ClientDetail_Ins"}, {"ls_trdt", "last_trdate"}, {"ucc_m", "UCC_MATCH"}, {"m_clfnfrpt", "ClientFundReport"}};
    for (const auto& [menu, screen] : screens) {
        SCOPED_TRACE(menu);
        QAction* entry = w.menuControl(menu);
        ASSERT_TRUE(entry);
        ASSERT_TRUE(entry->isEnabled());
        entry->trigger();
        QApplication::processEvents();
        QWidget* shown = nullptr;
        for (QWidget* x : QApplication::topLevelWidgets())
            if (x->objectName() == QLatin1String(screen) && x->isVisible()) shown = x;
        ASSERT_TRUE(shown);
        EXPECT_TRUE(ui().messages.empty()) << ui().messageTexts().join(" | ").toStdString();
        shown->close();
        QApplication::processEvents();
    }
    for (QWidget* x : QApplication::topLevelWidgets())
        if (x->isVisible()) x->close();
}

TAMVEX_ON_ENGINES(RegisterMenus);

}  // namespace register_menus
}  // namespace tamvex::test::regtest
