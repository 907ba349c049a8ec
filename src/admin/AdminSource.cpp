#include "admin/AdminSource.h"

#include <QDir>
#include <QFileInfo>

namespace tamvex {

ConnectInfo AdminSource::connectInfo() const
{
    if (engine == Engine::Sqlite) {
        ConnectInfo ci;
        ci.engine = Engine::Sqlite;
        ci.folder = QDir(folder).absolutePath();
        return ci;
    }
    QString keywords = conninfo;
    if (!service.isEmpty()) keywords += QStringLiteral(" service=") + service;
    return postgresConnectInfo(keywords);
}

QString AdminSource::describe() const
{
    const ConnectInfo ci = connectInfo();
    if (ci.engine == Engine::Sqlite) return QStringLiteral("sqlite folder %1").arg(QDir::toNativeSeparators(ci.folder));
    QString where;
    if (!ci.service.isEmpty()) where = QStringLiteral("service %1").arg(ci.service);
    if (!ci.host.isEmpty() || ci.port > 0 || !ci.database.isEmpty()) {
        if (!where.isEmpty()) where += QLatin1Char(' ');
        where += QStringLiteral("%1:%2/%3").arg(ci.host.isEmpty() ? QStringLiteral("local") : ci.host).arg(ci.port).arg(ci.database);
    }
    return QStringLiteral("postgres %1").arg(where);
}

std::unique_ptr<Db> openAdminSource(const AdminSource& src)
{
    const ConnectInfo ci = src.connectInfo();
    if (ci.engine == Engine::Sqlite && !QFileInfo(ci.folder).isDir())
        throw DbError(QStringLiteral("The folder %1 does not exist.").arg(QDir::toNativeSeparators(ci.folder)));
    return Db::open(ci);
}

}  // namespace tamvex
