// What a logged-in user may do, by menu control name: the five flags of a rights row's
// SECTYPE ("1" set): Full Lock, View, ADD, Edit, Delete. The session holds the user's rights;
// the menu rights table that they are read from is kept by the shell.
#pragma once

#include <QHash>
#include <QString>

namespace tamvex {

enum class Right { View, Add, Edit, Delete };

struct RightsFlags {
    bool fullLock = false;
    bool view = false;
    bool add = false;
    bool edit = false;
    bool remove = false;

    static RightsFlags parse(const QString& sectype);  // missing characters count as clear
    QString text() const;                               // "10000"
};

// What the logged-in user may do, by menu control name.
class UserRights {
public:
    // An installation that keeps no rights: every firm menu is open with all its entries.
    static UserRights unrestricted();
    // SECTYPE of the user's row per menu control; a control without a row is locked.
    explicit UserRights(QHash<QString, QString> sectypeByMenu);

    bool locked(const QString& menu) const;
    // A locked entry allows nothing; otherwise the entry's flag decides.
    bool allows(Right right, const QString& menu) const;

private:
    UserRights() = default;
    bool unrestricted_ = false;
    QHash<QString, QString> sectypes_;
};

}  // namespace tamvex
