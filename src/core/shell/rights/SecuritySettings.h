// The security screen's work on the menu-rights table ENHMNUFILE: the users, the top
// menus, one user's rows under a top menu, and the updates. Only an administrator may
// change anything; every change is one transaction. Rows come from the user's own login;
// for a user who has never logged in the screen shows the rows that login would add, and a
// save adds them (as that login would) before it writes the flags. Rows are never deleted.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace tamvex {

class Session;

struct SecurityRow {
    QString mnuid;
    QString mnuname;  // as stored, access-key ampersand included
    QString sectype;
    QString mnutype;
};

namespace security {

// Is the logged-in user an administrator; tells the user when not.
bool requireAdministrator(Session& session);

// USERID of every USERFILE row that has one, in the order returned.
QStringList userIds(Session& session);
// A kit::Refusal ("... is not a user: <consequence>.") unless the user id names one of them.
void requireUser(Session& session, const QString& userId, const QString& consequence);
// "A-Master", "J-Utilities", ...: the distinct top menus of every user's rows, ampersands removed, sorted.
QStringList topMenus(Session& session);
// The user's rows whose MNUID begins with the letter, by MNUID (the top menu first); for a
// user without rows, the rows the first login would add (from the menu tree).
std::vector<SecurityRow> rights(Session& session, const QString& userId, const QString& letter);

// Writes SECTYPE of the user's rows (by MNUID and MNUTYPE), adding the rows of a user who
// has never logged in first. False when refused; a kit::Refusal, nothing written, when no
// user or an unknown one is named.
bool save(Session& session, const QString& userId, const std::vector<SecurityRow>& rows);
// Gives the To user's rows the SECTYPE of the From user's row of the same caption; the
// rights to the security screen itself are not copied. False when refused.
bool copy(Session& session, const QString& fromUser, const QString& toUser);
// Sets Full Lock on every user's row of the entry, keeping their other flags.
bool lockForAllUsers(Session& session, const QString& mnuid, const QString& mnutype);
// Gives the user (a USERFILE user id, any case) a new password, as a hash (core/shell/login/UserPasswords.h).
// False when refused; a kit::Refusal, nothing written, for no user, an unknown one or a
// password that is refused.
bool setPassword(Session& session, const QString& userId, const QString& password);
// Gives every user's row of the entry these flags.
bool saveRowForAllUsers(Session& session, const QString& mnuid, const QString& mnutype, const QString& sectype);

}  // namespace security
}  // namespace tamvex
