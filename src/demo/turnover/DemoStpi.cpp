#include "demo/turnover/DemoStpi.h"

#include <cmath>

#include "demo/DemoCalendar.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"
#include "platform/db/numbers/Rounding.h"

namespace tamvex {

namespace {

const char* const kOwnCurrencyCode = "OWNCD";

double stpiPaise(double v) { return toPaisa(v); }

}  // namespace

qint64 addStpiDemoData(Db& db, const QString& owner, const DemoCalendar& calendar)
{
    const auto t = [&](const char* name) { return qualified(owner, QString::fromLatin1(name)); };
    const auto curr = [](const char* name) { return qualified(QStringLiteral("CURR"), QString::fromLatin1(name)); };
    qint64 n = 0;
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(curr("CUTRNMAST"))).toLongLong() > 0) return 0;
    if (!db.first(QStringLiteral("SELECT 1 FROM %1 WHERE EXCHANGE = 'NSE'").arg(curr("CUPARA"))))
        n += db.exec(QStringLiteral("INSERT INTO %1 (EXCHANGE, PROCODE, COMCMID) VALUES ('NSE', :P, 'NCLCD01')").arg(curr("CUPARA")),
                     {{QStringLiteral("P"), QString::fromLatin1(kOwnCurrencyCode)}});

    QStringList clients;
    Result rs = db.query(QStringLiteral("SELECT DISTINCT CLIENTCD FROM %1 WHERE CLIENTCD IS NOT NULL ORDER BY CLIENTCD LIMIT 11").arg(t("SCRIPSUM")));
    while (rs.next()) clients << rs.row().text(0);
    clients << QString::fromLatin1(kOwnCurrencyCode);

    const std::vector<QDate>& days = calendar.days();
    const QDate since = calendar.last().addDays(-120);
    auto trades = db.bulkInsert(curr("CUTRNMAST"), {"CLIENTCODE", "TRADE_DATE", "EXCHANGE", "EXCH_NEW", "INSTRUMENT_TYPE", "SYMBOL",
                                                    "TRN_QTY", "TRADEPRICE", "MULTIPLIER", "TRADESTATUS", "TRN_BROK"});
    auto bills = db.bulkInsert(curr("CUBILL"), {"CLIENTID", "BDATE", "EXCHANGE", "NETAMT", "NSETAX", "TAX1", "TAX2", "TAX3"});
    int d = 0;
    for (const QDate& day : days) {
        if (day < since) continue;
        ++d;
        for (int i = 0; i < int(clients.size()); ++i) {
            if ((i + d) % 3 == 0) continue;  // not every client trades every day
            const bool irf = i % 4 == 3;
            const QString exchange = i % 3 == 2 ? QStringLiteral("BSE") : QStringLiteral("NSE");
            const double qty = (1 + (i * 7 + d) % 9) * ((d + i) % 2 ? -1.0 : 1.0);
            const double price = irf ? 98.0 + ((i + d) % 40) / 100.0 : 83.0 + ((i + d) % 50) / 100.0;
            const double multiplier = irf ? 2000 : 1000;
            const double value = std::abs(qty) * price * multiplier;
            const QString status = (i + d) % 17 == 0 ? QStringLiteral("BF") : QStringLiteral("11");
            trades->add({clients[i], day, exchange, exchange, irf ? QStringLiteral("FUTIRC") : QStringLiteral("FUTCUR"),
                         irf ? QStringLiteral("GS2033") : QStringLiteral("USDINR"), qty, price, multiplier, status,
                         stpiPaise(value * 0.0002)});
            bills->add({clients[i], day, exchange, stpiPaise(-qty * price * multiplier * 0.001), stpiPaise(value * 0.000035),
                        stpiPaise(value * 0.000005), stpiPaise(value * 0.000001), stpiPaise(value * 0.000001)});
            ++n;
        }
    }
    n += trades->finish() + bills->finish();

    // The SEBI fee of the equity bills, and the clearing, SEBI and IPF charges of the F&O bills.
    n += db.exec(QStringLiteral("UPDATE %1 SET TAX1 = ROUND(NVL(TURNOVER, 0) * 0.000001, 2) WHERE TAX1 IS NULL").arg(t("SCRIPSUM")));
    n += db.exec(QStringLiteral("UPDATE %1 SET TAX1 = ROUND(ABS(NVL(NETAMT, 0)) * 0.00001, 2), TAX2 = ROUND(ABS(NVL(NETAMT, 0)) * 0.00001, 2),"
                                " TAX3 = ROUND(ABS(NVL(NETAMT, 0)) * 0.00002, 2) WHERE TAX1 IS NULL")
                     .arg(t("FOBILL")));
    return n;
}

}  // namespace tamvex
