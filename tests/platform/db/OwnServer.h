// A PostgreSQL server of the test's own, made in a temp folder (trust logins, a free port),
// that a test stops and starts again under open connections. Not ready when this machine has
// no server binaries; stopped and removed when destroyed.
#pragma once

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/db/Db.h"
#include "support/Engines.h"

namespace tamvex::test {

// Whether the engines under test take in PostgreSQL.
inline bool postgresUnderTest()
{
    const std::vector<Engine> engines = enginesUnderTest();
    return std::find(engines.begin(), engines.end(), Engine::Postgres) != engines.end();
}

class OwnServer {
public:
    OwnServer()
    {
        const QStringList bins = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        if (bins.isEmpty()) return;
        bin_ = QStringLiteral("/usr/lib/postgresql/%1/bin/").arg(bins.last());
        if (!dir_.isValid()) return;
        data_ = dir_.filePath(QStringLiteral("data"));
        if (geteuid() == 0) {  // the server refuses to run as root
            asUser_ = {QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--")};
            QProcess::execute(QStringLiteral("chown"), {QStringLiteral("postgres"), dir_.path()});
        }
        port_ = freePort();
        if (port_ == 0) return;
        ready_ = run(QStringLiteral("initdb"), {QStringLiteral("-D"), data_, QStringLiteral("-U"), QStringLiteral("tamvex"),
                                                 QStringLiteral("--auth=trust"), QStringLiteral("-E"), QStringLiteral("UTF8")}) &&
                 start();
    }
    ~OwnServer()
    {
        if (!data_.isEmpty()) stop(QStringLiteral("immediate"));
    }
    OwnServer(const OwnServer&) = delete;
    OwnServer& operator=(const OwnServer&) = delete;

    bool ready() const { return ready_; }
    bool start()
    {
        return run(QStringLiteral("pg_ctl"),
                   {QStringLiteral("-D"), data_, QStringLiteral("-w"), QStringLiteral("-l"), dir_.filePath(QStringLiteral("log")),
                    QStringLiteral("-o"),
                    QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1 -c fsync=off").arg(port_).arg(dir_.path()),
                    QStringLiteral("start")});
    }
    // "fast": the sessions are ended and the server shuts down cleanly; "immediate": it
    // stops at once, as a crash or a power cut would.
    bool stop(const QString& mode = QStringLiteral("fast"))
    {
        return run(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), data_, QStringLiteral("-m"), mode, QStringLiteral("-w"), QStringLiteral("stop")});
    }
    ConnectInfo info() const
    {
        ConnectInfo ci;
        ci.engine = Engine::Postgres;
        ci.host = QStringLiteral("127.0.0.1");
        ci.port = port_;
        ci.database = QStringLiteral("postgres");
        ci.user = QStringLiteral("tamvex");
        return ci;
    }

private:
    static int freePort()
    {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0) return 0;
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        int port = 0;
        if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
            port = ntohs(a.sin_port);
        close(fd);
        return port;
    }
    bool run(const QString& tool, const QStringList& args)
    {
        QProcess p;
        if (asUser_.isEmpty()) p.start(bin_ + tool, args);
        else p.start(QStringLiteral("runuser"), asUser_ + QStringList{bin_ + tool} + args);
        return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    QTemporaryDir dir_;
    QString bin_, data_;
    QStringList asUser_;
    int port_ = 0;
    bool ready_ = false;
};

}  // namespace tamvex::test
