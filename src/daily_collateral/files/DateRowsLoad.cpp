#include "daily_collateral/files/DateRowsLoad.h"

#include "core/rules/ReplaceRows.h"
#include "core/schema/OwnTable.h"
#include "core/session/Session.h"

namespace tamvex::daily {

void replaceDateRows(Session& s, const OwnTable& table, const QString& what, const QDate& date)
{
    RowReplace(s, {what, runDateText(date)}).replaceDate(s.table(QString::fromLatin1(table.name)), QStringLiteral("WDATE"), date);
}

}  // namespace tamvex::daily
