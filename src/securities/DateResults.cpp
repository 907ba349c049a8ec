#include "securities/DateResults.h"

#include "core/rules/ReplaceRows.h"
#include "core/schema/shared_tables/SecuritiesTables.h"
#include "core/session/Session.h"

namespace tamvex {

namespace {

QString tableOf(Session& session, const OwnTable& table)
{
    ensureTable(session, table);
    return session.table(QString::fromLatin1(table.name));
}

}  // namespace

qint64 replaceDematAllocation(Session& session, RowReplace& replace, const QDate& wdate, const QString& type)
{
    const QString table = tableOf(session, kDematAllocation);
    if (type.isEmpty()) return replace.replaceDate(table, QStringLiteral("WDATE"), wdate);
    return replace.replace(table, dateKey(wdate), QStringLiteral("WDATE = :D AND TYPE = :T"),
                           {{QStringLiteral("D"), wdate}, {QStringLiteral("T"), type}});
}

qint64 replaceT5DebitRange(Session& session, RowReplace& replace, const QDate& tdate)
{
    const QString debits = tableOf(session, kT5DebitRange);
    const QString details = tableOf(session, kT5DebitDetailRange);
    replace.lock({{debits, dateKey(tdate)}, {details, dateKey(tdate)}});
    return replace.replaceDate(debits, QStringLiteral("TDATE"), tdate) +
           replace.replaceDate(details, QStringLiteral("TDATE"), tdate);
}

qint64 replaceEarlyPayin(Session& session, RowReplace& replace, const QDate& creditDate)
{
    return replace.replaceDate(tableOf(session, kEarlyPayin), QStringLiteral("DDATE"), creditDate);
}

}  // namespace tamvex
