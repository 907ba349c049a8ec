// The users of a demo data source: an administrator and an ordinary user, with fresh
// random passwords stored in the back office's encoded form.
#pragma once

#include <QString>
#include <vector>

namespace tamvex {

class Db;
class PasswordTables;

struct DemoUser {
    QString userId;
    QString password;  // to be shown once, when the data source is made
    bool administrator = false;
};

// Inserts ADMIN (record id "00") and CLERK (record id "01") into the owner's USERFILE,
// their passwords encoded with the tables. Returns them with their passwords. Throws
// DbError, changing nothing, when either user id is taken.
std::vector<DemoUser> createDemoUsers(Db& db, const QString& owner, const PasswordTables& tables);

}  // namespace tamvex
