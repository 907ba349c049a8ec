#include "demo/unpaid/DemoUnpaidRelease.h"

#include "core/schema/import_tables/PledgeStatementTables.h"
#include "core/session/Settings.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"

namespace tamvex {

void addUnpaidReleaseSettings(Settings& settings)
{
    for (const auto& [key, code] : {std::pair{"Firms/RRQ_MEMBER_CODE", "M50012"}, {"Firms/RRQ_TM_CODE", "T90012"}})
        if (settings.value(QLatin1String(key)).isEmpty()) settings.setValue(QLatin1String(key), QLatin1String(code));
}

qint64 addUnpaidReleaseDemoRows(Db& db, const QString& owner, const std::vector<QDate>& days, const QDate& today)
{
    if (days.empty()) return 0;
    const auto t = [&](const char* name) { return qualified(owner, QString::fromLatin1(name)); };
    ensureTable(db, owner, kCSecPledge);
    qint64 rows = 0;
    for (const QDate& day : {days.back(), today}) {
        if (!day.isValid() || (day == today && today == days.back())) continue;
        // Priced at the scrip's last closing rate (100 without one); a haircut of 12.5 or 20 per cent.
        rows += db.exec(QStringLiteral("INSERT INTO %1 (TDATE, TM, CPUCC, SYMB, ISINCD, SERIES, QTY, PRICE, HAIRCUT)"
                                       " SELECT :D, 'DEMO', X.CODE, S.SH_SYMBOL, S.ISINCODE, S.SH_SERIES, X.QTY, NVL(R.CLOS, 100),"
                                       " CASE WHEN MOD(LENGTH(X.CODE) + LENGTH(S.ISINCODE), 2) = 0 THEN 12.5 ELSE 20 END"
                                       " FROM (SELECT NVL(TRADING_CODE, CLIENTTO) AS CODE, SCRIPCD, SUM(NVL(DEBIT, 0) - NVL(CREDIT, 0)) AS QTY"
                                       " FROM %2 WHERE TRXTYPE = 'R' AND DDATE <= :D GROUP BY NVL(TRADING_CODE, CLIENTTO), SCRIPCD"
                                       " HAVING SUM(NVL(DEBIT, 0) - NVL(CREDIT, 0)) > 0) X"
                                       " JOIN %3 S ON S.SH_CODE = X.SCRIPCD AND S.ISINCODE IS NOT NULL"
                                       " LEFT JOIN (SELECT RATE_CODE, MAX(CLOS) AS CLOS FROM %4"
                                       " WHERE RDATE = (SELECT MAX(RDATE) FROM %4 WHERE RDATE <= :D) GROUP BY RATE_CODE) R"
                                       " ON R.RATE_CODE = X.SCRIPCD")
                            .arg(t("CSEC_PLEDGE"), t("DEMATLGR"), t("SHAREMST"), t("RATEFILE")),
                        {{QStringLiteral("D"), day}});
    }
    return rows;
}

}  // namespace tamvex
