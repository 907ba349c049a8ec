#include "balance_report/allocation/BalanceWork.h"

#include <QStringList>

#include "core/schema/OwnTable.h"
#include "core/session/Session.h"
#include "daily_collateral/tables/BrokerTables.h"
#include "platform/db/Catalog.h"

#include <stdexcept>

namespace tamvex::balance {

QString listCondition(const QString& column, const QString& list, const QString& prefix, Binds& binds)
{
    if (list.isEmpty()) return QStringLiteral("1 = 0");
    QStringList names;
    const QStringList pieces = list.split(QLatin1Char(','));
    for (int i = 0; i < pieces.size(); ++i) {
        const QString name = prefix + QString::number(i);
        names << QLatin1Char(':') + name;
        binds.push_back({name, pieces[i]});
    }
    return QStringLiteral("%1 IN (%2)").arg(column, names.join(QStringLiteral(", ")));
}

std::optional<BrokerCash> brokerCash(Session& session, const QDate& date)
{
    if (!date.isValid()) return std::nullopt;
    ensureTable(session, daily::kCashAllocate);
    const auto row = session.db().first(
        QStringLiteral("SELECT * FROM %1 WHERE WDATE = :D LIMIT 1").arg(session.table(daily::kCashAllocate.name)),
        {{QStringLiteral("D"), date}});
    if (!row) return std::nullopt;
    BrokerCash out;
    for (const QString& s : daily::collateralSegments()) {
        out.cash.insert(s, paise(row->value(s + QStringLiteral("_CASH"))));
        out.nonFunded.insert(s, paise(row->value(s + QStringLiteral("_NONFUNDED_BG"))));
    }
    if (!row->isNull(QStringLiteral("BANKBALANCE"))) out.bankBalance = paise(row->value(QStringLiteral("BANKBALANCE")));
    return out;
}

}  // namespace tamvex::balance
