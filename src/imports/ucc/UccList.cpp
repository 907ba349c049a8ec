#include "imports/ucc/UccList.h"

#include "core/rules/DateRoutines.h"
#include "core/schema/import_tables/ClearingImportTables.h"
#include "core/session/Session.h"
#include "platform/ui/Ui.h"

namespace tamvex {

UccListQuery registrationList(Session& session, const UccFilter& filter)
{
    UccListQuery q;
    q.sql = QStringLiteral("SELECT TDATE, CODE, EXCH, SEG, ACTIVE FROM %1 WHERE 1 = 1")
                .arg(session.table(QString::fromLatin1(kUccCode.name)));
    if (!filter.dateText.isEmpty()) {
        q.sql += QStringLiteral(" AND TDATE = :D");
        q.binds.push_back({QStringLiteral("D"), ToServerDate(session, filter.dateText)});
    }
    if (!filter.segment.isEmpty()) {
        q.sql += QStringLiteral(" AND SEG = :S");
        q.binds.push_back({QStringLiteral("S"), filter.segment});
    }
    if (!filter.exchange.isEmpty()) {
        q.sql += QStringLiteral(" AND EXCH = :E");
        q.binds.push_back({QStringLiteral("E"), filter.exchange});
    }
    q.sql += QStringLiteral(" ORDER BY TDATE, CODE, EXCH, SEG");
    return q;
}

QDate latestRegistrationDate(Session& session, const QDate& day)
{
    const auto row = session.db().first(QStringLiteral("SELECT MAX(TDATE) FROM %1 WHERE TDATE <= :D")
                                            .arg(session.table(QString::fromLatin1(kUccCode.name))),
                                        {{QStringLiteral("D"), day}});
    const QDate latest = row ? row->date(0) : QDate();
    return latest.isValid() ? latest : day;
}

QString registrationListWhat(const UccFilter& filter)
{
    QString what = filter.dateText.isEmpty() ? QStringLiteral("the registrations of any date")
                                             : QStringLiteral("the registrations of %1").arg(filter.dateText);
    if (!filter.segment.isEmpty()) what += QStringLiteral(", Seg %1").arg(filter.segment);
    if (!filter.exchange.isEmpty()) what += QStringLiteral(", Exch %1").arg(filter.exchange);
    return what;
}

qint64 updateRegistration(Session& session, const UccEdit& edit)
{
    if (const auto wide = overWide(kUccCode, {{QStringLiteral("ACTIVE"), edit.active}}))
        throw DbError(QStringLiteral("%1 is too long for its column").arg(*wide));
    // An empty box matches no row (it binds NULL).
    const QVariant date = edit.dateText.isEmpty() ? QVariant() : QVariant(ToServerDate(session, edit.dateText));
    const qint64 changed = session.db().exec(
        QStringLiteral("UPDATE %1 SET ACTIVE = :A WHERE TDATE = :D AND CODE = :C AND EXCH = :E AND SEG = :S")
            .arg(session.table(QString::fromLatin1(kUccCode.name))),
        {{QStringLiteral("A"), edit.active},
         {QStringLiteral("D"), date},
         {QStringLiteral("C"), edit.code},
         {QStringLiteral("E"), edit.exchange},
         {QStringLiteral("S"), edit.segment}});
    if (changed > 0)
        session.ui().message(QStringLiteral("Record Update Successfully"), QStringLiteral("Message"), Icon::Information);
    else
        session.ui().message(QStringLiteral("No registration matches the Date, Code, Exch and Seg: nothing was updated!"),
                             QStringLiteral("Validate"), Icon::Information);
    return changed;
}

}  // namespace tamvex
