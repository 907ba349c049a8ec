#include "weekly/shared/ActiveClients.h"

#include <QStringList>

#include "core/session/Session.h"
#include "platform/db/Ddl.h"
#include "platform/db/Dialect.h"
#include "platform/db/Names.h"

namespace tamvex::weekly {

namespace {

// One source of activity: a code column of a table, rows within the period.
QString activitySource(const QString& code, const QString& from, const QString& where, bool grouped = true)
{
    QString sql = QStringLiteral("SELECT %1 AS CODE FROM %2 WHERE %3").arg(code, from, where);
    if (grouped) sql += QStringLiteral(" GROUP BY ") + code;
    return sql;
}

}  // namespace

qint64 buildActiveClients(Session& session, const ActivityPeriod& period)
{
    if (!period.from.isValid() || !period.to.isValid()) throw DbError(QStringLiteral("Invalid date of the activity period"));
    const bool cash = period.rules == ActivityRules::CashExchange || period.rules == ActivityRules::CashAll;
    const bool byLetter = period.rules != ActivityRules::CashAll && !period.exchangeLetter.isEmpty();
    const bool link = period.rules == ActivityRules::CommodityLink;
    auto own = [&](const char* table) { return session.table(QLatin1String(table)); };
    const QString inPeriod = QStringLiteral(" >= :F AND %1 <= :T");
    auto within = [&](const QString& column) { return column + inPeriod.arg(column); };
    const auto letterOf = [&](const char* column) {
        return byLetter ? QStringLiteral(" AND SUBSTR(%1, 1, 1) = :L").arg(QLatin1String(column)) : QString();
    };

    // The ledgers are read whole in stored order: a period of a year is most of them.
    const QString scan = dialect::fullScan(session.db().engine());
    QStringList sources;
    if (cash) {
        sources << activitySource(QStringLiteral("D.CLIENTCD"), own("DELV100") + QStringLiteral(" D"),
                                  QStringLiteral("D.SETTNO IN (SELECT S.SETTNO FROM %1 S WHERE %2)")
                                          .arg(own("SETTFILE"), within(QStringLiteral("S.PERIODFROM"))) +
                                      letterOf("D.SETTNO"));
        sources << activitySource(QStringLiteral("F.CLIENTID"), own("FOBILL") + QStringLiteral(" F"),
                                  within(QStringLiteral("F.BDATE")) + letterOf("NVL(F.EXCHANGE, 'N')"));
        if (!session.gCurrLink.isEmpty())
            sources << activitySource(QStringLiteral("C.CLIENTID"),
                                      session.table(QStringLiteral("CUBILL"), session.gCurrLink, session.gCurrDbUser) +
                                          QStringLiteral(" C"),
                                      within(QStringLiteral("C.BDATE")) + letterOf("C.EXCHANGE"));
        sources << activitySource(period.tvn ? QStringLiteral("D.CLIENTTO") : QStringLiteral("D.CLIENTCD"),
                                  own("DEMATLGR") + QStringLiteral(" D") + scan,
                                  within(QStringLiteral("D.DDATE")) +
                                      QStringLiteral(" AND D.SCROLLNO IS NULL AND D.TRXTYPE = '%1'")
                                          .arg(period.tvn ? QLatin1Char('B') : QLatin1Char('C')));
        if (period.commodityBills)
            sources << activitySource(QStringLiteral("B.CLIENTID"), qualified(session.gComDbUser, QStringLiteral("COBILL")) + QStringLiteral(" B"),
                                      within(QStringLiteral("B.BDATE")));
    } else {
        const QString bills = link ? qualified(session.gComDbUser, QStringLiteral("COBILL")) : own("COBILL");
        sources << activitySource(QStringLiteral("B.CLIENTID"), bills + QStringLiteral(" B"),
                                  within(QStringLiteral("B.BDATE")) + letterOf("B.EXCHANGE"));
    }
    if (!session.companyLike(QStringLiteral("KAVR"))) {
        const QString master = link ? qualified(session.gComDbUser, QStringLiteral("PARTYMST")) : own("PARTYMST");
        sources << activitySource(QStringLiteral("P.PAR_CODE"), master + QStringLiteral(" P"),
                                  QStringLiteral("P.INTRODATE >= :F AND P.INTRODATE <= :O") +
                                      QStringLiteral(" AND P.GROUPCODE = 'Sundry Debtors/Creditors'"
                                                     " AND P.GROUPCODE = P.GROUPLEVEL1"),
                                  false);
    }
    if (period.bankVouchers)
        sources << activitySource(QStringLiteral("T.PARTY_CD"), own("PARTYTRN") + QStringLiteral(" T") + scan,
                                  within(QStringLiteral("T.WDATE")) +
                                      QStringLiteral(" AND SUBSTR(T.BILLNO, 1, 3) IN ('BPV', 'BRV')"));

    Binds binds{{QStringLiteral("F"), period.from}, {QStringLiteral("T"), period.to}};
    if (!session.companyLike(QStringLiteral("KAVR")))
        binds.push_back({QStringLiteral("O"), period.openedTo.isValid() ? period.openedTo : period.to});
    if (byLetter) binds.push_back({QStringLiteral("L"), period.exchangeLetter.left(1)});
    Db& db = session.db();
    const QString table = QLatin1String(kActiveClientsTable);
    ddl::dropTempTable(db, table);
    ddl::createTempTableAs(db, table,
                           QStringLiteral("SELECT A.CODE FROM (%1) A WHERE A.CODE IS NOT NULL GROUP BY A.CODE")
                               .arg(sources.join(QStringLiteral(" UNION ALL "))),
                           binds);
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toLongLong();
}

}  // namespace tamvex::weekly
