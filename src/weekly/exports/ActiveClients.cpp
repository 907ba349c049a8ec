#include "weekly/exports/ActiveClients.h"

#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/db/Ddl.h"

namespace tamvex::exports {

QDate yearAgo(const QDate& date) { return date.addMonths(-12); }

void MAXTRDATE(Session& session, const QDate& from, const QDate& to)
{
    Db& db = session.db();
    const QVariant f = from.isValid() ? QVariant(from) : QVariant();
    const QVariant t = to.isValid() ? QVariant(to) : QVariant();
    ddl::dropTempTable(db, QString::fromLatin1(kActiveClientTable));
    ddl::createTempTableAs(
        db, QString::fromLatin1(kActiveClientTable),
        QStringLiteral("SELECT CODE FROM (SELECT PARTY_CD AS CODE FROM %1 WHERE WDATE BETWEEN :F AND :T GROUP BY PARTY_CD"
                       " UNION ALL SELECT CLIENTCD FROM %2 WHERE TRXTYPE = 'C' AND DDATE BETWEEN :F AND :T"
                       " GROUP BY CLIENTCD) a GROUP BY CODE")
            .arg(session.table(QStringLiteral("PARTYTRN")), session.table(QStringLiteral("DEMATLGR"))),
        {{QStringLiteral("F"), f}, {QStringLiteral("T"), t}});
}

}  // namespace tamvex::exports
