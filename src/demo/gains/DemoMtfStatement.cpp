#include "demo/gains/DemoMtfStatement.h"

#include <QSet>
#include <vector>

#include "platform/db/Db.h"
#include "platform/db/Names.h"

namespace tamvex {

qint64 addMtfStatementDemoRows(Db& db, const QString& owner, const QDate& mtfDay)
{
    const auto t = [&](const char* name) { return qualified(owner, QString::fromLatin1(name)); };
    const Binds day{{QStringLiteral("D"), mtfDay}};
    // Scrips with an ISIN and a closing rate on the last rate day up to the MTF day.
    const auto last = db.first(
        QStringLiteral("SELECT MAX(RDATE) FROM %1 WHERE RDATE <= :D AND CLOS > 0").arg(t("RATEFILE")), day);
    if (!last || last->isNull(0)) return 0;
    const QDate rateDay = last->date(0);
    struct Scrip {
        QString code, isin;
        double close;
    };
    std::vector<Scrip> scrips;
    for (const Row& r : db.rows(QStringLiteral("SELECT S.SH_CODE, S.ISINCODE, MAX(R.CLOS) FROM %1 S JOIN %2 R ON R.RATE_CODE = S.SH_CODE"
                                               " WHERE R.RDATE = :R AND R.CLOS > 0 AND S.ISINCODE IS NOT NULL"
                                               " GROUP BY S.SH_CODE, S.ISINCODE ORDER BY S.SH_CODE")
                                    .arg(t("SHAREMST"), t("RATEFILE")),
                                {{QStringLiteral("R"), rateDay}}))
        scrips.push_back({r.text(0), r.text(1), r.num(2)});
    if (scrips.empty()) return 0;
    qint64 rows = 0;
    QSet<QString> used;

    // Funded stock: one or two scrips for each client with an MTF position of the day.
    {
        std::vector<QString> funded;
        for (const Row& r : db.rows(QStringLiteral("SELECT DISTINCT P.PAR_CODE FROM %1 P JOIN %2 M ON M.CLIENTCD = P.PAR_CODE"
                                                   " WHERE M.WDATE = :D ORDER BY P.PAR_CODE")
                                        .arg(t("PARTYMST"), t("MTF_DETAIL")),
                                    day))
            funded.push_back(r.text(0));
        auto ins = db.bulkInsert(t("MTF_DETAIL"), {QStringLiteral("WDATE"), QStringLiteral("EXCHANGE"), QStringLiteral("CLIENTCD"),
                                                   QStringLiteral("SCRIPCD"), QStringLiteral("TOT_QTY"), QStringLiteral("TOT_VAL")});
        for (size_t i = 0; i < funded.size(); ++i)
            for (int j = 0; j < (i % 2 ? 1 : 2); ++j) {
                const Scrip& s = scrips[(i * 7 + size_t(j) * 3) % scrips.size()];
                const int qty = 10 + int((i * 13 + size_t(j) * 7) % 90);
                // Funded at 80 % of the value, to the paisa.
                const double value = double(qint64(qty * s.close * 80.0 + 0.5)) / 100.0;
                ins->add({mtfDay, QStringLiteral("NSE"), funded[i], s.code, qty, value});
                used.insert(s.code);
            }
        rows += ins->finish();
    }

    // Collateral stock moved into the collateral accounts of every third client that has one,
    // from the firm's beneficiary account, on the last rate day.
    {
        std::vector<QString> accounts;
        int n = 0;
        for (const Row& r : db.rows(QStringLiteral("SELECT PAR_CODE, COLLCODE FROM %1 WHERE COLLCODE IS NOT NULL"
                                                   " AND COLLCODE <> PAR_CODE ORDER BY PAR_CODE")
                                        .arg(t("PARTYMST"))))
            if (n++ % 3 == 0) accounts.push_back(r.text(1));
        auto ins = db.bulkInsert(t("DEMATLGR"), {QStringLiteral("SCROLLNO"), QStringLiteral("DDATE"), QStringLiteral("SCROLLDATE"),
                                                 QStringLiteral("CLIENTCD"), QStringLiteral("SCRIPCD"), QStringLiteral("ISINCODE"),
                                                 QStringLiteral("DEBIT"), QStringLiteral("CREDIT"), QStringLiteral("TRXTYPE")});
        for (size_t i = 0; i < accounts.size(); ++i) {
            const Scrip& s = scrips[(i * 5 + 1) % scrips.size()];
            const int qty = 25 * int(1 + i % 8);
            const QString scroll = QStringLiteral("MTFC%1").arg(i + 1, 6, 10, QLatin1Char('0'));
            ins->add({scroll, rateDay, rateDay, accounts[i], s.code, s.isin, 0, qty, QStringLiteral("C")});
            ins->add({scroll, rateDay, rateDay, QStringLiteral("BEN01"), s.code, s.isin, qty, 0, QStringLiteral("C")});
            used.insert(s.code);
        }
        rows += ins->finish();
    }

    // The VaR margins of the day (station N) and, where the day has none, a clearing rate
    // of the day at the last close.
    {
        auto var = db.bulkInsert(t("VARMARG"), {QStringLiteral("ISINCODE"), QStringLiteral("STN"), QStringLiteral("VDATE"),
                                                QStringLiteral("VARMARGIN"), QStringLiteral("ELMRATE"), QStringLiteral("DL_TRADE")});
        auto clg = db.bulkInsert(t("CLGRATE"), {QStringLiteral("CLG_SCRIPCD"), QStringLiteral("CDATE"), QStringLiteral("CLG_RATE")});
        QSet<QString> isins;
        int k = 0;
        for (const Scrip& s : scrips) {
            if (!used.contains(s.code)) continue;
            if (!isins.contains(s.isin)) {
                isins.insert(s.isin);
                var->add({s.isin, QStringLiteral("N"), mtfDay, 9.5 + (k % 6) * 1.25, 3.5, k % 3 ? QVariant(QStringLiteral("Y")) : QVariant()});
                ++k;
            }
            const bool rated = db.first(QStringLiteral("SELECT 1 FROM %1 WHERE RATE_CODE = :S AND RDATE = :D AND CLOS IS NOT NULL"
                                                       " UNION ALL SELECT 1 FROM %2 WHERE CLG_SCRIPCD = :S AND CDATE = :D")
                                            .arg(t("RATEFILE"), t("CLGRATE")),
                                        {{QStringLiteral("S"), s.code}, {QStringLiteral("D"), mtfDay}})
                                   .has_value();
            if (!rated) clg->add({s.code, mtfDay, s.close});
        }
        rows += var->finish();
        rows += clg->finish();
    }
    return rows;
}

}  // namespace tamvex
