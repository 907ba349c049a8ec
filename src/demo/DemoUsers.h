// The users of a demo data source: an administrator and an ordinary user of the capital-market
// back office, with fresh random passwords stored in its encoded form, and an administrator of
// the commodity back office (mode "Com", owner COMM), whose password column holds the text as
// typed.
#pragma once

#include <QString>
#include <vector>

namespace tamvex {

class Db;
class PasswordTables;

struct DemoUser {
    QString userId;
    QString password;  // to be shown once, when the data source is made
    QString owner;     // the owner to log in with
    bool administrator = false;
    bool commodity = false;  // logs in with the mode "Com"
};

// Inserts ADMIN (record id "00") and CLERK (record id "01") into the owner's USERFILE,
// their passwords encoded with the tables, and COMADMIN (record id "00") into the commodity
// back office's USERFILE with its password in PASSWRD. Returns them with their passwords.
// Throws DbError, changing nothing, when any of the user ids is taken in either.
std::vector<DemoUser> createDemoUsers(Db& db, const QString& owner, const PasswordTables& tables);

}  // namespace tamvex
