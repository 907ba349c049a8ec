// tamvex-admin's backup and restore of a data source.
//
// SQLite: the owner files of the folder are copied with SQLite's online backup, all of them
// inside one read transaction (writers wait until the copy ends, so the files agree with one
// another), checked (integrity check, rows of every table equal to the source's) and stored
// in one archive file: an SQLite database holding each file in chunks, its size and SHA-256,
// and the rows of its tables. Restore rebuilds the files in a new folder beside the target,
// checks them the same way and only then puts the folder in the target's place (what the
// folder held besides its databases moves along).
//
// PostgreSQL: `pg_dump -Fc` of the whole database, from a snapshot in which its tables were
// counted; the archive is read back with `pg_restore --list` and its tables compared with
// the database's. The counts and the archive's SHA-256 go to FILE.counts. Restore runs
// `pg_restore --clean --if-exists --no-owner` in one transaction, leaving the extensions the
// database already has as they are, and then compares the rows of the tables with FILE.counts.
//
// Passwords reach pg_dump / pg_restore through a private password file, never the command
// line. Every file written is the user's alone (0600).
#pragma once

#include <QString>
#include <functional>

class QTextStream;

namespace tamvex {

struct AdminSource;

// Exit codes: 0 done, 1 refused or failed (nothing changed), 2 usage.
int backupSource(const AdminSource& source, const QString& file, QTextStream& out);
// Replaces the data source with the archive's copy. A data source that holds anything is
// replaced only when `yes`, or when `ask` (when given) answers its question with true.
using RestoreQuestion = std::function<bool(const QString& question)>;
int restoreSource(const AdminSource& source, const QString& file, bool yes, QTextStream& out,
                  const RestoreQuestion& ask = {});

// The file beside a PostgreSQL archive that holds its SHA-256 and the rows of its tables.
QString countsFileOf(const QString& archive);

}  // namespace tamvex
