#include "pledge/statement/StatementClients.h"

#include "core/schema/work_tables/TempTable.h"
#include "platform/db/Db.h"

namespace tamvex::pledge {

namespace {

const TempTable kPledgeListed{"PLEDGE_LISTED", "CODE VARCHAR2(200)", {{"PLEDGE_LISTED_IX1", "CODE"}}};

}  // namespace

QStringList boxCodes(const QString& box)
{
    if (box.isEmpty()) return {};
    return box.split(QLatin1Char(','));
}

QString ledgerClient(const QString& p)
{
    return QStringLiteral("%1.GROUPCODE = 'Sundry Debtors/Creditors' AND %1.GROUPCODE = %1.GROUPLEVEL1").arg(p);
}

QString namedClient(const QString& p)
{
    return QStringLiteral("%1.PAR_NAME IS NOT NULL AND SUBSTR(%1.PAR_NAME, 1, 3) NOT IN ('DM-', 'SM-', 'AP-', 'SB-')").arg(p);
}

QString openClient(const QString& p, const QString& asOn)
{
    return QStringLiteral("NOT (NVL(%1.ACSTATUS, 'Enable') = 'Closed' AND NVL(%1.ACSTATUSDATE, %1.INTRODATE) IS NOT NULL"
                          " AND NVL(%1.ACSTATUSDATE, %1.INTRODATE) <= %2)")
        .arg(p, asOn);
}

QString statementClient(const QString& p, const QString& asOn)
{
    return ledgerClient(p) + QStringLiteral(" AND ") + namedClient(p) + QStringLiteral(" AND ") + openClient(p, asOn);
}

ListedClients ListedClients::ofBox(Db& db, const QString& box)
{
    ListedClients l;
    const QStringList codes = boxCodes(box);
    if (codes.isEmpty()) return l;
    l.all_ = false;
    emptyTempTable(db, kPledgeListed);
    for (const QString& c : codes)  // a few typed codes
        db.exec(QStringLiteral("INSERT INTO PLEDGE_LISTED (CODE) VALUES (:C)"), {{QStringLiteral("C"), c}});
    indexTempTable(db, kPledgeListed);
    return l;
}

QString ListedClients::in(const QString& expr) const
{
    if (all_) return {};
    return QStringLiteral(" AND %1 IN (SELECT CODE FROM PLEDGE_LISTED)").arg(expr);
}

}  // namespace tamvex::pledge
