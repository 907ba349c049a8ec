// tamvex-admin upgrade: as the owner, makes what check finds missing and stamps the data source.
#pragma once

#include <QString>
#include <functional>

class QTextStream;

namespace tamvex {

struct AdminSource;

struct UpgradeOptions {
    bool yes = false;  // upgrade without asking
    // Asks the one question before anything changes ("Upgrade SYSADM: create 3 program tables,
    // build 17 back-office indexes, ...? [y/N]"); true for yes, and false changes nothing.
    std::function<bool(const QString& question)> ask;
};

// 0 done (or nothing to do), 1 refused or something left missing, 2 no connection.
int upgradeSource(const AdminSource& src, const UpgradeOptions& options, QTextStream& out);

}  // namespace tamvex
