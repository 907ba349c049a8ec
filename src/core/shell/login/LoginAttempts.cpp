#include "core/shell/login/LoginAttempts.h"

#include <QDateTime>
#include <algorithm>

#include "core/rules/PostingStamp.h"
#include "core/schema/shared_tables/RunLogTable.h"
#include "core/session/Session.h"
#include "platform/db/Catalog.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"

namespace tamvex::login_attempts {

namespace {

constexpr int kFreeFailures = 2;        // failures before the first wait
constexpr int kFirstWait = 5;           // seconds
constexpr int kLongestWait = 300;       // seconds
constexpr int kWindow = 3600;           // seconds a failure counts
constexpr int kRowsRead = 30;

// The user id as the run log keeps it.
QString logged(const QString& userId)
{
    return userId.simplified().toUpper().left(textWidth(kRunLog, QStringLiteral("USERID")));
}

}  // namespace

int waitAfter(int failures)
{
    if (failures <= kFreeFailures) return 0;
    int wait = kFirstWait;
    for (int n = kFreeFailures + 1; n < failures && wait < kLongestWait; ++n) wait *= 2;
    return std::min(wait, kLongestWait);
}

Standing standing(Session& session, const QString& userId)
{
    Standing out;
    Db& db = session.db();
    if (!Catalog(db).tableExists(session.USER, QString::fromLatin1(kRunLog.name))) return out;
    const QDateTime now = serverNow(db);
    const QDateTime since = now.addSecs(-kWindow);
    const std::vector<Row> rows = db.rows(
        QStringLiteral("SELECT STARTED, STARTED_TIME, OUTCOME FROM %1 WHERE USERID = :U AND SCREEN = :S AND STARTED >= :D"
                       " ORDER BY RUN_ID DESC LIMIT %2")
            .arg(session.table(QString::fromLatin1(kRunLog.name)))
            .arg(kRowsRead),
        {{QStringLiteral("U"), logged(userId)}, {QStringLiteral("S"), QString::fromLatin1(kScreen)}, {QStringLiteral("D"), since.date()}});
    QDateTime last;
    for (const Row& row : rows) {
        const QDateTime at(row.date(0), QTime::fromString(row.text(1), QStringLiteral("HH:mm:ss")));
        if (!at.isValid() || at < since || !row.text(2).startsWith(QLatin1String("refused"))) break;
        if (out.failures++ == 0) last = at;
    }
    if (out.failures > 0) out.waitSeconds = int(std::max<qint64>(0, waitAfter(out.failures) - last.secsTo(now)));
    return out;
}

void log(Session& session, const QString& userId, const char* run, const QString& outcome, qint64 rows, const QString& key)
{
    try {
        Db& db = session.db();
        RunLogEntry e;
        e.user = logged(userId);
        e.workstation = workstationName();
        e.screen = QString::fromLatin1(kScreen);
        e.run = QString::fromLatin1(run);
        e.key = key;
        e.started = e.ended = serverNow(db);
        e.rows = rows;
        e.outcome = outcome;
        writeRunLog(db, session.USER, e);
    } catch (const std::exception& error) {
        qWarning("login: could not log the attempt of %s (%s): %s", qPrintable(logged(userId)), qPrintable(outcome),
                 error.what());
    }
}

}  // namespace tamvex::login_attempts
