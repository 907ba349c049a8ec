#include "daily_collateral/chain/Prerequisites.h"

#include "core/session/Session.h"
#include "daily_collateral/chain/CalcRun.h"
#include "platform/db/Catalog.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"

namespace tamvex::daily {

namespace {

const QString kPrereqDetailCalculation = QStringLiteral("Detail Calculation");
const QString kPrereqMaster = QStringLiteral("Master");

QString prereqDmy(const QDate& d) { return d.toString(QStringLiteral("dd-MM-yyyy")); }

}  // namespace

void Prerequisites::table(const QString& table, const QString& filledBy) { add({table, {}, {}, {}, {}, filledBy}); }

void Prerequisites::rowsFor(const QString& table, const QString& dateColumn, const QDate& date, const QString& filledBy)
{
    add({table, {}, {}, dateColumn, date, filledBy});
}

void Prerequisites::add(TableNeed need) { tables_.push_back(std::move(need)); }

void Prerequisites::fail(const QString& text) { failures_ << text; }

QStringList Prerequisites::missing(Session& session) const
{
    QStringList out = failures_;
    Db& db = session.db();
    Catalog catalog(db);
    for (const TableNeed& n : tables_) {
        const QString owner = n.owner.isEmpty() ? session.USER : n.owner;
        const QString shown = n.link.isEmpty() ? qualified(owner, n.table) : qualified(n.link, n.table);
        bool exists = false, linked = true;
        if (n.link.isEmpty()) {
            exists = catalog.tableExists(Ident(owner), Ident(n.table));
        } else {
            try {
                exists = catalog.tableExistsAtLink(n.link, Ident(owner), Ident(n.table));
            } catch (const DbError&) {
                linked = false;  // no such link in this data source
            }
        }
        QString line;
        if (!linked) {
            line = QStringLiteral("the database link %1 of %2 is missing").arg(n.link, n.table);
        } else if (!exists) {
            line = QStringLiteral("%1 is missing").arg(shown);
        } else if (!n.dateColumn.isEmpty()) {
            const QString name = n.link.isEmpty() ? qualified(owner, n.table) : session.table(n.table, n.link, owner);
            const bool rows = db.first(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = :D LIMIT 1").arg(name, Ident(n.dateColumn)),
                                       {{QStringLiteral("D"), n.date}})
                                  .has_value();
            if (!rows) line = QStringLiteral("%1 has no rows for %2").arg(shown, prereqDmy(n.date));
        }
        if (line.isEmpty()) continue;
        if (!n.filledBy.isEmpty()) line += QStringLiteral(" (run \"%1\" first)").arg(n.filledBy);
        if (!out.contains(line)) out << line;
    }
    return out;
}

void requireBalanceTables(const CalcRun& run, Prerequisites& p)
{
    const QString by = QStringLiteral("Vevevedd Supervision Report");
    p.rowsFor(run.balanceTable(), QStringLiteral("WDATE"), run.reportDate(), by);
    p.rowsFor(QStringLiteral("DRCRCODE_MARGIN"), QStringLiteral("WDATE"), run.reportDate(), by);
}

void requireMarginDetail(const CalcRun&, Prerequisites& p)
{
    for (const char* t : {"ALLOCATION_PRO", "ALLOCATION_MRG", "ALLOCATION_MRG_1", "ALLOCATION_MRG_2"})
        p.table(QString::fromLatin1(t), kPrereqDetailCalculation);
}

void requireBrokerMasters(const CalcRun&, Prerequisites& p)
{
    for (const char* t : {"CASH_ALLOCATE", "SELFCC", "PROBG", "REPLEDGE_ACCOUNT"}) p.table(QString::fromLatin1(t), kPrereqMaster);
}

}  // namespace tamvex::daily
