// Per-user menu rights: the owner's table ENHMNUFILE, one row per menu caption and user,
// with five flags in SECTYPE ("1" set): Full Lock, View, ADD, Edit, Delete. Login adds the
// rows a user lacks and enables the menu by them; the security screen edits them.
#pragma once

#include <QHash>
#include <QString>
#include <vector>

#include "core/session/UserRights.h"

namespace tamvex {

class MenuRegistry;
class Session;
struct MenuEntry;

// The rights row of each menu control, in menu order.
struct MenuRightsSlot {
    const MenuEntry* entry = nullptr;
    QString mnuid;    // "A" for a top menu, "A01" ... for the entries under it
    QString mnutype;  // "1" for the lettered top menus and "E&xit", else "0"
    bool ownsRow = true;  // false when an earlier entry of the same caption holds the row
};
const std::vector<MenuRightsSlot>& menuRightsLayout();

// SECTYPE of a new row: "01111" for an administrator (record id "00"), else "10000".
QString defaultSectype(const QString& userRecordId);
// SECTYPE that a user's first login gives the row of a caption: the default, but "E&xit"
// is open for every user.
QString seededSectype(const QString& caption, const QString& userRecordId);

// Inserts the user's missing rows in menu order, in one transaction; rows that exist
// (for the caption and the upper-cased user id) are left alone. Returns the rows inserted.
int SeedMenuRights(Session& session, const QString& userId, const QString& userRecordId);

// SECTYPE of the user's row for every menu control whose caption has one (the first row
// where there are several; a row with no SECTYPE gives empty text).
QHash<QString, QString> ReadMenuRights(Session& session, const QString& userId);

// Enabled state of every menu control: not locked by its rights, and available in this build.
QHash<QString, bool> ApplyMenuRights(const QHash<QString, QString>& sectypeByMenu, const MenuRegistry& registry);

}  // namespace tamvex
