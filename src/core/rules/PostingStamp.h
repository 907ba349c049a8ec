// Who posted and when, as the ledgers keep it: the logged-in user and the server's clock.
#pragma once

#include <QDateTime>

#include "core/rules/Postings.h"

namespace tamvex {

class Db;
class Session;

// The data source's date and time, to the second: the server's local time on PostgreSQL,
// this workstation's clock on SQLite (the data source is a folder here). One statement.
QDateTime serverNow(Db& db);

// This workstation's host name, as MACHINEIP and the run log name it.
QString workstationName();

namespace postings {

// The stamp of one posting run: USERID the logged-in user in upper case, CHNGDATE and
// CHNGTIME the server's, read once; MACHINEIP the session's posting extra when one is set,
// else this workstation's host name.
Stamp postingStamp(Session& session);

}  // namespace postings
}  // namespace tamvex
