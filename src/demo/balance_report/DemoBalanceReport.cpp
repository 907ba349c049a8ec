#include "demo/balance_report/DemoBalanceReport.h"

#include "balance_report/tables/BalanceTables.h"
#include "daily_collateral/tables/BrokerTables.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"

namespace tamvex {

qint64 addBalanceReportDemoData(Db& db, const QString& owner, const QDate& lastDay)
{
    const auto t = [&](const char* table) { return qualified(owner, QString::fromLatin1(table)); };
    for (const OwnTable* table : {&balance::kEnBalRatio, &balance::kEnBalRatioCl, &balance::kEnBalMst,
                                  &daily::kCashAllocate, &daily::kSelfCc})
        ensureTable(db, owner, *table);
    const auto empty = [&](const char* table, const QString& where = {}, const Binds& b = {}) {
        return !db.first(QStringLiteral("SELECT 1 FROM %1%2 LIMIT 1").arg(t(table), where), b);
    };
    qint64 n = 0;
    // The master as its grid saves it: the eight segments, CM 60 and FO 40.
    if (empty("EN_BAL_RATIO"))
        for (const QString& seg : balance::ratioGridSegments())
            n += db.exec(QStringLiteral("INSERT INTO %1 (EXC, BAL_RATIO) VALUES (:E, :R)").arg(t("EN_BAL_RATIO")),
                         {{QStringLiteral("E"), seg},
                          {QStringLiteral("R"), seg == QLatin1String("CM") ? 60.0 : seg == QLatin1String("FO") ? 40.0 : 0.0}});
    // The first client with an F&O registration keeps all of its balance in F&O, and has a charge.
    const auto first = db.first(QStringLiteral("SELECT MIN(PARTY_CD) FROM %1 WHERE EXCHANGE = 'NFO'").arg(t("PARTYMST_FIXES")));
    const QString client = first ? first->text(0) : QString();
    if (!client.isEmpty() && empty("EN_BAL_RATIO_CL")) {
        n += db.exec(QStringLiteral("INSERT INTO %1 (CL, EXC, BAL_RATIO) VALUES (:C, 'FO', 100)").arg(t("EN_BAL_RATIO_CL")),
                     {{QStringLiteral("C"), client}});
        n += db.exec(QStringLiteral("INSERT INTO %1 (CL, EXC, BAL_RATIO) VALUES (:C, 'CM', 0)").arg(t("EN_BAL_RATIO_CL")),
                     {{QStringLiteral("C"), client}});
    }
    if (!client.isEmpty() && empty("EN_BALMST"))
        n += db.exec(QStringLiteral("INSERT INTO %1 (EXCH, CODE, CHRG) VALUES ('FO', :C, 25000)").arg(t("EN_BALMST")),
                     {{QStringLiteral("C"), client}});

    // The member codes of the allocation files: the NSE station's for the NSE segments, the
    // MCX station's for the commodity ones.
    const QString station = QStringLiteral("(SELECT MAX(%1) FROM %2 WHERE STN_CODE = '%3')");
    for (const auto& [stn, segments] : {std::pair{"N", "'CM', 'FO', 'CD', 'SLB'"}, std::pair{"M", "'MCX', 'NCDEX', 'ICEX', 'NCOM', 'BCOM'"}})
        n += db.exec(QStringLiteral("UPDATE %1 SET MEMID = %2, CMID = %3 WHERE MEMID IS NULL AND EXCHANGE IN (%4)")
                         .arg(t("SELFCC"), station.arg(QStringLiteral("MEMBERID"), t("STNMAST"), QLatin1String(stn)),
                              station.arg(QStringLiteral("CMID"), t("STNMAST"), QLatin1String(stn)), QLatin1String(segments)));

    const Binds day{{QStringLiteral("D"), lastDay}};
    // The broker's cash and bank balance on the day and on the last bill date before it.
    const auto bill = db.first(QStringLiteral("SELECT MAX(BDATE) FROM %1 WHERE BDATE < :D").arg(t("FOBILL")), day);
    for (const QDate& d : {lastDay, bill ? bill->date(0) : QDate()}) {
        if (!d.isValid() || !empty("CASH_ALLOCATE", QStringLiteral(" WHERE WDATE = :D"), {{QStringLiteral("D"), d}})) continue;
        n += db.exec(QStringLiteral("INSERT INTO %1 (WDATE, EXCHANGE, CM_CASH, FO_CASH, CD_CASH, MCX_CASH, BANKBALANCE,"
                                    " CM_NONFUNDED_BG, FO_NONFUNDED_BG) VALUES (:D, 'NSE', 50000000, 30000000, 2000000, 5000000,"
                                    " 7500000, 10000000, 5000000)")
                         .arg(t("CASH_ALLOCATE")),
                     {{QStringLiteral("D"), d}});
    }
    return n;
}

}  // namespace tamvex
