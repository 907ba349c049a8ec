#include "daily_collateral/client_eod/calc/CalcPreparation.h"

#include "core/schema/import_tables/ClearingImportTables.h"
#include "core/session/Session.h"
#include "daily_collateral/client_eod/ClientEodTables.h"
#include "platform/db/Db.h"

namespace tamvex::daily {

void ensureCalcPreparationTables(Session& session)
{
    ensureTable(session, kLatestMargin);
    ensureTable(session, kUccSegment);
}

qint64 raiseLatestMargins(Session& session, const QDate& date, double percent)
{
    // Rows that already hold the raised margin are left as they are (a second Calc of the day).
    return session.db().exec(QStringLiteral("UPDATE %1 SET MARGIN_P = MARGIN + MARGIN * :P / 100 WHERE WDATE = :D"
                                            " AND (MARGIN_P IS NULL OR MARGIN IS NULL OR MARGIN_P <> MARGIN + MARGIN * :P / 100)")
                                 .arg(session.table(QStringLiteral("LATEST_MARGIN"))),
                             {{QStringLiteral("P"), percent}, {QStringLiteral("D"), date}});
}

qint64 deactivateUnlistedSegments(Session& session, const QDate& date)
{
    const QString ucc = session.table(QStringLiteral("UCC_CODE")), listed = session.table(QStringLiteral("UCC_SEGMENT"));
    return session.db().exec(QStringLiteral("UPDATE %1 AS U SET ACTIVE = 'N' WHERE U.TDATE = :D AND NVL(U.ACTIVE, 'Y') <> 'N'"
                                            " AND EXISTS (SELECT 1 FROM %2 L WHERE L.CODE = U.CODE)"
                                            " AND NOT EXISTS (SELECT 1 FROM %2 L WHERE L.CODE = U.CODE AND L.SEG = U.SEG)")
                                 .arg(ucc, listed),
                             {{QStringLiteral("D"), date}});
}

void prepareCalc(Session& session, const QDate& date, double percent)
{
    ensureCalcPreparationTables(session);
    ensureTable(session, kUccCode);
    Transaction tx(session.db());
    raiseLatestMargins(session, date, percent);
    deactivateUnlistedSegments(session, date);
    tx.commit();
}

}  // namespace tamvex::daily
