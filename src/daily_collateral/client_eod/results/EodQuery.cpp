#include "daily_collateral/client_eod/results/EodQuery.h"

#include "core/session/Session.h"
#include "platform/ui/FileExport.h"

namespace tamvex::daily {

bool viewHasRows(Session& session, const EodQuery& view, const QString& what)
{
    if (session.db().first(QStringLiteral("SELECT 1 FROM (%1) V LIMIT 1").arg(view.sql), view.binds)) return true;
    tellNoDataFound(session.ui(), what);
    return false;
}

QString eodInList(const QString& column, const QString& prefix, const QString& box, Binds& binds)
{
    if (box.isEmpty()) return QStringLiteral("1 = 0");
    QStringList names;
    const QStringList pieces = box.split(QLatin1Char(','));
    for (int i = 0; i < pieces.size(); ++i) {
        const QString name = prefix + QString::number(i);
        names << QLatin1Char(':') + name;
        binds.push_back({name, pieces[i]});
    }
    return QStringLiteral("%1 IN (%2)").arg(column, names.join(QStringLiteral(", ")));
}

}  // namespace tamvex::daily
