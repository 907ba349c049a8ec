#include "turnover/combined/CombinedSql.h"

#include "core/session/Session.h"
#include "platform/db/Names.h"
#include "supervision/report/ScreenSupport.h"

namespace tamvex::turnover {

void requireDates(const TurnoverReportInputs& in)
{
    if (!in.from.isValid() || !in.to.isValid()) throw supv::Refusal(QStringLiteral("From and to date is required."));
}

void requireCurrencyLink(const TurnoverReportInputs& in)
{
    if (in.currLink.trimmed().isEmpty())
        throw supv::Refusal(QStringLiteral("The currency database link \"NCUR\" is not registered in SYSTEM.DBMAST;"
                                           " the currency segments cannot be read."));
}

namespace {

QStringList typedSettTypes(const TurnoverReportInputs& in)
{
    QStringList out;
    for (const QString& part : in.ignoreSettTypes.split(QLatin1Char(',')))
        if (!part.trimmed().isEmpty()) out << part.trimmed();
    return out;
}

}  // namespace

Binds reportBinds(const TurnoverReportInputs& in)
{
    Binds b{{QStringLiteral("DFROM"), in.from}, {QStringLiteral("DTO"), in.to}};
    if (!in.client.trimmed().isEmpty()) b.push_back({QStringLiteral("CLIENT"), in.client});
    if (!in.branch.trimmed().isEmpty()) b.push_back({QStringLiteral("BRANCH"), in.branch});
    if (!in.rm.trimmed().isEmpty()) b.push_back({QStringLiteral("RM"), in.rm});
    const QStringList types = typedSettTypes(in);
    for (int i = 0; i < types.size(); ++i) b.push_back({QStringLiteral("ST%1").arg(i), types[i]});
    return b;
}

QString dateRange(const QString& column)
{
    return QStringLiteral("%1 >= :DFROM AND %1 <= :DTO").arg(column);
}

QStringList clientFilters(const TurnoverReportInputs& in, const QString& p, bool withoutTm)
{
    QStringList out;
    if (!in.client.trimmed().isEmpty()) out << QStringLiteral("%1.PAR_CODE = :CLIENT").arg(p);
    if (!in.branch.trimmed().isEmpty()) out << QStringLiteral("%1.BRANCHIND = :BRANCH").arg(p);
    if (!in.rm.trimmed().isEmpty()) out << QStringLiteral("COALESCE(%1.RMCODE, 'RM') = :RM").arg(p);
    if (withoutTm && in.withoutTm) out << QStringLiteral("COALESCE(%1.BRANCHIND, 'HO') NOT LIKE 'TM%'").arg(p);
    return out;
}

QString settTypeFilter(const TurnoverReportInputs& in, const QString& column)
{
    const QStringList types = typedSettTypes(in);
    if (types.isEmpty()) return {};
    QStringList marks;
    for (int i = 0; i < types.size(); ++i) marks << QStringLiteral(":ST%1").arg(i);
    return QStringLiteral("COALESCE(SUBSTR(%1, 1, 2), ' ') NOT IN (%2)").arg(column, marks.join(QStringLiteral(", ")));
}

QString turnoverPrice(const Session& session, const TurnoverReportInputs& in, const QString& a)
{
    if (in.turnoverOn != QLatin1String("S+P")) return QStringLiteral("%1.TRADEPRICE").arg(a);
    if (session.companyLike(QStringLiteral("SORLEN")))
        return QStringLiteral("CASE WHEN %1.TRADESTATUS = 'EX' THEN %1.STRIKEPRICE + %1.TRADEPRICE ELSE %1.TRADEPRICE END")
            .arg(a);
    return QStringLiteral("(%1.STRIKEPRICE + %1.TRADEPRICE)").arg(a);
}

QString notStationAccount(const Session& session, const QString& column)
{
    return QStringLiteral("%1 NOT IN (SELECT S.ACCODE FROM %2 S WHERE S.ACCODE IS NOT NULL)")
        .arg(column, session.table(QStringLiteral("STNMAST")));
}

QString currencyTable(const TurnoverReportInputs& in, const QString& name)
{
    return qualified(in.currLink.trimmed(), name);
}

TurnoverRows readRows(Db& db, const QString& sql, const Binds& binds, const QStringList& headings,
                      const std::vector<CellKind>& kinds, int labelColumns)
{
    TurnoverRows out;
    out.headings = headings;
    out.kinds = kinds;
    out.labelColumns = labelColumns;
    Result rs = db.query(sql, binds);
    while (rs.next()) {
        const Row& r = rs.row();
        std::vector<QVariant> cells;
        cells.reserve(size_t(r.size()));
        for (int i = 0; i < r.size(); ++i) {
            if (r.isNull(i)) cells.emplace_back();
            else if (kinds[size_t(i)] == CellKind::Date) cells.emplace_back(r.date(i));
            else if (kinds[size_t(i)] == CellKind::Number) cells.emplace_back(r.num(i));
            else cells.emplace_back(r.text(i));
        }
        out.rows.push_back(std::move(cells));
    }
    return out;
}

}  // namespace tamvex::turnover
