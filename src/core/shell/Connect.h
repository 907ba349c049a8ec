// The connect step: opens the main connection to a data source of the settings, records
// data source, account and owner, adds the program's own settings columns and menu-rights
// table when missing, reads company, financial year, registration numbers and the links to
// the separate databases, and hands over to the login.
#pragma once

#include <QString>
#include <functional>

namespace tamvex {

class Session;

enum class DbMode { Cap, Com };

struct ConnectOptions {
    QString dataSource = QStringLiteral("NSEDATA");  // a data source name of the settings
    QString owner = QStringLiteral("SYSADM");        // schema owner of the back-office tables
    DbMode mode = DbMode::Cap;
    int credential = 2;  // 1, 2 or 3: which configured database credential
};

// What the main window shows while the step runs; every member may be left empty.
struct ConnectView {
    std::function<void()> loggedOut;                          // a run begins: login frame hidden, menus disabled, no user
    std::function<void(const QString& company)> showCompany;  // the company name was read
    std::function<void()> showLoginFrame;                     // connected: the login frame appears
    std::function<void(const QString& userId, const QString& password)> autoLogin;  // log in at once
};

// Part of the step: the program's own settings columns of PARA and the menu-rights table of
// the session's owner, added when missing.
void addSettingsObjects(Session& session);

// Runs the step; every outcome is shown through the session's Ui. The earlier connection
// and the user logged in on it end first. True when con1 is open afterwards (an error may
// still have been shown).
bool connectStep(Session& session, const ConnectOptions& options, const ConnectView& view = {});

}  // namespace tamvex
