#include "demo/firms/DemoZarvoDaily.h"

#include <QDir>
#include <QStringList>

#include "platform/db/Catalog.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"
#include "platform/io/NewFiles.h"
#include "platform/io/TextFile.h"

namespace tamvex {

namespace demo_zarvo_daily {
namespace {

const QString kComm = QStringLiteral("COMM");

struct Contract {
    const char* symbol;
    double multiplier, price, lot;
};
const Contract kContracts[] = {{"GOLD", 100, 61250, 1}, {"SILVER", 30, 72400.5, 1}, {"CRUDEOIL", 100, 6450, 1}};

// The commodity clients with their exchange, at most `limit`.
std::vector<std::pair<QString, QString>> commodityClients(Db& db, int limit)
{
    std::vector<std::pair<QString, QString>> out;
    for (const Row& r : db.rows(QStringLiteral("SELECT P.PAR_CODE, MIN(F.EXCHANGE) FROM COMM.PARTYMST P JOIN COMM.PARTYMST_FIXES F"
                                               " ON F.PARTY_CD = P.PAR_CODE AND F.EXCHANGE IN ('MCX', 'NCDEX')"
                                               " WHERE P.GROUPCODE LIKE 'Sundry%' GROUP BY P.PAR_CODE ORDER BY P.PAR_CODE LIMIT %1")
                                    .arg(limit)))
        out.emplace_back(r.text(0), r.text(1));
    return out;
}

}  // namespace
}  // namespace demo_zarvo_daily

qint64 addZarvoDailyDemoRows(Db& db, const QString& owner, const std::vector<QDate>& days, const QDate& today)
{
    namespace z = demo_zarvo_daily;
    qint64 rows = 0;
    // NAV identifiers of the first clients of the capital-market master.
    if (owner == QLatin1String("SYSADM"))
        rows += db.exec(QStringLiteral("UPDATE SYSADM.PARTYMST SET MAPIN = CONCAT('MAP', PAR_CODE) WHERE MAPIN IS NULL AND PAR_CODE IN"
                                       " (SELECT PAR_CODE FROM SYSADM.PARTYMST WHERE GROUPCODE LIKE 'Sundry%' ORDER BY PAR_CODE LIMIT 200)"));
    Catalog catalog(db);
    if (!catalog.tableExists(z::kComm, QStringLiteral("COTRNMAST_SUMM")) ||
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM COMM.COTRNMAST_SUMM")).toLongLong() > 0)
        return rows;
    const auto clients = z::commodityClients(db, 40);
    if (clients.empty())
        return rows;
    std::vector<QDate> tradeDays(days.end() - std::ptrdiff_t(std::min<size_t>(days.size(), 3)), days.end());
    if (today.isValid() && (tradeDays.empty() || tradeDays.back() < today))
        tradeDays.push_back(today);
    const QDate expiry = tradeDays.back().addMonths(1);
    auto trades = db.bulkInsert(QStringLiteral("COMM.COTRNMAST_SUMM"),
                                {"CLIENTCODE", "TRADE_DATE", "EXCHANGE", "INSTRUMENT_TYPE", "SYMBOL", "EXPIRYDATE", "STRIKEPRICE",
                                 "OPTIONTYPE", "SECURITYNAME", "TRN_QTY", "TRADEPRICE", "MULTIPLIER", "TRN_BROK", "TRADESTATUS"});
    auto prices = db.bulkInsert(QStringLiteral("COMM.CODAILYPRICE"), {"WDATE", "EXCHANGE", "CONTNAME", "EXPIRYDATE", "STRIKEPRICE",
                                                                      "OPTIONTYPE", "CLOSPRICE"});
    auto lots = db.bulkInsert(QStringLiteral("COMM.COCONTRACTS"), {"CONTNAME", "EXCHANGE", "MKTLOT"});
    const auto contName = [&](const z::Contract& c) {
        return QStringLiteral("%1%2").arg(QLatin1String(c.symbol), expiry.toString(QStringLiteral("ddMMMyyyy")).toUpper());
    };
    for (const char* x : {"MCX", "NCDEX"})
        for (const z::Contract& c : z::kContracts) {
            lots->add({contName(c), QString::fromLatin1(x), c.lot});
            ++rows;
        }
    for (size_t d = 0; d < tradeDays.size(); ++d) {
        const QDate day = tradeDays[d];
        for (const char* x : {"MCX", "NCDEX"})
            for (const z::Contract& c : z::kContracts) {
                prices->add({day, QString::fromLatin1(x), contName(c), expiry, 0.0, QStringLiteral("FF"), c.price * (1 + 0.004 * double(d))});
                ++rows;
            }
        for (size_t i = 0; i < clients.size(); ++i) {
            const auto& [code, exchange] = clients[i];
            const z::Contract& c = z::kContracts[(i + d) % 3];
            const double base = c.price * (1 + 0.004 * double(d));
            const double qty = double(1 + i % 3);
            // The position brought into the day, and a buy and a sell of the day.
            if (d > 0) {
                trades->add({code, day, exchange, QStringLiteral("FUTCOM"), QString::fromLatin1(c.symbol), expiry, 0.0, QStringLiteral("FF"),
                             contName(c), qty, c.price * (1 + 0.004 * double(d - 1)), c.multiplier, 0.0, QStringLiteral("BF")});
                ++rows;
            }
            trades->add({code, day, exchange, QStringLiteral("FUTCOM"), QString::fromLatin1(c.symbol), expiry, 0.0, QStringLiteral("FF"),
                         contName(c), qty, base - 15, c.multiplier, 12.5, QStringLiteral("11")});
            trades->add({code, day, exchange, QStringLiteral("FUTCOM"), QString::fromLatin1(c.symbol), expiry, 0.0, QStringLiteral("FF"),
                         contName(c), -1.0, base + 10, c.multiplier, 6.25, QStringLiteral("11")});
            rows += 2;
        }
    }
    trades->finish();
    prices->finish();
    lots->finish();
    return rows;
}

int writeZarvoDailySamples(Db& db, const QString& owner, const QString& folder, const QDate& today)
{
    const QString stamp = today.toString(QStringLiteral("ddMMyyyy"));
    QStringList adhoc;
    // Charges by the clients' MCX short codes (two with contract details: the MTM account).
    int i = 0;
    for (const Row& r : db.rows(QStringLiteral("SELECT F.SHORTCODE FROM %1 F WHERE F.EXCHANGE = 'MCX' AND F.SHORTCODE IS NOT NULL"
                                               " ORDER BY F.PARTY_CD LIMIT 12")
                                    .arg(qualified(owner, QStringLiteral("PARTYMST_FIXES"))))) {
        QStringList f(20);
        f[0] = stamp;
        f[2] = r.text(0);
        if (i % 5 == 4) {
            f[3] = QStringLiteral("GOLD");
            f[4] = QStringLiteral("FUTCOM");
        }
        f[7] = i % 3 ? QStringLiteral("ANNUAL FEE") : QStringLiteral("REFUND");
        f[8] = i % 3 ? QStringLiteral("D") : QStringLiteral("C");
        f[16] = QString::number(100 + 25 * (i % 4)) + QStringLiteral(".50");
        f[18] = stamp;
        f[19] = QStringLiteral("MCX");
        adhoc << f.join(QLatin1Char(','));
        ++i;
    }
    QStringList deposit{QStringLiteral("Deposit Report,%1").arg(today.toString(QStringLiteral("dd-MM-yyyy"))),
                        QStringLiteral("Level 6 - Trading Members"), QStringLiteral("Segment,TM Code,TM Name,Deposit")};
    int j = 0;
    for (const Row& r : db.rows(QStringLiteral("SELECT SHORTNM, PAR_NAME FROM SYSADM.PARTYMST WHERE SHORTNM IS NOT NULL"
                                               " ORDER BY PAR_CODE LIMIT 10"))) {
        deposit << QStringLiteral("%1,%2,%3,%4")
                       .arg(j % 2 ? QStringLiteral("FO") : QStringLiteral("CM"), r.text(0), r.text(1).left(50).remove(QLatin1Char(',')))
                       .arg(250000 + 12500 * j);
        ++j;
    }
    int files = 0;
    makePrivateFolder(folder);
    for (const auto& [name, lines] : {std::pair<QString, QStringList>{QStringLiteral("ADHOC_MCX_%1.csv").arg(stamp), adhoc},
                                      std::pair<QString, QStringList>{QStringLiteral("TMDEPOSIT_%1.csv").arg(stamp), deposit}}) {
        if (lines.isEmpty())
            continue;
        TextFile f(QDir(folder).filePath(name));
        f.writeLines(lines);
        f.commit();
        ++files;
    }
    return files;
}

}  // namespace tamvex
