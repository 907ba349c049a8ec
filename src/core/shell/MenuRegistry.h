// Which screen each menu entry opens: menu key (the menu control's name) to a factory that
// builds the screen. Each library registers its screens; an entry without a factory is
// not available in this build and stays disabled.
#pragma once

#include <QHash>
#include <QString>
#include <functional>

class QWidget;

namespace tamvex {

class Session;
struct MenuEntry;

// Builds a screen (a window, parented to the main window) that runs its own load step;
// nullptr when the screen refused to open (it has told the user why).
using ScreenFactory = std::function<QWidget*(Session& session, QWidget* parent)>;

class MenuRegistry {
public:
    void add(const QString& menuKey, ScreenFactory factory);
    bool has(const QString& menuKey) const { return factories_.contains(menuKey); }
    const ScreenFactory* factory(const QString& menuKey) const;

    // The program's registry, holding the screens of this library; the program adds the
    // screens of the other libraries before the main window is built.
    static MenuRegistry& standard();

private:
    QHash<QString, ScreenFactory> factories_;
};

// Registers the screens of this library (the security screen).
void registerCoreScreens(MenuRegistry& registry);

// Can the entry be chosen at all in this build: a menu that holds entries and "E&xit"
// always; an entry that opens a screen only when the registry has it.
bool menuAvailable(const MenuRegistry& registry, const MenuEntry& entry);

// Status tip of an entry whose screen is not in this build.
QString notAvailableTip();

}  // namespace tamvex
