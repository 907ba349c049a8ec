// The SQL text of a statement as SQLite is given it.
#pragma once

#include <QByteArray>

namespace tamvex::sqlitetext {

// NVL(a, b) becomes COALESCE(a, b): the same value, but SQLite's built-in runs inside the
// statement, where the program's NVL is a function call (and a copy of its value) per row.
// Text inside quotes and comments, and names that only contain NVL, are left alone.
QByteArray forSqlite(const QByteArray& utf8);

}  // namespace tamvex::sqlitetext
