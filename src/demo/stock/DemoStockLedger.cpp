#include "demo/stock/DemoStockLedger.h"

#include <QDate>
#include <QStringList>

#include "platform/db/Db.h"
#include "platform/db/Names.h"

namespace tamvex {

qint64 addStockLedgerDemoRows(Db& db, const QString& owner)
{
    const auto t = [&](const char* name) { return qualified(owner, QString::fromLatin1(name)); };
    std::vector<Row> setts = db.rows(QStringLiteral("SELECT SETTNO, PERIODFROM, PAYINDATE FROM %1 WHERE SETTNO ="
                                                    " (SELECT MIN(SETTNO) FROM %1)")
                                         .arg(t("SETTFILE")));
    for (Row& r : db.rows(QStringLiteral("SELECT SETTNO, PERIODFROM, PAYINDATE FROM %1 WHERE SETTNO LIKE 'NG%'"
                                         " ORDER BY PERIODFROM DESC LIMIT 5")
                              .arg(t("SETTFILE"))))
        setts.push_back(std::move(r));
    QStringList clients;
    for (const Row& r : db.rows(QStringLiteral("SELECT PAR_CODE FROM %1 WHERE GROUPCODE LIKE 'Sun%' ORDER BY PAR_CODE LIMIT 8")
                                    .arg(t("PARTYMST"))))
        clients << r.text(0);
    QStringList scrips;
    for (const Row& r : db.rows(QStringLiteral("SELECT SH_CODE FROM %1 ORDER BY SH_CODE LIMIT 5").arg(t("SHAREMST"))))
        scrips << r.text(0);
    if (setts.empty() || clients.isEmpty() || scrips.isEmpty()) return 0;
    const QVariant brok = db.scalar(QStringLiteral("SELECT BROKACCOUNT FROM %1 LIMIT 1").arg(t("PARA")));

    auto b = db.bulkInsert(t("STOCKTRN"), {"SETTNO", "SCRIPCD", "CLIENTCD", "BILLNO", "SDATE", "TR_DATE", "NARR", "DEBIT",
                                           "CREDIT", "RECVDQTY", "DELVQTY", "DEMAT", "OUTDEMAT"});
    qint64 rows = 0;
    auto add = [&](const QVariantList& v) {
        b->add(v);
        ++rows;
    };
    for (size_t i = 0; i < setts.size(); ++i) {
        const QString sett = setts[i].text(0);
        const QDate day = setts[i].date(1);
        const QDate payin = setts[i].date(2).isValid() ? setts[i].date(2) : day;
        const QVariant bank = db.scalar(QStringLiteral("SELECT CLGBANK FROM %1 WHERE STN_CODE = :S").arg(t("STNMAST")),
                                        {{QStringLiteral("S"), sett.left(1)}});
        for (int k = 0; k < scrips.size(); ++k) {
            const QString& scrip = scrips[k];
            const QString buyer = clients[(int(i) + k) % clients.size()];
            const QString seller = clients[(int(i) + k + 3) % clients.size()];
            const double bought = 50.0 * (k + 1), sold = 25.0 * (k + 2);
            const QString no = QStringLiteral("%1%2").arg(sett).arg(k + 1, 2, 10, QLatin1Char('0'));
            add({sett, scrip, buyer, QStringLiteral("P") + no, day, day, QStringLiteral("Delivered to ") + buyer,
                 bought, 0.0, 0.0, bought, bought, 0.0});
            add({sett, scrip, seller, QStringLiteral("S") + no, day, day, QStringLiteral("Received from ") + seller, 0.0,
                 sold, sold, 0.0, 0.0, sold});
            add({sett, scrip, bank, QVariant(), payin, day, QStringLiteral("Pay-out from the exchange"), 0.0, bought, bought,
                 0.0, QVariant(), QVariant()});
            add({sett, scrip, bank, QVariant(), payin, day, QStringLiteral("Pay-in to the exchange"), sold, 0.0, 0.0, sold,
                 QVariant(), QVariant()});
            if (k == 0)
                add({sett, scrip, brok, QVariant(), payin, day, QStringLiteral("Short delivery held"), 0.0, 5.0, 5.0, 0.0,
                     QVariant(), QVariant()});
        }
    }
    b->finish();
    return rows;
}

}  // namespace tamvex
