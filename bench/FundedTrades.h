// The funded trades the FIFO benchmarks run on, added once to a demo data source and kept:
// for a tenth of the clients, over the 400 trading days before the demo year, eight scrips
// each bought and sold later in one or two parts (delivery settlements NN, NG, BT and auction
// NA, the auction settlements' own rows in SETTFILE), two jobbing days of a purchase and a
// sale, and for a fifth of them a position carried in.
#pragma once

#include <vector>

#include "BenchSupport.h"
#include "core/schema/work_tables/TempTable.h"
#include "platform/db/Ddl.h"

namespace tamvex::bench {

inline const TempTable kDays{"BFIFO_DAYS", "DI NUMBER(5), D DATE, PD DATE, CODE VARCHAR2(3)"};
// The first auction settlement: a data source that has it has the trades.
inline const QString kMarker = QStringLiteral("NNF001");
inline constexpr int kDayCount = 400;

// The funded clients: a tenth of the demo clients, with their number.
inline const char* const kFundedClients =
    "SELECT PAR_CODE, TO_NUMBER(SUBSTR(PAR_CODE, 2)) AS K FROM SYSADM.PARTYMST WHERE PAR_CODE LIKE 'C%'"
    " AND LENGTH(PAR_CODE) = 7 AND SUBSTR(PAR_CODE, 2, 1) BETWEEN '0' AND '9' AND SUBSTR(PAR_CODE, 7, 1) = '4'";
inline const char* const kScrips =
    "SELECT SH_CODE, SH_SYMBOL, ROW_NUMBER() OVER (ORDER BY SH_CODE) - 1 AS SI FROM SYSADM.SHAREMST WHERE SH_CODE IS NOT NULL";

// Adds the benchmark's funded trades, their auction settlements and the carried-in positions,
// unless the data source has them. One statement per table, in one transaction.
inline void addFundedTrades(Db& db)
{
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.SETTFILE WHERE SETTNO = :S"), {{QStringLiteral("S"), kMarker}})
            .toLongLong() > 0)
        return;
    const qint64 scrips = db.scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.SHAREMST WHERE SH_CODE IS NOT NULL")).toLongLong();
    const QDate demoFirst = db.first(QStringLiteral("SELECT MIN(PERIODFROM) FROM SYSADM.SETTFILE"))->date(0);
    // The 400 weekdays before the demo's first day, oldest first.
    std::vector<QDate> days;
    for (QDate d = demoFirst.addDays(-1); int(days.size()) < kDayCount; d = d.addDays(-1))
        if (d.dayOfWeek() <= 5) days.insert(days.begin(), d);

