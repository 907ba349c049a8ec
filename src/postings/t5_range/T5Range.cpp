#include "postings/t5_range/T5Range.h"

#include <QStringList>

#include "core/schema/OwnTable.h"
#include "core/schema/shared_tables/SecuritiesTables.h"
#include "core/session/Session.h"
#include "securities/t5/T5Debits.h"
#include "securities/t5/T5Profile.h"

namespace tamvex::t5range {

std::vector<QDate> payinDates(Session& session, const QDate& date)
{
    std::vector<QDate> out;
    if (!date.isValid()) return out;
    Result r = session.db().query(QStringLiteral("SELECT DISTINCT PAYINDATE FROM %1 WHERE SETTNO LIKE 'NG%'"
                                                 " AND PAYINDATE >= :F AND PAYINDATE <= :D ORDER BY PAYINDATE DESC LIMIT %2")
                                      .arg(session.table(QStringLiteral("SETTFILE")), QString::number(kDates)),
                                  {{QStringLiteral("F"), date.addDays(-50)}, {QStringLiteral("D"), date}});
    while (r.next()) out.push_back(r.row().date(0));
    return out;
}

void ensureT5RangeTables(Session& session)
{
    ensureTable(session, kT5DebitRange);
    ensureTable(session, kT5DebitDetailRange);
}

qint64 calculateT5Range(Session& session, const CalcOptions& options)
{
    ensureT5RangeTables(session);
    t5::Options o;
    o.client = options.client;
    o.excluded = options.excluded;
    o.caption = options.caption;
    return t5::computeT5DebitsOnDates(session, t5::debitRangeProfile(session, options.clearBalance), options.dates, o);
}

Query ageingQuery(Session& session, const std::vector<QDate>& dates, const QString& client)
{
    ensureT5RangeTables(session);
    Query q;
    QStringList sums, aged, wanted;
    for (int k = 1; k <= kDates; ++k) {
        const QString column = QStringLiteral("T%1").arg(k);
        const QDate d = k <= int(dates.size()) ? dates[k - 1] : QDate();
        if (d.isValid()) {
            const QString bind = QStringLiteral("D%1").arg(k);
            q.binds.push_back({bind, d});
            wanted << QLatin1Char(':') + bind;
            // A debit never stored reads 0.00, so each column is all amounts.
            sums << QStringLiteral("SUM(CASE WHEN R.TDATE = :%1 THEN NVL(R.T5_DEBIT, 0) ELSE 0 END) AS %2").arg(bind, column);
        } else {
            sums << QStringLiteral("0 AS %1").arg(column);
        }
        // A column shows no larger a debit than any newer one.
        QStringList upTo;
        for (int j = 1; j <= k; ++j) upTo << QStringLiteral("X.T%1").arg(j);
        aged << (k == 1 ? QStringLiteral("X.T1") : QStringLiteral("GREATEST(%1) AS %2").arg(upTo.join(QStringLiteral(", ")), column));
    }
    QString where = wanted.isEmpty() ? QStringLiteral("1 = 0")
                                     : QStringLiteral("R.TDATE IN (%1)").arg(wanted.join(QStringLiteral(", ")));
    if (!client.isEmpty()) {
        where += QStringLiteral(" AND R.CODE = :CL");
        q.binds.push_back({QStringLiteral("CL"), client});
    }
    // Summed per code first, so the master is read once per client rather than per stored row.
    q.sql = QStringLiteral(
                "SELECT X.CODE, P.SHORTNM AS TRADING_CODE, P.PAR_NAME, P.BRANCHIND AS BRANCH, %1 FROM ("
                "SELECT R.CODE, %2 FROM %3 R WHERE %5 GROUP BY R.CODE) X JOIN %4 P ON P.PAR_CODE = X.CODE"
                " WHERE P.BRANCHIND NOT LIKE 'TM%' AND P.BRANCHIND NOT IN ('HO', 'H.O.') AND P.PAR_CODE NOT LIKE 'M-%'"
                // An "E" status counts as a first column of 5000.
                " AND (P.ACSTATUS LIKE 'E%' OR ABS(X.T1) >= 500)")
                .arg(aged.join(QStringLiteral(", ")), sums.join(QStringLiteral(", ")),
                     session.table(QString::fromLatin1(kT5DebitRange.name)), session.table(QStringLiteral("PARTYMST")), where);
    return q;
}

}  // namespace tamvex::t5range
