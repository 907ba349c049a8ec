// The data source tamvex-admin works on: an SQLite folder, or a PostgreSQL server given by
// libpq keywords or a libpq service, and the owner (schema) of the back office.
#pragma once

#include <QString>
#include <memory>

#include "platform/db/Db.h"

namespace tamvex {

struct AdminSource {
    Engine engine = Engine::Sqlite;
    QString folder;    // sqlite: the data source folder
    QString conninfo;  // postgres: libpq keywords "host=.. port=.. dbname=.. user=.."
    QString service;   // postgres: a libpq service (pg_service.conf); may stand alone or add to conninfo
    QString owner = QStringLiteral("SYSADM");

    ConnectInfo connectInfo() const;
    // "sqlite folder /srv/tamvex" / "postgres host:5432/broker" (never a password)
    QString describe() const;
};

// Opens the data source; throws DbError when it cannot (an SQLite folder that does not
// exist is refused rather than created).
std::unique_ptr<Db> openAdminSource(const AdminSource& src);

}  // namespace tamvex
