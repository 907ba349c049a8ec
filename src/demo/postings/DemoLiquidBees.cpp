#include "demo/postings/DemoLiquidBees.h"

#include "platform/db/Db.h"
#include "platform/db/Names.h"

namespace tamvex {

qint64 addLiquidBeesDemoRows(Db& db, const QString& owner, const std::vector<QDate>& days)
{
    if (days.size() < 22) return 0;
    auto t = [&](const char* table) { return qualified(owner, QLatin1String(table)); };
    const QString scrip = QStringLiteral("LIQUIDBEES"), isin = QStringLiteral("INF732E01037");
    qint64 n = 0;
    if (!db.first(QStringLiteral("SELECT 1 FROM %1 WHERE SH_CODE = :S").arg(t("SHAREMST")), {{QStringLiteral("S"), scrip}}))
        n += db.exec(QStringLiteral("INSERT INTO %1 (SH_CODE, SH_NAME, SH_SYMBOL, SH_SERIES, ISINCODE) VALUES (:S, :N, :S, 'EQ', :I)")
                         .arg(t("SHAREMST")),
                     {{QStringLiteral("S"), scrip}, {QStringLiteral("N"), QStringLiteral("NIPPON INDIA ETF LIQUID BEES")},
                      {QStringLiteral("I"), isin}});

    // Units received for twenty clients into the beneficiary account a month before.
    const QDate received = days[days.size() - 22];
    const std::vector<Row> clients =
        db.rows(QStringLiteral("SELECT PAR_CODE FROM %1 WHERE PAR_CODE LIKE 'C%' ORDER BY PAR_CODE LIMIT 20").arg(t("PARTYMST")));
    int i = 0;
    for (const Row& c : clients) {
        const double qty = 50.0 * double(1 + (i++ * 7) % 20);
        n += db.exec(QStringLiteral("INSERT INTO %1 (SCROLLNO, DDATE, SCROLLDATE, CLIENTCD, CLIENTTO, SCRIPCD, ISINCODE, DEBIT, CREDIT,"
                                    " TRXTYPE, SETTNO) VALUES ('LBRCPT', :D, :D, 'BEN01', :C, :S, :I, :Q, 0, 'B', 'LBRCPT')")
                         .arg(t("DEMATLGR")),
                     {{QStringLiteral("D"), received}, {QStringLiteral("C"), c.text(0)}, {QStringLiteral("S"), scrip},
                      {QStringLiteral("I"), isin}, {QStringLiteral("Q"), qty}});
    }

    // The daily factors of the last ten trading days, as the fund's factor file gives them.
    for (size_t d = days.size() - 10; d < days.size(); ++d)
        n += db.exec(QStringLiteral("INSERT INTO %1 (WDATE, PER_UNIT, IND_FACTOR, NON_IND_FACTOR) VALUES (:D, 1000, :F, :F)")
                         .arg(t("LIQUID_BEES_NAV")),
                     {{QStringLiteral("D"), days[d]}, {QStringLiteral("F"), 0.00016 + 0.000002 * double(d % 5)}});

    // The account the daily stamp duty is credited to.
    n += db.exec(QStringLiteral("INSERT INTO %1 (PAR_CODE, PAR_NAME, BRANCHIND, GROUPCODE, GROUPLEVEL1) SELECT 'STAMPDUTY', 'STAMP DUTY PAYABLE A/C', 'HO',"
                                " 'Current Liabilities', 'Current Liabilities' WHERE NOT EXISTS (SELECT 1 FROM %1 WHERE PAR_CODE = 'STAMPDUTY')")
                     .arg(t("PARTYMST")));

    // Charge slabs of the head office: last year's set and the open one.
    n += db.exec(QStringLiteral("INSERT INTO %1 (CODE, NAME) SELECT 'HO', 'HEAD OFFICE' WHERE NOT EXISTS"
                                " (SELECT 1 FROM %1 WHERE CODE = 'HO')")
                     .arg(t("FRANMASTER")));
    const struct {
        const char* ref;
        const char* mkt;
        double per, delv;
        QDate from, to;
    } slabs[] = {{"CASH", "N", 0.03, 0.3, QDate(2023, 4, 1), QDate(2024, 3, 31)},
                 {"CASH", "N", 0.025, 0.25, QDate(2024, 4, 1), QDate(2050, 12, 31)},
                 {"FUT", "F", 0.02, 0, QDate(2024, 4, 1), QDate(2050, 12, 31)}};
    for (const auto& s : slabs)
        n += db.exec(QStringLiteral("INSERT INTO %1 (CODE, REFCODE, MKTTYPE, INCENTIVE, INCPER, INCPERDELV, DATEFR, DATETO)"
                                    " VALUES ('HO', :R, :M, 'BROKER PART', :P, :V, :F, :T)")
                         .arg(t("MASTSLAB")),
                     {{QStringLiteral("R"), QLatin1String(s.ref)}, {QStringLiteral("M"), QLatin1String(s.mkt)},
                      {QStringLiteral("P"), s.per}, {QStringLiteral("V"), s.delv}, {QStringLiteral("F"), s.from},
                      {QStringLiteral("T"), s.to}});
    return n;
}

}  // namespace tamvex
