// tamvex-admin upgrade: as the owner, makes what check finds missing and stamps the data source.
#pragma once

#include <QString>
#include <functional>

class QTextStream;

namespace tamvex {

struct AdminSource;

struct UpgradeOptions {
    bool yes = false;  // build the missing back-office indexes without asking
    // Asks the question ("Create 17 indexes? [y/N]"); true for yes.
    std::function<bool(const QString& question)> ask;
};

// 0 done (or nothing to do), 1 refused or something left missing, 2 no connection.
int upgradeSource(const AdminSource& src, const UpgradeOptions& options, QTextStream& out);

}  // namespace tamvex
