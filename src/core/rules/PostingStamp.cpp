#include "core/rules/PostingStamp.h"

#include <QSysInfo>

#include "core/session/Session.h"
#include "platform/db/Db.h"

namespace tamvex {

QDateTime serverNow(Db& db)
{
    const QString sql = db.engine() == Engine::Postgres
                            ? QStringLiteral("SELECT TO_CHAR(LOCALTIMESTAMP, 'YYYY-MM-DD HH24:MI:SS')")
                            : QStringLiteral("SELECT strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')");
    const QString text = db.scalar(sql).toString();
    const QDateTime at = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!at.isValid()) throw DbError(QStringLiteral("The server gave no readable time: %1").arg(text), sql);
    return at;
}

QString workstationName()
{
    const QString name = QSysInfo::machineHostName();
    return name.left(50);  // MACHINEIP is 50 wide
}

namespace postings {

Stamp postingStamp(Session& session)
{
    const QDateTime now = serverNow(session.db());
    const QString machine = session.gPostExtra.isEmpty() ? workstationName() : session.gPostExtra;
    return Stamp{session.gUserId.trimmed().toUpper(), now.date(), now.time(), machine};
}

}  // namespace postings
}  // namespace tamvex
