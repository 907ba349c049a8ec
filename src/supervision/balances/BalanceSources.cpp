#include "supervision/balances/BalanceSources.h"

#include <QRegularExpression>

#include "core/rules/ReplaceRows.h"
#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "platform/db/Ddl.h"
#include "platform/db/Names.h"
#include "supervision/BalanceOptions.h"

namespace tamvex::balance {

QString groupTest(const QString& a)
{
    return QStringLiteral("%1.GROUPCODE = 'Sundry Debtors/Creditors' AND %1.GROUPCODE = %1.GROUPLEVEL1").arg(a);
}

QString tmBranch(const Context& ctx, const QString& a)
{
    if (ctx.options().includeTmCode) return {};
    return QStringLiteral(" AND NVL(%1.BRANCHIND, 'HO') NOT LIKE 'TM%'").arg(a);
}

QString proOnly(const Context& ctx, const QString& a)
{
    if (ctx.options().proClient.isEmpty()) return {};
    const QString list = ctx.proCodeList();
    if (list.isEmpty()) return QStringLiteral(" AND 1 = 0");
    return QStringLiteral(" AND %1.PAR_CODE IN (%2)").arg(a, list);
}

Source sourceOf(const QString& master, const QString& ledger, const QString& scope, const QString& rows,
                const std::array<QString, kExchCount>& exch)
{
    Source s;
    s.master = master;
    s.ledger = ledger;
    s.scope = scope;
    s.rows = rows;
    s.exch = exch;
    return s;
}

Part source(const Context& ctx, const Source& s)
{
    Direct d;
    d.from = QStringLiteral("FROM %1 A%2 %3 %4 B ON B.PARTY_CD = A.PAR_CODE AND B.WDATE <= :ASON")
                 .arg(s.master, s.joins, s.outer ? QStringLiteral("LEFT JOIN") : QStringLiteral("JOIN"), s.ledger);
    d.where = s.scope + s.rows;
    d.cash = s.cash;
    d.exch = s.exch;
    return direct(ctx, d);
}

std::array<QString, kExchCount> exchangeIs(std::initializer_list<std::pair<Exch, const char*>> columns)
{
    std::array<QString, kExchCount> out;
    for (const auto& [column, exchange] : columns)
        out[size_t(column)] = QStringLiteral("B.EXCHANGE = '%1'").arg(QLatin1String(exchange));
    return out;
}

QString settingCodes(Session& session, const QString& key, const QString& prefix, Binds& binds)
{
    QStringList names;
    // Blanks separate codes too (an unquoted comma in the settings file would make a list).
    static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
    for (const QString& code : session.settings().value(key).split(separators, Qt::SkipEmptyParts)) {
        const QString name = prefix + QString::number(names.size());
        binds.push_back({name, code});
        names << QLatin1Char(':') + name;
    }
    return names.join(QStringLiteral(", "));
}

void replaceRows(const Context& ctx, const QString& target, const QString& scratch, const QStringList& columns,
                 const QString& select, const Binds& binds)
{
    Db& db = ctx.db();
    ddl::dropTempTable(db, scratch);
    ddl::createTempTableAs(db, scratch, select, binds);
    const QString cols = columns.join(QStringLiteral(", "));
    {
        Transaction tx(db);
        calcReplace(ctx).replaceDate(ctx.t(target), QStringLiteral("WDATE"), ctx.options().asOnDate);
        db.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3").arg(ctx.t(target), cols, Ident(scratch)));
        tx.commit();
    }
    ddl::dropTempTable(db, scratch);
}

}  // namespace tamvex::balance
