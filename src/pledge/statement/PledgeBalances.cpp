#include "pledge/statement/PledgeBalances.h"

#include <QHash>
#include <QStringList>
#include <cmath>

#include "core/rules/ReplaceRows.h"
#include "core/schema/SecuritiesTables.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "pledge/statement/StatementClients.h"

namespace tamvex::pledge {

namespace {

// One ledger's balances per client code: CREDIT - DEBIT up to the as-on date of the
// account that `account` names on the client's master row.
QString ledgerSum(const QString& parties, const QString& ledger, const QString& account, const QString& conditions)
{
    return QStringLiteral("SELECT P.PAR_CODE AS CODE, SUM(NVL(T.CREDIT, 0) - NVL(T.DEBIT, 0)) AS BAL FROM %1 P JOIN %2 T"
                          " ON T.PARTY_CD = P.%3 WHERE T.WDATE <= :ASON%4 GROUP BY P.PAR_CODE")
        .arg(parties, ledger, account, conditions);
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

}  // namespace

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
    const QString client = QStringLiteral(" AND ") + ledgerClient(QStringLiteral("P")) + QStringLiteral(" AND ") +
                           namedClient(QStringLiteral("P")) + clients.in(QStringLiteral("P.PAR_CODE"));
    const QString noLevel3 = client + QStringLiteral(" AND P.GROUPLEVEL3 IS NULL");
    QStringList parts;
    const std::vector<Ledger> all = ledgers(session);
    const Ledger& own = all.front();
    parts << ledgerSum(own.parties, own.ledger, QStringLiteral("PAR_CODE"), client)
          << ledgerSum(own.parties, own.ledger, QStringLiteral("MARGINACCOUNT"), noLevel3)
          << ledgerSum(own.parties, own.ledger, QStringLiteral("MGNCODE"), noLevel3);
    for (size_t i = 1; i < all.size(); ++i) parts << ledgerSum(all[i].parties, all[i].ledger, QStringLiteral("PAR_CODE"), client);
    return session.db().exec(QStringLiteral("INSERT INTO %1 (WDATE, CODE, BAL) SELECT :ASON, X.CODE, ROUND(SUM(X.BAL), 2) FROM (%2) X"
                                            " GROUP BY X.CODE")
                                 .arg(table, parts.join(QStringLiteral(" UNION ALL "))),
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
    const QString listed = QStringLiteral(" AND P.PAR_CODE IN (%1)").arg(marks.join(QStringLiteral(", ")));
    QStringList parts;
    for (const Ledger& l : ledgers(session)) parts << ledgerSum(l.parties, l.ledger, QStringLiteral("PAR_CODE"), listed);
    QHash<QString, double> balances;
    Result r = session.db().query(
        QStringLiteral("SELECT X.CODE, SUM(X.BAL) FROM (%1) X GROUP BY X.CODE").arg(parts.join(QStringLiteral(" UNION ALL "))), binds);
    while (r.next()) balances.insert(r.row().text(0), r.row().num(1));
    for (const QString& c : codes)
        if (balances.contains(c)) return std::abs(balances.value(c));
    return 0;
}

}  // namespace tamvex::pledge
