#include "demo/gains/DemoDerivativesPl.h"

#include <QLocale>
#include <vector>

#include "demo/DemoCalendar.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"

namespace tamvex {

qint64 addDerivativesPlDemoRows(Db& db, const QString& owner, const DemoCalendar& calendar)
{
    const auto t = [&](const char* table) { return qualified(owner, QString::fromLatin1(table)); };
    const std::vector<QDate>& days = calendar.days();
    if (days.size() < 12) return 0;
    const QDate yearFrom = calendar.finYearFrom();
    // Clients that the demo bills for F&O in the year (the confirmation listing lists billed clients only).
    QStringList clients;
    for (const Row& r : db.rows(QStringLiteral("SELECT P.PAR_CODE FROM %1 P WHERE P.GROUPCODE = 'Sundry Debtors/Creditors'"
                                               " AND EXISTS (SELECT 1 FROM %2 B WHERE B.CLIENTID = P.PAR_CODE AND B.BDATE >= :F)"
                                               " ORDER BY P.PAR_CODE LIMIT 3")
                                    .arg(t("PARTYMST"), t("FOBILL")),
                                {{QStringLiteral("F"), yearFrom}}))
        clients << r.text(0);
    if (clients.size() < 3) return 0;
    // Futures positions are brought forward on the year's first margin day.
    const QVariant firstMargin =
        db.scalar(QStringLiteral("SELECT MIN(WDATE) FROM %1 WHERE WDATE >= :F").arg(t("FOMARGIN")), {{QStringLiteral("F"), yearFrom}});
    QDate bfDay = yearFrom;
    if (!firstMargin.isNull()) {
        const QDate d = firstMargin.typeId() == QMetaType::QDate ? firstMargin.toDate()
                                                                  : QDate::fromString(firstMargin.toString().left(10), Qt::ISODate);
        if (d.isValid()) bfDay = d;
    }
    const QDate last = days.back();
    const QDate d1 = days[days.size() - 10], d2 = days[days.size() - 6], d3 = days[days.size() - 2];
    const QDate expiry = last.addDays(48);
    const QString tag = QLocale::c().toString(expiry, QStringLiteral("ddMMMyyyy")).toUpper();
    const QString fut = QStringLiteral("FUTIDXNIFTY") + tag, opt = QStringLiteral("OPTIDXNIFTY") + tag;

    struct Trade {
        QDate day;
        int client;
        const char* status;
        bool option;
        double strike;
        double qty, price, brok;
    };
    const std::vector<Trade> trades = {
        {bfDay, 0, "BF", false, 0, 50, 21900, 0},            // carried into the year
        {d1, 0, "11", false, 0, 25, 22010, 12.5},
        {d2, 0, "11", false, 0, -50, 22100, 20},
        {yearFrom.addDays(-12), 1, "11", true, 22000, 50, 150, 15},  // bought before the year, still open
        {d1, 1, "11", false, 0, 75, 22050, 18},
        {d2, 2, "11", true, 22500, -50, 60, 10},
        {d3, 2, "11", true, 22500, 50, 35, 10},
    };
    const QStringList cols{"CLIENTCODE", "TRADE_DATE", "TRADESTATUS", "EXCHANGE", "INSTRUMENT_TYPE", "SYMBOL", "EXPIRYDATE",
                           "STRIKEPRICE", "OPTIONTYPE", "SECURITYNAME", "TRN_QTY", "TRADEPRICE", "MULTIPLIER", "TRN_BROK"};
    std::vector<QVariantList> rows;
    for (const Trade& x : trades)
        rows.push_back({clients[x.client], x.day, QLatin1String(x.status), QStringLiteral("NFO"),
                        x.option ? QStringLiteral("OPTIDX") : QStringLiteral("FUTIDX"), QStringLiteral("NIFTY"), expiry,
                        x.option ? QVariant(x.strike) : QVariant(), x.option ? QStringLiteral("CE") : QStringLiteral("FX"),
                        x.option ? opt : fut, x.qty, x.price, 1.0, x.brok});
    const std::vector<QVariantList> prices = {
        {last, QStringLiteral("NFO"), fut, expiry, QVariant(), QStringLiteral("FX"), 22150.0},
        {last, QStringLiteral("NFO"), opt, expiry, 22000.0, QStringLiteral("CE"), 180.0},
        {last, QStringLiteral("NFO"), opt, expiry, 22500.0, QStringLiteral("CE"), 30.0},
    };
    const auto load = [&](const QString& table, const QStringList& columns, const std::vector<QVariantList>& values) {
        auto out = db.bulkInsert(table, columns);
        for (const QVariantList& v : values) out->add(v);
        out->finish();
        return qint64(values.size());
    };
    // Currency bills of the first currency clients, on their first trade day of the year (the
    // confirmation listing lists only billed clients).
    std::vector<QVariantList> currencyBills;
    for (const Row& r : db.rows(QStringLiteral("SELECT CLIENTCODE, MIN(TRADE_DATE) FROM CURR.CUTRNMAST WHERE TRADE_DATE >= :F"
                                               " GROUP BY CLIENTCODE ORDER BY CLIENTCODE LIMIT 3"),
                                {{QStringLiteral("F"), yearFrom}}))
        currencyBills.push_back({r.value(0), r.date(1), QStringLiteral("NSE"), 40.0, 1.2, 0.3, 0.05, 3.6, 3.6});
    return load(QStringLiteral("CURR.CUBILL"), {"CLIENTID", "BDATE", "EXCHANGE", "BROK", "NSETAX", "STAMP", "TAX1", "CGST", "SGST"},
                currencyBills) +
           load(t("FOTRNMAST_SUMM"), cols, rows) + load(t("FOTRNMAST"), cols, rows) +
           load(t("FODAILYPRICE"), {"WDATE", "EXCHANGE", "CONTNAME", "EXPIRYDATE", "STRIKEPRICE", "OPTIONTYPE", "CLOSPRICE"}, prices) +
           // The bills' brokerage, which the demo's bills leave empty.
           db.exec(QStringLiteral("UPDATE %1 SET BROK = ROUND(ABS(NETAMT) * 0.001 + 10, 2) WHERE BROK IS NULL AND BDATE >= :F"
                                  " AND CLIENTID IN (:C0, :C1, :C2)")
                       .arg(t("FOBILL")),
                   {{QStringLiteral("F"), yearFrom}, {QStringLiteral("C0"), clients[0]}, {QStringLiteral("C1"), clients[1]},
                    {QStringLiteral("C2"), clients[2]}});
}

}  // namespace tamvex
