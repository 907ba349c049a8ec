#include "daily_collateral/files/DateRowsLoad.h"

#include "core/rules/ReplaceRows.h"
#include "core/schema/OwnTable.h"
#include "core/session/Session.h"

namespace tamvex::daily {

BulkLoadOptions replacingDateRows(Session& s, const OwnTable& table, const QString& what, const QDate& date)
{
    RowReplace(s, {what, runDateText(date)}).replaceDate(s.table(QString::fromLatin1(table.name)), QStringLiteral("WDATE"), date);
    BulkLoadOptions o;
    o.owner = s.USER;
    o.table = QString::fromLatin1(table.name);
    return o;
}

}  // namespace tamvex::daily
