#include "weekly/statements/ActivityLists.h"

#include <QStringList>

#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/db/Ddl.h"
#include "platform/db/Dialect.h"
#include "weekly/exports/ActiveClients.h"
#include "weekly/statements/StatementOptions.h"

namespace tamvex::statements {

namespace activity_lists {

QVariant dateOrNull(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); }

// The ledger sets every builder shares: entries in the period, a balance before it, and
// (bank vouchers counted by their real date) bank entries before it still uncleared at it.
QStringList ledgerSets(Session& session)
{
    const QString trn = session.table(QStringLiteral("PARTYTRN"));
    // Entries in the period and a balance before it, in one reading of the ledger.
    QStringList sets;
    sets << QStringLiteral("SELECT PARTY_CD AS CODE FROM %1%2 WHERE WDATE <= :T GROUP BY PARTY_CD"
                           " HAVING SUM(CASE WHEN WDATE >= :F THEN 1 ELSE 0 END) > 0"
                           " OR ROUND(SUM(CASE WHEN WDATE >= :F THEN 0 WHEN CREDIT IS NULL THEN 0 ELSE CREDIT END)"
                           " - SUM(CASE WHEN WDATE >= :F THEN 0 WHEN DEBIT IS NULL THEN 0 ELSE DEBIT END), 2) <> 0")
                .arg(trn, dialect::fullScan(session.db().engine()));
    if (session.gClientPostingDate == QLatin1String("N"))
        sets << QStringLiteral(
                    "SELECT t.ETAX_CLIENT FROM %1 t WHERE t.WDATE < :F AND (t.BILLNO LIKE 'BPV%' OR t.BILLNO LIKE 'BRV%')"
                    " AND t.ETAX_CLIENT IN (SELECT PAR_CODE FROM %2) AND EXISTS (SELECT 1 FROM %1 v WHERE v.WDATE = t.WDATE"
                    " AND v.BILLNO = t.BILLNO AND v.CONTROLNO = t.CONTROLNO AND (v.BILLNO LIKE 'BPV%' OR v.BILLNO LIKE 'BRV%')"
                    " AND (v.REALDATE IS NULL OR v.REALDATE >= :F)) GROUP BY t.ETAX_CLIENT")
                    .arg(trn, session.table(QStringLiteral("PARTYMST")));
    return sets;
}

void build(Session& session, const StatementOptions& o, const QStringList& sets)
{
    Db& db = session.db();
    const QString table = QString::fromLatin1(exports::kActiveClientTable);
    ddl::dropTempTable(db, table);
    ddl::createTempTableAs(db, table,
                           QStringLiteral("SELECT CODE FROM (%1) a WHERE CODE IS NOT NULL GROUP BY CODE")
                               .arg(sets.join(QStringLiteral(" UNION ALL "))),
                           {{QStringLiteral("F"), dateOrNull(o.from)},
                            {QStringLiteral("T"), dateOrNull(o.to)},
                            {QStringLiteral("Y"), dateOrNull(o.yearStart)}});
    db.exec(QStringLiteral("CREATE INDEX %1_IX1 ON %1 (CODE)").arg(table));
}

}  // namespace activity_lists

void MAXTRDATE(Session& session, const StatementOptions& o)
{
    QStringList sets;
    sets << QStringLiteral("SELECT CLIENTCD AS CODE FROM %1 WHERE SETTNO IN (SELECT SETTNO FROM %2 WHERE PERIODFROM BETWEEN :Y AND :T)"
                           " GROUP BY CLIENTCD")
                .arg(session.table(QStringLiteral("DELV100")), session.table(QStringLiteral("SETTFILE")))
         << QStringLiteral("SELECT CLIENTID FROM %1 WHERE BDATE BETWEEN :Y AND :T GROUP BY CLIENTID")
                .arg(session.table(QStringLiteral("FOBILL")));
    if (!session.gCurrLink.isEmpty())
        sets << QStringLiteral("SELECT CLIENTID FROM %1 WHERE BDATE BETWEEN :Y AND :T GROUP BY CLIENTID")
                    .arg(session.table(QStringLiteral("CUBILL"), session.gCurrLink, session.gCurrDbUser));
    sets << QStringLiteral("SELECT CLIENTTO FROM %1 WHERE TRXTYPE = 'B' AND DDATE BETWEEN :Y AND :T AND SCROLLNO IS NULL"
                           " GROUP BY CLIENTTO")
                .arg(session.table(QStringLiteral("DEMATLGR")));
    if (session.gInclCom == QLatin1String("Y"))
        sets << QStringLiteral("SELECT CLIENTID FROM %1 WHERE BDATE BETWEEN :Y AND :T GROUP BY CLIENTID")
                    .arg(session.table(QStringLiteral("COBILL"), QString(),
                                       session.gComDbUser.isEmpty() ? QStringLiteral("SYSADM") : session.gComDbUser));
    activity_lists::build(session, o, sets + activity_lists::ledgerSets(session));
}

void MAXTRDATE_DIS(Session& session, const StatementOptions& o)
{
    const QString trn = session.table(QStringLiteral("PARTYTRN"));
    QStringList sets;
    sets << QStringLiteral(
                "SELECT p.PAR_CODE AS CODE FROM %1 p LEFT JOIN (SELECT PARTY_CD, SUM(CASE WHEN CREDIT IS NULL THEN 0 ELSE CREDIT END)"
                " - SUM(CASE WHEN DEBIT IS NULL THEN 0 ELSE DEBIT END) AS NET FROM %2 WHERE WDATE < :F GROUP BY PARTY_CD) b"
                " ON b.PARTY_CD = p.PAR_CODE WHERE p.GROUPLEVEL1 LIKE 'Sun%' AND p.ITAXNO IS NOT NULL"
                " AND NOT (p.ACSTATUS IS NOT NULL AND p.ACSTATUS = 'Disabled' AND (b.NET IS NULL OR ROUND(b.NET, 2) = 0))")
                .arg(session.table(QStringLiteral("PARTYMST")), trn)
         << QStringLiteral("SELECT PARTY_CD FROM %1 WHERE WDATE BETWEEN :F AND :T GROUP BY PARTY_CD").arg(trn);
    activity_lists::build(session, o, sets);
}

void MAXTRDATE_COM(Session& session, const StatementOptions& o)
{
    QStringList sets;
    sets << QStringLiteral("SELECT CLIENTID AS CODE FROM %1 WHERE BDATE BETWEEN :Y AND :T GROUP BY CLIENTID")
                .arg(session.table(QStringLiteral("COBILL")));
    activity_lists::build(session, o, sets + activity_lists::ledgerSets(session));
}

}  // namespace tamvex::statements
