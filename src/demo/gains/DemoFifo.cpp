#include "demo/gains/DemoFifo.h"

#include <QStringList>
#include <algorithm>

#include "platform/db/Db.h"
#include "platform/db/Names.h"

namespace tamvex {

qint64 addFifoDemoRows(Db& db, const QString& owner, const std::vector<QDate>& days)
{
    if (days.empty()) return 0;
    const auto t = [&](const char* table) { return qualified(owner, QString::fromLatin1(table)); };
    // Clients with bills of the year, most first, else any.
    QStringList clients;
    for (const Row& r : db.rows(QStringLiteral("SELECT CODE FROM (SELECT CLIENTCD AS CODE, COUNT(*) AS N, 0 AS K FROM %1"
                                               " WHERE CLIENTCD LIKE 'C%' AND LENGTH(CLIENTCD) = 7 GROUP BY CLIENTCD"
                                               " UNION ALL SELECT PAR_CODE, 0, 1 FROM %2 WHERE PAR_CODE LIKE 'C%' AND LENGTH(PAR_CODE) = 7) X"
                                               " ORDER BY K, N DESC, CODE LIMIT 6")
                                    .arg(t("DELV100"), t("PARTYMST"))))
        if (!clients.contains(r.text(0)) && clients.size() < 3) clients << r.text(0);
    QStringList scrips, symbols;
    for (const Row& r : db.rows(QStringLiteral("SELECT SH_CODE, SH_SYMBOL FROM %1 ORDER BY SH_CODE LIMIT 4").arg(t("SHAREMST")))) {
        scrips << r.text(0);
        symbols << r.text(1);
    }
    if (clients.size() < 3 || scrips.size() < 4) return 0;

    // A trading day at a fraction of the last ten (the days the demo's trades are on), and its
    // NSE settlement.
    const size_t first = days.size() - std::min<size_t>(days.size(), 10);
    const auto on = [&](double f) { return days[first + size_t(f * double(days.size() - 1 - first))]; };
    const auto settlement = [&](const QDate& d) {
        return db.scalar(QStringLiteral("SELECT MIN(SETTNO) FROM %1 WHERE SETTNO LIKE 'NN%' AND PERIODFROM = :D").arg(t("SETTFILE")),
                         {{QStringLiteral("D"), d}})
            .toString();
    };
    qint64 rows = 0;
    int slNo = 0;
    const auto trade = [&](int c, int s, double f, double qty, double rate, const char* brokType) {
        const QDate d = on(f);
        const QString sett = settlement(d);
        rows += db.exec(QStringLiteral("INSERT INTO %1 (TRN_CLIENTCD, TRN_SCRIP, TRN_SYMBOL, TRN_DATE, TRN_SETTNO, TRN_DELVSETTNO,"
                                       " TRN_QTY, TRN_MKTRATE, TRN_NETRATE, TRN_BROKTYPE, TRN_SLNO, FUND_FLAG)"
                                       " VALUES (:C, :S, :SYM, :D, :SETT, :SETT, :Q, :R, :NET, :B, :SL, 'Y')")
                            .arg(t("TRNMAST_SUMM")),
                        {{QStringLiteral("C"), clients[c]},
                         {QStringLiteral("S"), scrips[s]},
                         {QStringLiteral("SYM"), symbols[s]},
                         {QStringLiteral("D"), d},
                         {QStringLiteral("SETT"), sett.isEmpty() ? QVariant() : QVariant(sett)},
                         {QStringLiteral("Q"), qty},
                         {QStringLiteral("R"), rate},
                         {QStringLiteral("NET"), qty > 0 ? rate + 0.25 : rate - 0.25},
                         {QStringLiteral("B"), QString::fromLatin1(brokType)},
                         {QStringLiteral("SL"), 900000 + ++slNo}});
    };
    // Positions funded before the year began, bought `ago` days before its first day.
    const auto carried = [&](int c, int s, int ago, double qty, double rate) {
        rows += db.exec(QStringLiteral("INSERT INTO %1 (TRN_CLIENTCD, TRN_SCRIP, TRN_SYMBOL, TRN_DATE, TRN_QTY, TRN_MKTRATE,"
                                       " TRN_BALQTY, BADLA_RATE, TRN_SETTNO, TRN_SLNO) VALUES (:C, :S, :SYM, :D, :Q, :R, 0, 0, 'OPENING', :SL)")
                            .arg(t("TRNMAST_MTF_OPN")),
                        {{QStringLiteral("C"), clients[c]},
                         {QStringLiteral("S"), scrips[s]},
                         {QStringLiteral("SYM"), symbols[s]},
                         {QStringLiteral("D"), days.front().addDays(-ago)},
                         {QStringLiteral("Q"), qty},
                         {QStringLiteral("R"), rate},
                         {QStringLiteral("SL"), 800000 + ++slNo}});
    };
    // First client: a long-term sale of part of a carried-in position, a short-term sale of
    // part of the year's purchase, a profitable jobbing day.
    carried(0, 0, 430, 100, 210.00);
    trade(0, 0, 0.3, -60, 265.50, "DL");
    trade(0, 1, 0.1, 50, 1180.00, "DL");
    trade(0, 1, 0.6, -20, 1215.25, "DL");
    trade(0, 2, 0.5, 40, 512.10, "NN");
    trade(0, 2, 0.5, -40, 515.35, "NN");
    // Second client: a carried-in position sold whole, a loss with a sale beyond the stock,
    // a losing jobbing day.
    carried(1, 1, 380, 200, 1010.00);
    trade(1, 1, 0.8, -200, 1150.00, "DL");
    trade(1, 3, 0.2, 75, 90.40, "DL");
    trade(1, 3, 0.7, -100, 86.10, "DL");
    trade(1, 0, 0.4, 100, 230.00, "NN");
    trade(1, 0, 0.4, 50, 231.00, "NN");
    trade(1, 0, 0.4, -150, 229.20, "NN");
    // Third client: the year's purchase partly sold, a carried-in position still held.
    trade(2, 2, 0.0, 300, 498.00, "DL");
    trade(2, 2, 0.9, -120, 530.00, "DL");
    carried(2, 3, 500, 80, 70.25);

    // The charges of the clients' bills of the year.
    const QString bill = QStringLiteral("ABS(NVL(BALANCE, 0))");
    rows += db.exec(QStringLiteral("UPDATE %1 SET NSETAX = NVL(NSETAX, ROUND(%2 * 0.0000325 + 0.5, 2)),"
                                   " STAX_NSETAX = NVL(STAX_NSETAX, ROUND((%2 * 0.0000325 + 0.5) * 0.18, 2)),"
                                   " STTAMT = NVL(STTAMT, ROUND(%2 * 0.001 + 1, 2)), STAMPDUTY = NVL(STAMPDUTY, ROUND(%2 * 0.00015, 2)),"
                                   " STAX_BROK = NVL(STAX_BROK, ROUND(%2 * 0.0005 + 0.25, 2)), OTHCHRG = NVL(OTHCHRG, 1),"
                                   " STAX_OTH = NVL(STAX_OTH, 0.18) WHERE CLIENTCD IN (:C1, :C2, :C3) AND DELVDATE >= :F")
                        .arg(t("DELV100"), bill),
                    {{QStringLiteral("C1"), clients[0]},
                     {QStringLiteral("C2"), clients[1]},
                     {QStringLiteral("C3"), clients[2]},
                     {QStringLiteral("F"), days.front()}});
    return rows;
}

}  // namespace tamvex
