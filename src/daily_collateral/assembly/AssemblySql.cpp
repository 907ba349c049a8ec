#include "daily_collateral/assembly/AssemblySql.h"

#include <algorithm>

#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "daily_collateral/chain/ActiveClients.h"
#include "daily_collateral/chain/CalcRun.h"

namespace tamvex::daily::assembly {

SqlParams::SqlParams(const CalcRun& run)
{
    binds_.push_back({QStringLiteral("D"), run.reportDate()});
    binds_.push_back({QStringLiteral("E"), run.toDate()});
    binds_.push_back({QStringLiteral("TMPAN"), run.in.tmPan});
}

QString SqlParams::add(const QString& name, const QVariant& value)
{
    binds_.push_back({name, value});
    return QLatin1Char(':') + name;
}

QString SqlParams::marks(const QString& prefix, const QStringList& items)
{
    QStringList out;
    for (int i = 0; i < items.size(); ++i) out << add(prefix + QString::number(i), items[i]);
    return out.join(QStringLiteral(", "));
}

QString SqlParams::inList(const QString& column, const QString& prefix, const QStringList& items)
{
    if (items.isEmpty()) return {};
    return QStringLiteral(" AND %1 IN (%2)").arg(column, marks(prefix, items));
}

QString SqlParams::notInList(const QString& column, const QString& prefix, const QStringList& items)
{
    if (items.isEmpty()) return {};
    return QStringLiteral(" AND %1 NOT IN (%2)").arg(column, marks(prefix, items));
}

QString fieldList(int first, int last, const std::function<QString(int)>& fn)
{
    QStringList out;
    for (int n = first; n <= last; ++n) out << fn(n);
    return out.join(QStringLiteral(", "));
}

QString anyAmount(const QString& alias, int first, int last)
{
    QStringList out;
    for (int n = first; n <= last; ++n) out << QStringLiteral("%1.A%2 <> 0").arg(alias).arg(n);
    return out.join(QStringLiteral(" OR "));
}

QString noAmount(const QString& alias, int first, int last)
{
    QStringList out;
    for (int n = first; n <= last; ++n) out << QStringLiteral("NVL(%1.A%2, 0) = 0").arg(alias).arg(n);
    return out.join(QStringLiteral(" AND "));
}

void LegShape::keepFilled(const std::vector<Leg>& legs)
{
    for (int n = first; n <= last; ++n)
        if (std::none_of(legs.begin(), legs.end(), [n](const Leg& leg) { return leg.fields.count(n) > 0; })) skipped.insert(n);
}

QString summed(const LegShape& shape, int n)
{
    // The empty amounts filtered out before the sum: most rows of the union fill a few fields,
    // and PostgreSQL calls the exact sum's step for every row it is given, empty or not.
    return shape.has(n) ? QStringLiteral("NVL(SUM(U.A%1) FILTER (WHERE U.A%1 IS NOT NULL), 0)").arg(n) : QStringLiteral("0");
}

QString unionOf(const LegShape& shape, const std::vector<Leg>& legs)
{
    QStringList selects;
    for (const Leg& leg : legs) {
        QStringList cols;
        for (int i = 0; i < shape.identity.size(); ++i) cols << leg.identity.value(i) + QStringLiteral(" AS ") + shape.identity[i];
        for (int n = shape.first; n <= shape.last; ++n) {
            if (!shape.has(n)) continue;
            const auto it = leg.fields.find(n);
            cols << QStringLiteral("%1 AS A%2").arg(it == leg.fields.end() ? QStringLiteral("CAST(NULL AS NUMERIC)") : it->second).arg(n);
        }
        selects << QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + QLatin1Char(' ') + leg.from;
    }
    return selects.join(QStringLiteral(" UNION ALL "));
}

QString approvedJoin(Session& session, const QString& rowAlias)
{
    return QStringLiteral(" LEFT JOIN %1 SA ON SA.SEGMENT = %2.EXCH AND SA.SCRIPCD = %2.SCRIPCD"
                          " AND SA.FROM_DATE <= %2.WDATE AND SA.TO_DATE >= %2.WDATE")
        .arg(session.table(QStringLiteral("STOCKAPPROVED")), rowAlias);
}

QString classValue(ApprovedClass c, const QString& value)
{
    switch (c) {
    case ApprovedClass::Cash: return QStringLiteral("CASE WHEN SUBSTR(SA.FLAG, 1, 1) = 'C' THEN NVL(%1, 0) ELSE 0 END").arg(value);
    case ApprovedClass::NonCash: return QStringLiteral("CASE WHEN SUBSTR(SA.FLAG, 1, 1) = 'N' THEN NVL(%1, 0) ELSE 0 END").arg(value);
    case ApprovedClass::NotApproved: return QStringLiteral("CASE WHEN SA.SEGMENT IS NULL THEN NVL(%1, 0) ELSE 0 END").arg(value);
    }
    return {};
}

QString securitiesSegments() { return QStringLiteral("('FO', 'CD', 'CM', 'MCX', 'NCDEX')"); }

QString amount(const QString& expr) { return QStringLiteral("ROUND(NVL(%1, 0), 2)").arg(expr); }

QString receivedField(int n, const QString& a)
{
    switch (n) {
    case 15: return amount(QStringLiteral("NVL(%1.A25, 0) + NVL(%1.A33, 0) + NVL(%1.A49, 0)").arg(a));
    case 16: return amount(QStringLiteral("NVL(%1.A26, 0) + NVL(%1.A34, 0) + NVL(%1.A50, 0)").arg(a));
    case 17: return amount(QStringLiteral("NVL(%1.A27, 0) + NVL(%1.A35, 0)").arg(a));
    case 29: return amount(a + QStringLiteral(".A19"));
    default: return {};
    }
}

void deleteInactiveZeroRows(Session& s, const QString& reportTable, const QDate& date)
{
    // The codes without activity as a join of their own, which both engines look up by hash
    // or index rather than row by row.
    RowReplace(s, {QStringLiteral("Calc"), runDateText(date)}).lock(reportTable, dateKey(date));
    s.db().exec(QStringLiteral("DELETE FROM %1 AS R WHERE R.WDATE = :D AND %2 AND NVL(R.A53, 0) = 0"
                               " AND R.PAR_CODE IN (SELECT X.PAR_CODE FROM %1 X LEFT JOIN (SELECT A.CODE FROM %3 A GROUP BY A.CODE) L"
                               " ON L.CODE = X.PAR_CODE WHERE X.WDATE = :D AND L.CODE IS NULL)")
                    .arg(reportTable, noAmount(QStringLiteral("R"), 10, 51), QString::fromLatin1(kActiveClientsOfYear)),
                {{QStringLiteral("D"), date}});
}

bool firmQzc(const Session& s) { return s.companyLike(QStringLiteral("QZC")); }
bool firmYorr(const Session& s) { return s.companyLike(QStringLiteral("YORR")); }
bool firmCorvel(const Session& s) { return s.companyLike(QStringLiteral("COR")); }
bool firmKavro(const Session& s) { return s.companyLike(QStringLiteral("KAVR")); }

QString settlementTypes() { return QStringLiteral("('NN', 'NW', 'BR', 'BO', 'NU', 'NG', 'BG', 'BU')"); }

QString dmy(const QDate& d) { return d.toString(QStringLiteral("dd-MM-yyyy")); }

}  // namespace tamvex::daily::assembly
