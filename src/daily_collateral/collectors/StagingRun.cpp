#include "daily_collateral/collectors/StagingRun.h"

#include "core/rules/ReplaceRows.h"
#include "core/schema/OwnTable.h"
#include "core/session/Session.h"
#include "daily_collateral/chain/CalcRun.h"
#include "platform/db/Ddl.h"
#include "platform/db/Names.h"
#include "platform/db/PlannerSettings.h"
#include "supervision/balances/BalanceSources.h"

namespace tamvex::daily::staging {

namespace {

// Enough for the sort of every client's holdings or balances of one date at 200,000 clients.
constexpr int kSortedGroupingMb = 256;

}  // namespace

const char* const kHeskoOwnAccountsKey = "Firms/HeskoOwnDepositoryAccounts";
const char* const kLantoAccountKey = "Firms/LantoAccountNo";

StagingRun::StagingRun(CalcRun& run, const QDate& day) : calc(run), session(run.session), db(run.session.db()), date(day)
{
    if (!date.isValid()) throw DbError(QStringLiteral("The report date is not a valid date"));
    binds.push_back({QStringLiteral("D"), date});
    binds.push_back({QStringLiteral("RDATE"), QDate()});
}

void StagingRun::setRateDate(const QDate& rateDate)
{
    rateDate_ = rateDate;
    bind(QStringLiteral("RDATE"), rateDate);
}

void StagingRun::bind(const QString& name, const QVariant& value)
{
    for (Bind& b : binds)
        if (b.name == name) {
            b.value = value;
            return;
        }
    binds.push_back({name, value});
}

QString StagingRun::t(const char* table) const { return session.table(QString::fromLatin1(table)); }

QString StagingRun::t(const QString& table) const { return session.table(table); }

QString StagingRun::at(const char* table, const QString& link, const QString& owner) const
{
    return session.table(QString::fromLatin1(table), link, owner);
}

QString StagingRun::fixed(const char* owner, const char* table) { return qualified(QString::fromLatin1(owner), QString::fromLatin1(table)); }

void StagingRun::clear(std::initializer_list<const OwnTable*> tables, const QDate& last)
{
    if (last.isValid()) bind(QStringLiteral("LAST"), last);
    const QString dates = last.isValid() ? QStringLiteral("WDATE >= :D AND WDATE <= :LAST") : QStringLiteral("WDATE = :D");
    RowReplace replace(session, calcRunName(calc));
    std::vector<TableKey> keys;
    for (QDate d = date; d <= (last.isValid() ? last : date); d = d.addDays(1))
        for (const OwnTable* table : tables) keys.emplace_back(t(table->name), dateKey(d));
    replace.lock(keys);
    for (const OwnTable* table : tables) replace.replacePeriod(t(table->name), date, last.isValid() ? last : date, dates, binds);
}

qint64 StagingRun::insert(const OwnTable& table, const QString& columns, const QString& select, Grouping grouping)
{
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) %3").arg(t(table.name), columns, select);
    if (grouping == Grouping::Sorted) return execSortedGrouping(db, sql, binds, kSortedGroupingMb);
    return db.exec(sql, binds);
}

void StagingRun::workTable(const char* name, const QString& layout, const QString& select, const QString& indexColumns,
                           Grouping grouping)
{
    const QString table = QString::fromLatin1(name);
    ddl::dropTempTable(db, table);
    ddl::createTempTable(db, table, layout);
    const QString insert = QStringLiteral("INSERT INTO %1 %2").arg(Ident(table), select);
    if (grouping == Grouping::Sorted) execSortedGrouping(db, insert, binds, kSortedGroupingMb);
    else db.exec(insert, binds);
    if (!indexColumns.isEmpty()) db.exec(QStringLiteral("CREATE INDEX %1 ON %2 (%3)").arg(Ident(table + QStringLiteral("_IX")), Ident(table), indexColumns));
    db.exec(QStringLiteral("ANALYZE ") + Ident(table));
}

void StagingRun::dropWorkTable(const char* name) { ddl::dropTempTable(db, QString::fromLatin1(name)); }

QString StagingRun::settingCodes(const char* key, const QString& prefix)
{
    return balance::settingCodes(session, QString::fromLatin1(key), prefix, binds);
}

QString ownAccountExclusion(StagingRun& r, const QString& column, bool applies)
{
    if (!applies) return {};
    const QString codes = r.settingCodes(kHeskoOwnAccountsKey, QStringLiteral("HSK"));
    if (codes.isEmpty()) return {};
    return QStringLiteral(" AND (%1 IS NULL OR %1 NOT IN (%2))").arg(column, codes);
}

}  // namespace tamvex::daily::staging
