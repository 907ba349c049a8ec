#include "registers/run_log/RunLog.h"

#include "core/schema/RunLogTable.h"
#include "core/session/Session.h"
#include "platform/db/Catalog.h"
#include "platform/db/Db.h"

namespace tamvex::registers {

namespace {

QString at(const QDate& date, const QString& time)
{
    return date.isValid() ? date.toString(QStringLiteral("dd-MM-yyyy")) + QLatin1Char(' ') + time : QString();
}

}  // namespace

std::vector<RunLogLine> listRunLog(Session& session, const RunLogOptions& o)
{
    std::vector<RunLogLine> out;
    Db& db = session.db();
    if (!Catalog(db).tableExists(session.USER, QString::fromLatin1(kRunLog.name))) return out;
    QString sql = QStringLiteral("SELECT STARTED, STARTED_TIME, ENDED, ENDED_TIME, USERID, WORKSTATION, SCREEN, RUN, RUN_KEY,"
                                 " ROWS_WRITTEN, OUTCOME FROM %1 WHERE STARTED BETWEEN :F AND :T")
                      .arg(session.table(QString::fromLatin1(kRunLog.name)));
    Binds binds{{QStringLiteral("F"), o.from}, {QStringLiteral("T"), o.to}};
    const QString user = o.user.trimmed().toUpper();
    if (!user.isEmpty()) {
        sql += QStringLiteral(" AND UPPER(USERID) = :U");
        binds.push_back({QStringLiteral("U"), user});
    }
    sql += QStringLiteral(" ORDER BY STARTED, STARTED_TIME, RUN_ID");
    Result rs = db.query(sql, binds);
    while (rs.next()) {
        const Row& r = rs.row();
        out.push_back({at(r.date(0), r.text(1)), at(r.date(2), r.text(3)), r.text(4), r.text(5), r.text(6), r.text(7),
                       r.text(8), r.i64(9), r.text(10)});
    }
    return out;
}

}  // namespace tamvex::registers
