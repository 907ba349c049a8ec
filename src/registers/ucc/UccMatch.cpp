#include "registers/ucc/UccMatch.h"

#include "core/schema/import_tables/ClearingImportTables.h"
#include "core/session/Session.h"

namespace tamvex::registers {

UccMatchQuery uccMatchQuery(Session& session, const QDate& date, const QString& segment)
{
    ensureTable(session, kUccCode);
    UccMatchQuery q;
    q.binds = {{"D", date}, {"S", segment}};
    q.sql = QStringLiteral(
                "SELECT U.CODE AS UCC_CODE, U.PANNO AS UCC_PANNO, U.EMAIL AS UCC_EMAIL, U.MOBILENO AS UCC_MOBILE,"
                " U.ACTIVE AS UCC_ACTIVE, P.ITAXNO, P.EMAILNO, P.MOBILENOS, P.ACSTATUS,"
                " SUBSTR(P.ACTIVEFLAG, 1, 1) AS NSECM"
                " FROM %1 U JOIN %2 P ON P.PAR_CODE = U.CODE"
                " WHERE U.TDATE = :D AND U.EXCH = 'NSE' AND U.SEG = :S"
                " AND (U.ACTIVE = 'Y' OR NVL(P.ACSTATUS, 'Enabled') = 'Enabled')"
                " AND NVL(CONCAT(TRIM(U.PANNO), UPPER(TRIM(U.EMAIL)), TRIM(U.MOBILENO), TRIM(U.ACTIVE)), '~')"
                " <> UPPER(CONCAT(P.ITAXNO, UPPER(P.EMAILNO), P.MOBILENOS,"
                " CASE WHEN SUBSTR(P.ACTIVEFLAG, 1, 1) = '1' THEN 'Y' ELSE 'N' END))"
                " ORDER BY U.CODE")
                .arg(session.table(QString::fromLatin1(kUccCode.name)), session.table(QStringLiteral("PARTYMST")));
    return q;
}

qint64 uccRegistrations(Session& session, const QDate& date, const QString& segment)
{
    ensureTable(session, kUccCode);
    return session.db()
        .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE TDATE = :D AND EXCH = 'NSE' AND SEG = :S")
                    .arg(session.table(QString::fromLatin1(kUccCode.name))),
                {{"D", date}, {"S", segment}})
        .toLongLong();
}

QDate latestUccDate(Session& session)
{
    ensureTable(session, kUccCode);
    const auto row = session.db().first(QStringLiteral("SELECT MAX(TDATE) FROM %1 WHERE EXCH = 'NSE'")
                                            .arg(session.table(QString::fromLatin1(kUccCode.name))));
    return row ? row->date(0) : QDate();
}

QString uccMatchFileName(const QDate& date, const QString& segment)
{
    return QStringLiteral("UCC_") + date.toString(QStringLiteral("ddMMyyyy")) + QLatin1Char('_') + segment +
           QStringLiteral(".xls");
}

}  // namespace tamvex::registers
