// Database sequences: a native sequence on PostgreSQL, a counter table on SQLite.
// nextval is safe when several connections draw at once; currval is per connection.
//
// SQLite keeps one row per sequence in OWNER.TAMVEX_SEQUENCES, drawn with one UPDATE in
// a write transaction (the caller's, or a short one of its own), and this connection's
// last values in a TEMP table. Unlike a native sequence, a draw made inside a caller's
// transaction that rolls back is given out again later.
#pragma once

#include <QString>

namespace tamvex {
class Db;

namespace sequences {

void create(Db& db, const QString& owner, const QString& name, qint64 start = 1);  // no-op when present
bool exists(Db& db, const QString& owner, const QString& name);  // false for a name that is no Ident
qint64 nextval(Db& db, const QString& owner, const QString& name);                  // DbError when missing
qint64 currval(Db& db, const QString& owner, const QString& name);  // throws DbError before a nextval

}  // namespace sequences
}  // namespace tamvex