    Transaction tx(db);
    emptyTempTable(db, kDays);
    {
        auto b = db.bulkInsert(QString::fromLatin1(kDays.name), {QStringLiteral("DI"), QStringLiteral("D"), QStringLiteral("PD"),
                                                                 QStringLiteral("CODE")});
        for (int i = 0; i < kDayCount; ++i)
            b->add({i, days[i], days[i > 0 ? i - 1 : 0], QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0'))});
        b->finish();
    }
    // The auction settlements NNF001...: each opens the day before its trades.
    db.exec(QStringLiteral("INSERT INTO SYSADM.SETTFILE (SETTNO, PERIODFROM, PERIODTO) SELECT CONCAT('NNF', CODE), PD, D FROM BFIFO_DAYS"));
    // Per client eight scrips (J), each bought (leg 0), sold in part (leg 1) and, two times in
    // three, sold again later (leg 2); the first two also a jobbing purchase and sale (3, 4)
    // on one day. The settlement type follows client and scrip: BT, NA (auction), NN or NG.
    const Binds b{{QStringLiteral("NS"), scrips}, {QStringLiteral("ND"), kDayCount}};
    db.exec(QStringLiteral(
                "INSERT INTO SYSADM.TRNMAST_SUMM (TRN_CLIENTCD, TRN_SCRIP, TRN_SYMBOL, TRN_DATE, TRN_SETTNO, TRN_DELVSETTNO, TRN_QTY,"
                " TRN_MKTRATE, TRN_NETRATE, TRN_BROKTYPE, TRN_SLNO, FUND_FLAG)"
                " SELECT X.CLIENT, S.SH_CODE, S.SH_SYMBOL, D.D, CONCAT(X.PRE, 'F', D.CODE), CONCAT(X.PRE, 'F', D.CODE), X.QTY, X.RATE,"
                " ROUND(X.RATE * 1.001, 4), X.BT, X.SLNO, 'Y' FROM ("
                "SELECT Q.PAR_CODE AS CLIENT, Q.K * 100 + Q.J * 10 + L.L AS SLNO, MOD(Q.K * 7 + Q.J * 13, :NS) AS SI,"
                " CASE L.L WHEN 0 THEN Q.BD WHEN 1 THEN Q.BD + 3 + MOD(Q.K + Q.J * 5, 60) WHEN 2 THEN Q.BD + 70 + MOD(Q.K * Q.J, 80)"
                " ELSE MOD(Q.K + Q.J * 97, :ND) END AS DI,"
                " CASE L.L WHEN 0 THEN Q.BQ WHEN 1 THEN 0 - (5 + MOD(Q.K + Q.J * 3, 40)) WHEN 2 THEN 0 - (5 + MOD(Q.K * 5 + Q.J, 150))"
                " WHEN 3 THEN 10 + MOD(Q.K, 50) ELSE 0 - (5 + MOD(Q.K + Q.J, 50)) END AS QTY,"
                " CASE WHEN L.L >= 3 THEN 'NN' WHEN Q.TY = 0 THEN 'BT' WHEN Q.TY = 1 THEN 'NA' WHEN Q.TY <= 5 THEN 'NN' ELSE 'NG' END AS PRE,"
                " CASE WHEN L.L >= 3 THEN 'NN' ELSE 'DL' END AS BT, 100 + MOD(Q.K * 13 + Q.J * 17 + L.L * 29, 900) + L.L * 0.25 AS RATE"
                " FROM (SELECT P.PAR_CODE, P.K, J.J, MOD(P.K * 3 + J.J * 41, 240) AS BD, 10 + MOD(P.K * 11 + J.J * 7, 190) AS BQ,"
                " MOD(P.K + J.J, 10) AS TY FROM (%1) P CROSS JOIN (SELECT 0 AS J UNION ALL SELECT 1 UNION ALL SELECT 2"
                " UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5 UNION ALL SELECT 6 UNION ALL SELECT 7) J) Q"
                " CROSS JOIN (SELECT 0 AS L UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4) L"
                " WHERE (L.L <> 2 OR MOD(Q.K + Q.J, 3) <> 0) AND (L.L < 3 OR Q.J < 2)) X"
                " JOIN (%2) S ON S.SI = X.SI JOIN BFIFO_DAYS D ON D.DI = X.DI")
                .arg(QLatin1String(kFundedClients), QLatin1String(kScrips)),
            b);
    // A fifth of those clients carry a position in the first scrip in from two months before.
    db.exec(QStringLiteral("INSERT INTO SYSADM.TRNMAST_MTF_OPN (TRN_SCRIP, TRN_SYMBOL, TRN_DATE, TRN_CLIENTCD, TRN_QTY, TRN_MKTRATE,"
                           " TRN_BALQTY, BADLA_RATE, TRN_SETTNO, TRN_SLNO)"
                           " SELECT S.SH_CODE, S.SH_SYMBOL, :D, P.PAR_CODE, 20 + MOD(P.K, 80), 50 + MOD(P.K * 3, 500), 0, 0, 'OPN', P.K"
                           " FROM (%1) P JOIN (%2) S ON S.SI = MOD(P.K * 7, :NS) WHERE SUBSTR(P.PAR_CODE, 6, 1) IN ('0', '5')")
                .arg(QLatin1String(kFundedClients), QLatin1String(kScrips)),
            {{QStringLiteral("D"), days.front().addMonths(-2)}, {QStringLiteral("NS"), scrips}});
    tx.commit();
    for (const char* t : {"TRNMAST_SUMM", "TRNMAST_MTF_OPN", "SETTFILE"}) ddl::analyze(db, QStringLiteral("SYSADM"), QLatin1String(t));
}

}  // namespace tamvex::bench
