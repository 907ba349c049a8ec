// The users of a demo data source: an administrator and an ordinary user of the capital-market
// back office, and an administrator of the commodity back office (mode "Com", owner COMM),
// each with a fresh random password stored as the program stores one: a salted hash, no
// back-office form.
#pragma once

#include <QString>
#include <vector>

namespace tamvex {

class Db;

struct DemoUser {
    QString userId;
    QString password;  // to be shown once, when the data source is made
    QString owner;     // the owner to log in with
    bool administrator = false;
    bool commodity = false;  // logs in with the mode "Com"
};

// Inserts ADMIN (record id "00") and CLERK (record id "01") into the owner's USERFILE and
// COMADMIN (record id "00") into the commodity back office's USERFILE, adding the hash
// columns where missing. Returns them with their passwords. Throws DbError, changing no
// user, when any of the user ids is taken in either.
std::vector<DemoUser> createDemoUsers(Db& db, const QString& owner);

}  // namespace tamvex
