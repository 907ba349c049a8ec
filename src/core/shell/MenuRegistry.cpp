#include "core/shell/MenuRegistry.h"

#include "core/shell/MenuTree.h"
#include "core/shell/rights/SecurityScreen.h"

namespace tamvex {

void MenuRegistry::add(const QString& menuKey, ScreenFactory factory) { factories_.insert(menuKey, std::move(factory)); }

const ScreenFactory* MenuRegistry::factory(const QString& menuKey) const
{
    const auto it = factories_.constFind(menuKey);
    return it == factories_.constEnd() ? nullptr : &it.value();
}

MenuRegistry& MenuRegistry::standard()
{
    static MenuRegistry registry = [] {
        MenuRegistry r;
        registerCoreScreens(r);
        return r;
    }();
    return registry;
}

void registerCoreScreens(MenuRegistry& registry) { registry.add(QString::fromLatin1(kSecurityMenu), openSecurityScreen); }

bool menuAvailable(const MenuRegistry& registry, const MenuEntry& entry)
{
    return !entry.opensScreen() || registry.has(entry.key());
}

QString notAvailableTip() { return QStringLiteral("Not available in this version"); }

}  // namespace tamvex
