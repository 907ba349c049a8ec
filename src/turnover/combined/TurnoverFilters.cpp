#include "turnover/combined/TurnoverFilters.h"

#include <QStringList>

namespace tamvex::turnover {

void bindOnce(Binds& binds, const QString& name, const QVariant& value)
{
    for (const Bind& b : binds)
        if (b.name == name) return;
    binds.push_back({name, value});
}

QString clientConditions(const TurnoverOptions& o, const QString& p, Binds& binds)
{
    QString sql;
    if (!o.client.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND %1.PAR_CODE = :TO_CLIENT").arg(p);
        bindOnce(binds, QStringLiteral("TO_CLIENT"), o.client);
    }
    if (!o.branch.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND %1.BRANCHIND = :TO_BRANCH").arg(p);
        bindOnce(binds, QStringLiteral("TO_BRANCH"), o.branch);
    }
    if (!o.rmCode.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND NVL(%1.RMCODE, 'RM') = :TO_RM").arg(p);
        bindOnce(binds, QStringLiteral("TO_RM"), o.rmCode);
    }
    if (o.withoutTm) sql += QStringLiteral(" AND NVL(%1.BRANCHIND, 'HO') NOT LIKE 'TM%'").arg(p);
    return sql;
}

QString settlementTypeCondition(const TurnoverOptions& o, const QString& column, Binds& binds)
{
    if (o.ignoreSettTypes.trimmed().isEmpty()) return {};
    QStringList marks;
    int i = 0;
    for (const QString& code : o.ignoreSettTypes.split(QLatin1Char(','))) {
        if (code.isEmpty()) continue;
        const QString name = QStringLiteral("TO_ST%1").arg(i++);
        bindOnce(binds, name, code);
        marks << QLatin1Char(':') + name;
    }
    if (marks.isEmpty()) return {};
    return QStringLiteral(" AND SUBSTR(%1, 1, 2) NOT IN (%2)").arg(column, marks.join(QStringLiteral(", ")));
}

QString notAmong(const QString& column, const QString& table, const QString& code)
{
    return QStringLiteral(" AND %1 NOT IN (SELECT %3 FROM %2 WHERE %3 IS NOT NULL)").arg(column, table, code);
}

QString turnoverPrice(const TurnoverOptions& o, const QString& t)
{
    if (o.turnoverOn != QLatin1String("S+P")) return QStringLiteral("%1.TRADEPRICE").arg(t);
    if (o.companyName.startsWith(QLatin1String("SORLEN")))
        return QStringLiteral("CASE WHEN %1.TRADESTATUS = 'EX' THEN %1.STRIKEPRICE + %1.TRADEPRICE ELSE %1.TRADEPRICE END").arg(t);
    return QStringLiteral("(%1.STRIKEPRICE + %1.TRADEPRICE)").arg(t);
}

QString cashLabel(const TurnoverOptions& o, const QString& settColumn)
{
    if (o.allExchange) return QStringLiteral("'All'");
    return QStringLiteral("CASE SUBSTR(%1, 1, 1) WHEN 'N' THEN 'NSE' WHEN 'B' THEN 'BSE' WHEN 'M' THEN 'MCX-EQ' END")
        .arg(settColumn);
}

QString dateRange(const TurnoverOptions& o, const QString& column, Binds& binds)
{
    bindOnce(binds, QStringLiteral("DFROM"), o.from);
    bindOnce(binds, QStringLiteral("DTO"), o.to);
    return QStringLiteral("%1 BETWEEN :DFROM AND :DTO").arg(column);
}

}  // namespace tamvex::turnover
