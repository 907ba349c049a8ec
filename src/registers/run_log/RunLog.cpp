#include "registers/run_log/RunLog.h"

#include "core/schema/shared_tables/RunLogTable.h"
#include "core/session/Session.h"
#include "platform/db/Catalog.h"
#include "platform/db/Db.h"

namespace tamvex::registers {

std::optional<Result> queryRunLog(Session& session, const RunLogOptions& o)
{
    Db& db = session.db();
    if (!Catalog(db).tableExists(session.USER, QString::fromLatin1(kRunLog.name))) return std::nullopt;
    QString sql =
        QStringLiteral("SELECT CASE WHEN STARTED IS NOT NULL THEN CONCAT(CONCAT(TO_CHAR(STARTED, 'DD-MM-YYYY'), ' '), STARTED_TIME) END"
                       " AS STARTED_AT, CASE WHEN ENDED IS NOT NULL THEN CONCAT(CONCAT(TO_CHAR(ENDED, 'DD-MM-YYYY'), ' '), ENDED_TIME) END"
                       " AS ENDED_AT, USERID, WORKSTATION, SCREEN, RUN, RUN_KEY, ROWS_WRITTEN, OUTCOME FROM %1"
                       " WHERE STARTED BETWEEN :F AND :T")
            .arg(session.table(QString::fromLatin1(kRunLog.name)));
    Binds binds{{QStringLiteral("F"), o.from}, {QStringLiteral("T"), o.to}};
    const QString user = o.user.trimmed().toUpper();
    if (!user.isEmpty()) {
        sql += QStringLiteral(" AND UPPER(USERID) = :U");
        binds.push_back({QStringLiteral("U"), user});
    }
    sql += QStringLiteral(" ORDER BY STARTED, STARTED_TIME, RUN_ID");
    return db.query(sql, binds);
}

std::vector<RunLogLine> listRunLog(Session& session, const RunLogOptions& o)
{
    std::vector<RunLogLine> out;
    std::optional<Result> rs = queryRunLog(session, o);
    if (!rs) return out;
    while (rs->next()) {
        const Row& r = rs->row();
        out.push_back({r.text(0), r.text(1), r.text(2), r.text(3), r.text(4), r.text(5), r.text(6), r.i64(7), r.text(8)});
    }
    return out;
}

}  // namespace tamvex::registers
