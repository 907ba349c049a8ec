// The main menu: every top menu, item and sub-item in menu order, with the screen that
// each entry opens. The captions are exact (access-key ampersands and trailing blanks
// included): they are also the keys of the per-user menu rights. Every top menu is shown
// with an access key of its own.
#pragma once

#include <QString>
#include <span>

namespace tamvex {

enum class MenuLevel { Top, Item, SubItem };

struct MenuEntry {
    MenuLevel level;
    const char* name;     // the menu control's name, also the entry's key in the screen registry
    const char* caption;  // as shown
    const char* screen;   // the screen it opens; empty for a menu that holds entries and for "E&xit"
    bool modal;           // the screen is shown modally
    // The caption with the access key the menu bar shows, for a top menu whose caption has
    // none; the rights stay keyed by `caption`.
    const char* shownCaption = nullptr;

    QString key() const { return QString::fromLatin1(name); }
    QString text() const { return QString::fromLatin1(caption); }
    // As the menu shows it.
    QString shownText() const { return QString::fromLatin1(shownCaption ? shownCaption : caption); }
    QString screenName() const { return QString::fromLatin1(screen); }
    bool opensScreen() const { return *screen != 0; }
    bool isExit() const;
};

// The 132 menu controls in menu order (14 top menus).
std::span<const MenuEntry> mainMenuTree();
// The entry of a menu control by name; nullptr when there is none.
const MenuEntry* findMenuEntry(const QString& name);

// Names of the controls that the rules refer to.
inline constexpr const char* kExitMenu = "Exit";
inline constexpr const char* kSecurityMenu = "MnuSecuriy";
// The firm menus that an installation other than the main one enables.
inline constexpr const char* kOtherInstallationMenus[] = {"pmla_rep", "zrv", "ilv"};

}  // namespace tamvex
