// How PostgreSQL plans the securities movement statement. Elsewhere nothing changes.
#pragma once

#include <QString>

namespace tamvex {

class Db;

namespace weekly {

// Runs the scope's statements without JIT compilation: compiling the movement statement's
// many sets costs more than the statement itself. The connection's own value comes back at
// the end; other connections never see it.
class WithoutJit {
public:
    explicit WithoutJit(Db& db);
    ~WithoutJit();
    WithoutJit(const WithoutJit&) = delete;
    WithoutJit& operator=(const WithoutJit&) = delete;

private:
    Db& db_;
    QString before_;  // empty on SQLite
};

}  // namespace weekly
}  // namespace tamvex
