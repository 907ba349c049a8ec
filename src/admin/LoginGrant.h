// The firm's working role on a PostgreSQL data source, and the logins that hold it.
//
// Workstation logins work through the role tamvex_user: it reads and writes the rows of the
// program's schemas and runs its functions, but owns nothing, so it can neither drop nor
// alter a table. Tables and columns are made by the owner (tamvex-admin upgrade).
#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace tamvex {
class Db;

// The role every workstation login is granted.
QString workingRoleName();

// Makes the role tamvex_user when missing (NOLOGIN) and gives it what the program needs on
// the owner's schema, the fixed schemas of the back office (SYSTEM, CURR, COMM, the NSDL
// depository's), the links SYSTEM.DBMAST names and TAMVEX_SQL: USAGE on the schemas,
// SELECT/INSERT/UPDATE/DELETE/TRUNCATE on their tables, USAGE/SELECT/UPDATE on their
// sequences, EXECUTE on the functions of TAMVEX_SQL, CONNECT and TEMPORARY on the database;
// and the same by default on what the owner makes later. Idempotent; one transaction; run by
// the owner (or a superuser). Nothing on SQLite.
void ensureWorkingRole(Db& db, const QString& owner);

// What tamvex_user lacks of the rights ensureWorkingRole gives (PostgreSQL), read from the
// catalogs by any login.
struct WorkingRoleGaps {
    bool roleMissing = false;
    // "database firm: TEMPORARY", "schema COMM: USAGE", "table SYSADM.PARTYMST: INSERT, DELETE"
    QStringList lacking;
    QString unread;  // what this login could not read to check
    int count() const { return (roleMissing ? 1 : 0) + int(lacking.size()); }
};
WorkingRoleGaps workingRoleGaps(Db& db, const QString& owner);
// This login may hand out tamvex_user to workstation logins (grant): a superuser, or a
// holder of its ADMIN OPTION (or, before PostgreSQL 16, of CREATEROLE).
bool mayHandOutWorkingRole(Db& db);

// Grants tamvex_user to an existing login, after ensureWorkingRole. Says on `out` what was
// done, and warns when the login can drop the owner's tables anyway (a member of the role
// owning the owner's schema, that role itself, or a superuser). Returns 0 when granted, 1 when
// refused (SQLite, a name that is no login name, a login or owner that does not exist, a
// connection that neither owns the owner's schema nor may hand out the role).
int grantLogin(Db& db, const QString& owner, const QString& login, QTextStream& out);

}  // namespace tamvex
