#include "demo/turnover/DemoTurnover.h"

#include <memory>

#include "platform/db/Db.h"
#include "platform/db/Names.h"

namespace tamvex {

qint64 addTurnoverDemoData(Db& db, const QString& owner, const std::vector<QDate>& days)
{
    if (days.empty() || db.first(QStringLiteral("SELECT 1 FROM SYSTEM.DBMAST WHERE EXCHANGE = 'NCUR' LIMIT 1"))) return 0;
    qint64 n = db.exec(QStringLiteral("INSERT INTO SYSTEM.DBMAST (EXCHANGE, SEP_DB, DBNAME, LINKNAME, DBUSER) VALUES ('NCUR', 'Y', 'CURR', 'CURR', 'CURR')"));
    if (!db.first(QStringLiteral("SELECT 1 FROM CURR.CUPARA LIMIT 1")))
        n += db.exec(QStringLiteral("INSERT INTO CURR.CUPARA (EXCHANGE) VALUES ('NSE')"));
    std::vector<Row> clients = db.rows(QStringLiteral("SELECT PAR_CODE, PAR_NAME, BRANCHIND, RMCODE FROM %1 P"
                                                      " WHERE GROUPCODE = 'Sundry Debtors/Creditors' AND PAR_CODE LIKE 'C%'"
                                                      " AND NOT EXISTS (SELECT 1 FROM CURR.CUPARTYMST C WHERE C.PAR_CODE = P.PAR_CODE)"
                                                      " ORDER BY PAR_CODE LIMIT 12")
                                           .arg(qualified(owner, QStringLiteral("PARTYMST"))));
    auto master = db.bulkInsert(QStringLiteral("CURR.CUPARTYMST"), {"PAR_CODE", "PAR_NAME", "BRANCHIND", "RMCODE"});
    for (const Row& c : clients) master->add({c.value(0), c.value(1), c.value(2), c.value(3)});
    n += master->finish();

    auto trades = db.bulkInsert(QStringLiteral("CURR.CUTRNMAST"),
                                {"CLIENTCODE", "TRADE_DATE", "EXCHANGE", "INSTRUMENT_TYPE", "SYMBOL", "EXPIRYDATE",
                                 "STRIKEPRICE", "OPTIONTYPE", "TRN_QTY", "TRADEPRICE", "MULTIPLIER", "TRADESTATUS",
                                 "TRN_BROK"});
    // Every fifth trading day, a future for each client and an option for every other one.
    for (size_t d = 0; d < days.size(); d += 5) {
        const QDate day = days[d];
        const QDate expiry(day.year(), day.month(), day.daysInMonth());
        for (size_t i = 0; i < clients.size(); ++i) {
            const double side = (i + d) % 3 == 0 ? -1.0 : 1.0;
            const double rate = 83.0 + double((d + i) % 40) / 100.0;
            trades->add({clients[i].value(0), day, QStringLiteral("NSE"), QStringLiteral("FUTCUR"), QStringLiteral("USDINR"),
                         expiry, 0.0, QVariant(), side * double(1 + i % 5), rate, 1000.0, QStringLiteral("11"),
                         double(20 + 5 * (i % 4))});
            if (i % 2 == 0)
                trades->add({clients[i].value(0), day, QStringLiteral("NSE"), QStringLiteral("OPTCUR"), QStringLiteral("USDINR"),
                             expiry, 83.5, QStringLiteral("CE"), side * 2000.0, 0.25 + double(i % 3) / 20.0, 1.0,
                             QStringLiteral("11"), 20.0});
        }
    }
    n += trades->finish();
    return n;
}

}  // namespace tamvex
