// The login step: checks the typed user id and password against the back office's USERFILE,
// remembers the user, works out the menus the user may use and the status-bar texts, and
// creates the holding-record tables.
#pragma once

#include <QHash>
#include <QString>

#include "core/shell/Connect.h"

namespace tamvex {

class MenuRegistry;
class Session;

struct LoginOptions {
    QString userId;    // as typed
    QString password;  // as typed; held for the step only, never logged or shown
    DbMode mode = DbMode::Cap;  // the mode option as it stands now
};

struct LoginResult {
    bool loggedIn = false;
    bool mainInstallation = false;     // SOFT_TYPE "MAIN" (or empty): the menus follow the user's rights
    QString finYearPanel;              // status-bar panel 1; set on a main installation only
    QString userPanel;                 // status-bar panel 3
    QHash<QString, bool> menuEnabled;  // new enabled state of these menu controls
};

// Runs the step. A refusal is shown through the session's Ui and leaves the session as it
// was; on success the session holds the user (gUserId, gUserRecordId, gIsAdmin and the
// user's rights). Errors of its statements are thrown (DbError).
LoginResult loginStep(Session& session, const LoginOptions& options, const MenuRegistry& registry);

}  // namespace tamvex
