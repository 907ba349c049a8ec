// Database sequences: a native sequence on PostgreSQL, a counter table on SQLite.
// nextval is safe when several connections draw at once; currval is per connection.
//
// SQLite keeps one row per sequence in OWNER.TAMVEX_SEQUENCES, drawn with one UPDATE in
// a write transaction (the caller's, or a short one of its own), and this connection's
// last values in a TEMP table. Unlike a native sequence, a draw made inside a caller's
// transaction that rolls back is given out again later.
#pragma once

#include <QString>
#include <vector>

namespace tamvex {
class Db;

namespace sequences {

void create(Db& db, const QString& owner, const QString& name, qint64 start = 1);  // no-op when present
bool exists(Db& db, const QString& owner, const QString& name);  // false for a name that is no Ident
qint64 nextval(Db& db, const QString& owner, const QString& name);                  // DbError when missing
qint64 currval(Db& db, const QString& owner, const QString& name);  // throws DbError before a nextval
// n values in one statement, ascending (on SQLite consecutive; on PostgreSQL another
// connection's draws may fall between them); currval is then the last. Empty for n <= 0.
std::vector<qint64> nextvals(Db& db, const QString& owner, const QString& name, qint64 n);

}  // namespace sequences
}  // namespace tamvex
