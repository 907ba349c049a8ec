#include "demo/registers/DemoRunLog.h"

#include "core/schema/shared_tables/RunLogTable.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"

namespace tamvex {

qint64 addRunLogDemoRows(Db& db, const QString& owner, const QDate& day)
{
    if (!day.isValid()) return 0;
    ensureRunLogTable(db, owner);
    // Again: the day's runs once.
    db.exec(QStringLiteral("DELETE FROM %1 WHERE STARTED = :D").arg(qualified(owner, QString::fromLatin1(kRunLog.name))),
            {{QStringLiteral("D"), day}});
    struct Run {
        const char* user;
        const char* screen;
        const char* run;
        const char* key;  // the table's key, %1 the day; empty: none replaced
        QTime at;
        int seconds;
        qint64 rows;
        const char* outcome;
    };
    const QString dayKey = day.toString(Qt::ISODate);
    const Run runs[] = {
        {"CLERK", "MG01/MG05/MG11 File Import", "Import", "", QTime(9, 12, 4), 6, 0, "error: MG01.csv line 3: Amount is not a number"},
        {"CLERK", "MG01/MG05/MG11 File Import", "Import", "", QTime(9, 14, 40), 9, 2480, "done"},
        {"ADMIN", "Stamp Posting", "Post", "PARTYTRN WDATE=%1|BILLNO^STAMP/", QTime(18, 5, 10), 3, 412, "done"},
        {"ADMIN", "TDS ENTRY", "Post", "", QTime(18, 20, 0), 2, 36, "done"},
    };
    qint64 n = 0;
    for (const Run& r : runs) {
        RunLogEntry e;
        e.user = QString::fromLatin1(r.user);
        e.workstation = QStringLiteral("BACKOFFICE-1");
        e.screen = QString::fromLatin1(r.screen);
        e.run = QString::fromLatin1(r.run);
        e.key = *r.key ? QString(owner + QLatin1Char('.') + QString::fromLatin1(r.key)).arg(dayKey) : QString();
        e.started = QDateTime(day, r.at);
        e.ended = e.started.addSecs(r.seconds);
        e.rows = r.rows;
        e.outcome = QString::fromLatin1(r.outcome);
        writeRunLog(db, owner, e);
        ++n;
    }
    return n;
}

}  // namespace tamvex
