#include "weekly/funds_securities/balance/FundsSql.h"

#include <algorithm>

namespace tamvex::fundsec::sql {

QString clientGroup(const QString& a)
{
    return QStringLiteral("%1.GROUPCODE = %2 AND %1.GROUPCODE = %1.GROUPLEVEL1").arg(a, QLatin1String(kSundry));
}

QString clientAccount(const QString& a)
{
    return QStringLiteral("%1.PAR_NAME IS NOT NULL AND SUBSTR(%1.PAR_NAME, 1, 3) NOT IN ('DM-', 'SM-', 'AP-', 'SB-') AND ")
               .arg(a) +
           clientGroup(a);
}

QString notClosedBy(const QString& a, const QString& dateParam)
{
    return QStringLiteral("(NVL(%1.ACSTATUS, 'Enable') <> 'Closed' OR NVL(%1.ACSTATUSDATE, %1.INTRODATE) > %2)")
        .arg(a, dateParam);
}

QString notDisabled(const QString& a) { return QStringLiteral("NVL(%1.ACSTATUS, 'Enable') <> 'Disabled'").arg(a); }

QString notTmBranch(const QString& a) { return QStringLiteral("NVL(%1.BRANCHIND, 'HO') NOT LIKE 'TM%'").arg(a); }

QString firstEmail(const QString& a)
{
    return QStringLiteral("CASE WHEN INSTR(%1.EMAILNO, ';') > 0 THEN SUBSTR(%1.EMAILNO, 1, INSTR(%1.EMAILNO, ';') - 1)"
                          " ELSE %1.EMAILNO END")
        .arg(a);
}

QString fixesJoin(const QString& a, const QString& fixes, const QString& exchangeParam)
{
    return QStringLiteral(" JOIN (SELECT PARTY_CD, MAX(SHORTCODE) AS SHORTCODE,"
                          " MAX(CASE WHEN NVL(ENABLEFLAG, 'Enable') = 'Closed' THEN 1 ELSE 0 END) AS CLOSED"
                          " FROM %1 WHERE EXCHANGE = %2 GROUP BY PARTY_CD) P2 ON P2.PARTY_CD = %3.PAR_CODE")
        .arg(fixes, exchangeParam, a);
}

QString scripRates(const QString& scrips, const QString& rateFile, const char* rateDateColumn, const QString& clearingRates,
                   bool haircutZero, const char* haircutName)
{
    const auto closing = [&](const char* column) {
        return QStringLiteral("(SELECT MAX(R.%1) FROM %2 R WHERE R.RATE_CODE = S.SH_CODE AND R.%3 = :RD)")
            .arg(QLatin1String(column), rateFile, QLatin1String(rateDateColumn));
    };
    const auto clearing = [&](const char* column) {
        return QStringLiteral("(SELECT MAX(C.%1) FROM %2 C WHERE C.CLG_SCRIPCD = S.SH_CODE AND C.CDATE = :RD)")
            .arg(QLatin1String(column), clearingRates);
    };
    QString rate = clearingRates.isEmpty() ? QStringLiteral("NVL(%1, 0)").arg(closing("CLOS"))
                                           : QStringLiteral("NVL(%1, NVL(%2, 0))").arg(closing("CLOS"), clearing("CLG_RATE"));
    QString haircut = clearingRates.isEmpty() ? closing("RATE_VAR")
                                              : QStringLiteral("NVL(%1, %2)").arg(closing("RATE_VAR"), clearing("RATE_VAR"));
    if (haircutZero) haircut = QStringLiteral("NVL(%1, 0)").arg(haircut);
    return QStringLiteral("SELECT S.SH_CODE, S.ISINCODE, S.SH_NAME, %1 AS RATE, %2 AS %3 FROM %4 S")
        .arg(rate, haircut, QLatin1String(haircutName), scrips);
}

QStringList proCodes(const QString& field)
{
    QStringList out;
    for (const QString& entry : field.split(QLatin1Char(',')))
        if (!entry.isEmpty()) out << entry;
    return out;
}

QString inList(const QString& prefix, const QStringList& values, Binds& binds)
{
    if (values.isEmpty()) return QStringLiteral("IN (NULL)");
    QStringList names;
    for (int i = 0; i < values.size(); ++i) {
        const QString name = prefix + QString::number(i);
        names << QLatin1Char(':') + name;
        const bool bound = std::any_of(binds.begin(), binds.end(), [&](const Bind& b) { return b.name == name; });
        if (!bound) binds.push_back({name, values[i]});
    }
    return QStringLiteral("IN (%1)").arg(names.join(QStringLiteral(", ")));
}

QString notProCode(const QString& column, const QStringList& codes, Binds& binds)
{
    if (codes.isEmpty()) return {};
    return QStringLiteral(" AND %1 NOT ").arg(column) + inList(QStringLiteral("PRO"), codes, binds);
}

}  // namespace tamvex::fundsec::sql
