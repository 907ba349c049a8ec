#include "demo/daily_margin/DemoShortOptions.h"

#include <QLocale>
#include <QSet>

#include "demo/DemoCalendar.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"

namespace tamvex {

qint64 addShortOptionTrades(Db& db, const QString& owner, const DemoCalendar& calendar)
{
    const auto t = [&](const char* table) { return qualified(owner, QString::fromLatin1(table)); };
    QStringList clients;
    for (const Row& r : db.rows(QStringLiteral("SELECT PAR_CODE FROM %1 WHERE GROUPCODE = 'Sundry Debtors/Creditors'"
                                               " ORDER BY PAR_CODE LIMIT 5")
                                    .arg(t("PARTYMST"))))
        clients << r.text(0);
    const std::vector<QDate>& days = calendar.days();
    if (clients.size() < 5 || days.size() < 3) return 0;
    const QDate d1 = days[days.size() - 3], d2 = days[days.size() - 2], d3 = days.back();
    const QDate expiry = d3.addDays(20);
    const QString tag = QLocale::c().toString(expiry, QStringLiteral("ddMMMyyyy")).toUpper();

    struct Underlying {
        const char* kind;  // IDX or STK
        const char* symbol;
        double close;
    };
    const Underlying nifty{"IDX", "NIFTY", 22000}, reliance{"STK", "RELIANCE", 2900};
    std::vector<QVariantList> prices;
    for (const QDate& day : {d1, d2, d3})
        for (const Underlying& u : {nifty, reliance})
            prices.push_back({day, QStringLiteral("NFO"), QStringLiteral("FUT%1%2%3").arg(QLatin1String(u.kind), QLatin1String(u.symbol), tag),
                              expiry, QVariant(), QVariant(), u.close + day.day()});

    struct Trade {
        QDate day;
        int client;
        const Underlying* u;
        double strike;
        const char* type;
        double qty, price;
    };
    const std::vector<Trade> trades = {
        {d1, 0, &nifty, 28000, "CE", -50, 3},   {d1, 1, &reliance, 4200, "CE", -25, 5}, {d1, 2, &nifty, 23000, "CE", -50, 120},
        {d2, 0, &nifty, 28000, "CE", 20, 2},    {d2, 3, &nifty, 16000, "PE", -75, 4},   {d3, 1, &reliance, 4200, "CE", -25, 6},
        {d3, 4, &nifty, 27000, "CE", -50, 5},
    };
    const QStringList cols{"CLIENTCODE", "TRADE_DATE", "EXCHANGE", "INSTRUMENT_TYPE", "SYMBOL", "EXPIRYDATE", "STRIKEPRICE", "OPTIONTYPE",
                           "SECURITYNAME", "TRN_QTY", "TRADEPRICE"};
    std::vector<QVariantList> rows;
    QSet<QString> priced;
    for (const Trade& x : trades) {
        const QString name = QStringLiteral("OPT%1%2%3").arg(QLatin1String(x.u->kind), QLatin1String(x.u->symbol), tag);
        rows.push_back({clients[x.client], x.day, QStringLiteral("NFO"), QStringLiteral("OPT") + QLatin1String(x.u->kind),
                        QLatin1String(x.u->symbol), expiry, x.strike, QLatin1String(x.type), name, x.qty, x.price});
        // The option's close on the first day, once per contract.
        if (!priced.contains(name + QString::number(x.strike) + QLatin1String(x.type))) {
            priced.insert(name + QString::number(x.strike) + QLatin1String(x.type));
            prices.push_back({d1, QStringLiteral("NFO"), name, expiry, x.strike, QLatin1String(x.type), x.price});
        }
    }
    const auto load = [&](const QString& table, const QStringList& columns, const std::vector<QVariantList>& values) {
        auto out = db.bulkInsert(table, columns);
        for (const QVariantList& v : values) out->add(v);
        out->finish();
        return qint64(values.size());
    };
    return load(t("FODAILYPRICE"), {"WDATE", "EXCHANGE", "CONTNAME", "EXPIRYDATE", "STRIKEPRICE", "OPTIONTYPE", "CLOSPRICE"}, prices) +
           load(t("FOTRNMAST"), cols, rows) + load(t("FOTRNMAST_SUMM"), cols, rows);
}

}  // namespace tamvex
