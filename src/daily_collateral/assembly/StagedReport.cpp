#include "daily_collateral/assembly/StagedReport.h"

#include "core/schema/OwnTable.h"
#include "core/session/Session.h"
#include "daily_collateral/assembly/CapitalMarketRows.h"
#include "platform/db/Catalog.h"
#include "platform/db/Ddl.h"
#include "platform/db/Names.h"

namespace tamvex::daily::assembly {

void createStagedReport(Session& session, StagedLayout layout)
{
    QString columns;
    int last = 65;
    switch (layout) {
    case StagedLayout::CapitalMarket65:
        columns = QStringLiteral("UCC_CODE VARCHAR2(30), PAR_CODE VARCHAR2(30), PAR_NAME VARCHAR2(200), ITAXNO VARCHAR2(20), WDATE DATE,"
                                 " EXCH VARCHAR2(10), ACTYPE VARCHAR2(10), MTF VARCHAR2(1)");
        break;
    case StagedLayout::Fields51:
        columns = QStringLiteral("UCC_CODE VARCHAR2(30), PAR_CODE VARCHAR2(30), PAR_NAME VARCHAR2(200), ITAXNO VARCHAR2(20), WDATE DATE,"
                                 " EXCH VARCHAR2(10), ACTYPE VARCHAR2(10)");
        last = 51;
        break;
    case StagedLayout::ClearingMember:
        columns = QStringLiteral("UCC_CODE VARCHAR2(30), PAR_CODE VARCHAR2(30), TYPE1 VARCHAR2(2), WDATE DATE, EXCH VARCHAR2(10),"
                                 " ACTYPE VARCHAR2(10)");
        break;
    }
    const bool words = layout == StagedLayout::CapitalMarket65;
    for (int n = 9; n <= last; ++n)
        columns += QStringLiteral(", A%1 %2").arg(n).arg(words && (n == 52 || n == 64) ? QStringLiteral("VARCHAR2(20)") : QStringLiteral("NUMBER"));
    Db& db = session.db();
    const QString table = QString::fromLatin1(kStagedReport);
    ddl::dropTempTable(db, table);
    ddl::createTempTable(db, table, columns);
}

QStringList tableNames(std::initializer_list<const OwnTable*> tables)
{
    QStringList out;
    for (const OwnTable* t : tables) out << QString::fromLatin1(t->name);
    return out;
}

std::set<QString> existingTables(Session& session, const QStringList& tables)
{
    Catalog catalog(session.db());
    std::set<QString> out;
    for (const QString& t : tables)
        if (catalog.tableExists(Ident(session.USER), t)) out.insert(t);
    return out;
}

std::set<QString> tablesWithRows(Session& session, const std::set<QString>& tables, const QDate& from, const QDate& to)
{
    if (tables.empty()) return {};
    // One statement: each table's first row of the period through its date index.
    const std::vector<QString> list(tables.begin(), tables.end());
    QStringList tests;
    for (size_t i = 0; i < list.size(); ++i)
        tests << QStringLiteral("SELECT %1 AS N WHERE EXISTS (SELECT 1 FROM %2 X WHERE X.WDATE >= :D AND X.WDATE <= :E)")
                     .arg(i)
                     .arg(session.table(list[i]));
    Result r = session.db().query(tests.join(QStringLiteral(" UNION ALL ")), {{QStringLiteral("D"), from}, {QStringLiteral("E"), to}});
    std::set<QString> out;
    while (r.next()) out.insert(list[size_t(r.row().value(0).toLongLong())]);
    return out;
}

}  // namespace tamvex::daily::assembly
