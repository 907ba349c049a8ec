#include "pledge/statement/PledgeBalances.h"

#include <QStringList>
#include <cmath>

#include "core/rules/ReplaceRows.h"
#include "core/schema/shared_tables/SecuritiesTables.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/db/Dialect.h"
#include "pledge/statement/PledgeStock.h"
#include "pledge/statement/StatementClients.h"

namespace tamvex::pledge {

namespace balsql {

// One ledger's balances up to the as-on date per client code: the ledger rows of the accounts
// that `accounts` maps to client codes (ACCOUNT, CODE). For every client the ledger is summed
// per account in one pass in its stored order first; for a few the accounts' rows are looked up.
QString ledgerSum(Session& s, const QString& ledger, const QString& accounts, bool everyClient)
{
    const QString balance = QStringLiteral("SUM(NVL(T.CREDIT, 0) - NVL(T.DEBIT, 0))");
    if (everyClient)
        return QStringLiteral("SELECT M.CODE, A.BAL FROM (SELECT T.PARTY_CD, %1 AS BAL FROM %2 T%3 WHERE T.WDATE <= :ASON"
                              " GROUP BY T.PARTY_CD) A JOIN (%4) M ON M.ACCOUNT = A.PARTY_CD")
            .arg(balance, ledger, dialect::fullScan(s.db().engine()), accounts);
    return QStringLiteral("SELECT M.CODE, %1 AS BAL FROM %2 T JOIN (%3) M ON M.ACCOUNT = T.PARTY_CD WHERE T.WDATE <= :ASON"
                          " GROUP BY M.CODE")
        .arg(balance, ledger, accounts);
}

// The client master's own accounts: ACCOUNT and CODE both its PAR_CODE.
QString ownAccounts(const QString& parties, const QString& conditions)
{
    return QStringLiteral("SELECT P.PAR_CODE AS ACCOUNT, P.PAR_CODE AS CODE FROM %1 P WHERE %2").arg(parties, conditions);
}

struct Ledger {
    QString parties, ledger;
};

// This database's ledger, then the currency and F&O back offices when their links are set.
std::vector<Ledger> ledgers(Session& s)
{
    std::vector<Ledger> out{{s.table(QStringLiteral("PARTYMST")), s.table(QStringLiteral("PARTYTRN"))}};
    if (!s.gCurrLink.isEmpty())
        out.push_back({s.table(QStringLiteral("CUPARTYMST"), s.gCurrLink, s.gCurrDbUser),
                       s.table(QStringLiteral("PARTYTRN"), s.gCurrLink, s.gCurrDbUser)});
    if (!s.gFoLink.isEmpty())
        out.push_back({s.table(QStringLiteral("PARTYMST"), s.gFoLink, s.USER), s.table(QStringLiteral("PARTYTRN"), s.gFoLink, s.USER)});
    return out;
}

}  // namespace balsql

QString drCrPledgeTable(Session& session)
{
    ensureTable(session, kDrCrPledge);
    return session.table(QString::fromLatin1(kDrCrPledge.name));
}

qint64 buildPledgeBalances(Session& session, RowReplace& replace, const QDate& asOn, const ListedClients& clients)
{
    const QString table = drCrPledgeTable(session);
    const Binds d{{QStringLiteral("ASON"), asOn}};
    replace.replace(table, dateKey(asOn), QStringLiteral("WDATE = :ASON") + clients.in(QStringLiteral("CODE")), d);
    const QString client = ledgerClient(QStringLiteral("P")) + QStringLiteral(" AND ") + namedClient(QStringLiteral("P")) +
                           clients.in(QStringLiteral("P.PAR_CODE"));
    const std::vector<balsql::Ledger> all = balsql::ledgers(session);
    const balsql::Ledger& own = all.front();
    // The client's own account, and its margin and MGN accounts when it has no third group level.
    QString accounts = balsql::ownAccounts(own.parties, client);
    for (const char* other : {"MARGINACCOUNT", "MGNCODE"})
        accounts += QStringLiteral(" UNION ALL SELECT P.%1, P.PAR_CODE FROM %2 P WHERE %3 AND P.GROUPLEVEL3 IS NULL AND P.%1 IS NOT NULL")
                        .arg(QLatin1String(other), own.parties, client);
    QStringList parts{balsql::ledgerSum(session, own.ledger, accounts, clients.all())};
    for (size_t i = 1; i < all.size(); ++i)
        parts << balsql::ledgerSum(session, all[i].ledger, balsql::ownAccounts(all[i].parties, client), clients.all());
    return insertSelected(session.db(), table, {QStringLiteral("WDATE"), QStringLiteral("CODE"), QStringLiteral("BAL")},
                          QStringLiteral("SELECT :ASON, X.CODE, ROUND(SUM(X.BAL), 2) FROM (%1) X GROUP BY X.CODE")
                              .arg(parts.join(QStringLiteral(" UNION ALL "))),
                          d);
}

double pledgeCodeBalance(Session& session, const QDate& asOn, const QString& pledgeCodes)
{
    const QStringList codes = boxCodes(pledgeCodes);
    if (codes.isEmpty()) return 0;
    Binds binds{{QStringLiteral("ASON"), asOn}};
    QStringList marks;
    for (int i = 0; i < codes.size(); ++i) {
        const QString name = QStringLiteral("C%1").arg(i);
        marks << QLatin1Char(':') + name;
        binds.push_back({name, codes[i]});
    }
    const QString listed = QStringLiteral("P.PAR_CODE IN (%1)").arg(marks.join(QStringLiteral(", ")));
    QStringList parts;
    for (const balsql::Ledger& l : balsql::ledgers(session))
        parts << balsql::ledgerSum(session, l.ledger, balsql::ownAccounts(l.parties, listed), false);
    // Several pledge accounts count together: the absolute value of their total.
    const QVariant total = session.db().scalar(
        QStringLiteral("SELECT SUM(X.BAL) FROM (%1) X").arg(parts.join(QStringLiteral(" UNION ALL "))), binds);
    return std::abs(total.toDouble());
}

}  // namespace tamvex::pledge
