// bench_derivatives_pl: the PL_Rep screen's services for every client: the F&O profit and
// loss query (target 1.5) and the grid built from it (target 2) against one hand-written
// query of the same lines, and the trade confirmation listing's query against its
// hand-written form (target 1.5), on the demo firm; then the run's peak resident size.
//
//   bench_derivatives_pl (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                        [--clients 200000] [--ledger-rows 20000000] [--repeat 3] [--max-ratio R]
//
// The F&O trades are the benchmark's own, added once to the data source and kept: for three
// clients in ten, fifty trades over sixty weekdays a year after the demo's last ledger date
// (twenty before the period, forty in it) in six futures and forty-eight options, one
// brought-forward ("BF") and one carried-forward ("CF") futures row, the closing prices of
// every day (a few futures without one) and five bills per client.
#include <QLocale>
#include <cmath>

#include "DemoSource.h"
#include "core/schema/work_tables/TempTable.h"
#include "gains/derivpl/PlReport.h"

using namespace tamvex;
using namespace tamvex::bench;

namespace {

const TempTable kDays{"BPL_DAYS", "DI NUMBER(5), D DATE"};
const TempTable kContracts{"BPL_CONT",
                           "CI NUMBER(5), ITYPE VARCHAR2(10), SYMBOL VARCHAR2(30), EXPIRY DATE, STRIKE NUMBER(15,4),"
                           " OTYPE VARCHAR2(2), SNAME VARCHAR2(100), PRICE NUMBER(15,4), PRICED NUMBER(1)"};
const QString kMarker = QStringLiteral("BNCHPL");
constexpr int kDayCount = 60;
constexpr int kFromDay = 20;
constexpr int kFutures = 6;

const char* const kTradingClients =
    "SELECT PAR_CODE, TO_NUMBER(SUBSTR(PAR_CODE, 2)) AS K FROM SYSADM.PARTYMST WHERE PAR_CODE LIKE 'C%'"
    " AND LENGTH(PAR_CODE) = 7 AND SUBSTR(PAR_CODE, 2, 1) BETWEEN '0' AND '9' AND SUBSTR(PAR_CODE, 7, 1) IN ('1', '4', '7')";

// The sixty weekdays from a year after the as-on date.
std::vector<QDate> benchDays(const QDate& asOn)
{
    std::vector<QDate> days;
    for (QDate d = asOn.addYears(1); int(days.size()) < kDayCount; d = d.addDays(1))
        if (d.dayOfWeek() <= 5) days.push_back(d);
    return days;
}

// Adds the trades, prices and bills unless the data source has them: one statement per table.
void addTrades(Db& db, const std::vector<QDate>& days)
{
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.FOTRNMAST_SUMM WHERE TMID = :M"), {{QStringLiteral("M"), kMarker}})
            .toLongLong() > 0)
        return;
    Transaction tx(db);
    emptyTempTable(db, kDays);
    emptyTempTable(db, kContracts);
    {
        auto b = db.bulkInsert(QString::fromLatin1(kDays.name), {QStringLiteral("DI"), QStringLiteral("D")});
        for (int i = 0; i < kDayCount; ++i) b->add({i, days[size_t(i)]});
        b->finish();
    }
    {
        // Six futures (two expiries of three indices), then four strikes of calls and puts of each.
        auto b = db.bulkInsert(QString::fromLatin1(kContracts.name),
                               {QStringLiteral("CI"), QStringLiteral("ITYPE"), QStringLiteral("SYMBOL"), QStringLiteral("EXPIRY"),
                                QStringLiteral("STRIKE"), QStringLiteral("OTYPE"), QStringLiteral("SNAME"), QStringLiteral("PRICE"),
                                QStringLiteral("PRICED")});
        const char* const symbols[] = {"NIFTY", "BANKNIFTY", "FINNIFTY"};
        int ci = 0;
        for (int e = 0; e < 2; ++e)
            for (int s = 0; s < 3; ++s) {
                const QDate expiry = days.back().addDays(10 + 28 * e);
                const QString tag = QLocale::c().toString(expiry, QStringLiteral("ddMMMyyyy")).toUpper();
                b->add({ci, QStringLiteral("FUTIDX"), QLatin1String(symbols[s]), expiry, QVariant(), QStringLiteral("FX"),
                        QStringLiteral("FUTIDX") + QLatin1String(symbols[s]) + tag, 20000.0 + 5000 * s + 50 * e, ci == 4 ? 0 : 1});
                ++ci;
            }
        for (int e = 0; e < 2; ++e)
            for (int s = 0; s < 3; ++s)
                for (int k = 0; k < 4; ++k)
                    for (const char* type : {"CE", "PE"}) {
                        const QDate expiry = days.back().addDays(10 + 28 * e);
                        const QString tag = QLocale::c().toString(expiry, QStringLiteral("ddMMMyyyy")).toUpper();
                        b->add({ci++, QStringLiteral("OPTIDX"), QLatin1String(symbols[s]), expiry, 19800.0 + 5000 * s + 100 * k,
                                QLatin1String(type), QStringLiteral("OPTIDX") + QLatin1String(symbols[s]) + tag,
                                40.0 + 15 * k + 5 * e, 1});
                    }
        b->finish();
    }
    const qint64 contracts = db.scalar(QStringLiteral("SELECT COUNT(*) FROM BPL_CONT")).toLongLong();
    // Per client fifty trades (J): J 48 a "BF" row of a future on the period's first day, J 49 a
    // "CF" row on its last, the others bought or sold on any of the sixty days.
    const QString digits = QStringLiteral("(SELECT 0 AS N UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4"
                                          " UNION ALL SELECT 5 UNION ALL SELECT 6 UNION ALL SELECT 7 UNION ALL SELECT 8 UNION ALL SELECT 9)");
    const QString select =
        QStringLiteral(
            " SELECT X.PAR_CODE, D.D, X.ST, 'NFO', C.ITYPE, C.SYMBOL, C.EXPIRY, C.STRIKE, C.OTYPE, C.SNAME, X.QTY,"
            " ROUND(C.PRICE + MOD(X.K * 13 + X.J * 17, 200) * 0.05, 2), 1, CASE WHEN X.J >= 48 THEN 0 ELSE 10 + MOD(X.J, 5) END, :M"
            " FROM (SELECT P.PAR_CODE, P.K, A.N * 10 + B.N AS J,"
            " CASE WHEN A.N * 10 + B.N >= 48 THEN MOD(P.K, %2) ELSE MOD(P.K * 7 + B.N * 5, :NC) END AS CI,"
            " CASE A.N * 10 + B.N WHEN 48 THEN %3 WHEN 49 THEN %4 ELSE MOD(P.K * 3 + (A.N * 10 + B.N) * 11, %5) END AS DI,"
            " CASE A.N * 10 + B.N WHEN 48 THEN 'BF' WHEN 49 THEN 'CF' ELSE '11' END AS ST,"
            " (CASE WHEN MOD(P.K + (A.N * 10 + B.N) * 3, 2) = 0 THEN 1 ELSE -1 END) * 25 * (1 + MOD(P.K + A.N * 10 + B.N, 4)) AS QTY"
            " FROM (%1) P CROSS JOIN %6 A CROSS JOIN %6 B WHERE A.N < 5) X"
            " JOIN BPL_CONT C ON C.CI = X.CI JOIN BPL_DAYS D ON D.DI = X.DI")
            .arg(QLatin1String(kTradingClients))
            .arg(kFutures)
            .arg(kFromDay)
            .arg(kDayCount - 1)
            .arg(kDayCount)
            .arg(digits);
    const Binds binds{{QStringLiteral("M"), kMarker}, {QStringLiteral("NC"), contracts}};
    for (const char* table : {"FOTRNMAST_SUMM", "FOTRNMAST"})
        db.exec(QStringLiteral("INSERT INTO SYSADM.%1 (CLIENTCODE, TRADE_DATE, TRADESTATUS, EXCHANGE, INSTRUMENT_TYPE, SYMBOL,"
                               " EXPIRYDATE, STRIKEPRICE, OPTIONTYPE, SECURITYNAME, TRN_QTY, TRADEPRICE, MULTIPLIER, TRN_BROK, TMID)")
                        .arg(QLatin1String(table)) +
                    select,
                binds);
    db.exec(QStringLiteral("INSERT INTO SYSADM.FODAILYPRICE (WDATE, EXCHANGE, CONTNAME, EXPIRYDATE, STRIKEPRICE, OPTIONTYPE, CLOSPRICE)"
                           " SELECT D.D, 'NFO', C.SNAME, C.EXPIRY, C.STRIKE, C.OTYPE, C.PRICE + D.DI * 0.5"
                           " FROM BPL_CONT C CROSS JOIN BPL_DAYS D WHERE C.PRICED = 1"));
    // One bill before the period, four in it.
    db.exec(QStringLiteral("INSERT INTO SYSADM.FOBILL (CLIENTID, BDATE, BILLDATE, EXCH, EXCHANGE, NETAMT, BROK, NSETAX, STAMP, STTAMT,"
                           " TAX1, TAX2, TAX3, CGST, SGST, IGST, UTT, BILLNO)"
                           " SELECT P.PAR_CODE, D.D, D.D, 'NFO', 'NFO', 1000 + MOD(P.K * 7 + D.DI, 900), 20 + MOD(P.K + D.DI, 30),"
                           " 1.25, 0.75, 2.5, 0.05, 0.1, 0.15, CASE WHEN MOD(P.K, 3) = 0 THEN 0 ELSE 1.8 END,"
                           " CASE WHEN MOD(P.K, 3) = 0 THEN 0 ELSE 1.8 END, CASE WHEN MOD(P.K, 3) = 0 THEN 3.6 ELSE 0 END, 0, :M"
                           " FROM (%1) P CROSS JOIN BPL_DAYS D WHERE D.DI IN (5, 20, 30, 40, 50)")
                .arg(QLatin1String(kTradingClients)),
            {{QStringLiteral("M"), kMarker}});
    tx.commit();
    for (const char* t : {"FOTRNMAST_SUMM", "FOTRNMAST", "FODAILYPRICE", "FOBILL"})
        db.exec(QStringLiteral("ANALYZE SYSADM.%1").arg(QLatin1String(t)));
}

// The profit and loss of every client by hand: one pass over the trades with conditional
// sums, the closing price and the client's charges joined to each contract.
QString handProfitLoss()
{
    const QString bf = QStringLiteral("(T.TRADESTATUS = 'BF' AND T.TRADE_DATE = :BFDATE AND T.INSTRUMENT_TYPE LIKE 'FUT%')");
    const QString open = QStringLiteral("(T.INSTRUMENT_TYPE LIKE 'OPT%' AND T.TRADE_DATE < :DFROM)");
    const QString period = QStringLiteral("(T.TRADESTATUS NOT IN ('BF', 'CF') AND T.TRADE_DATE >= :DFROM AND T.TRADE_DATE <= :DTO)");
    const QString avg = QStringLiteral("CASE WHEN %2 = 0 THEN 0 ELSE ROUND(ABS(%1) * 1.0 / ABS(%2), 2) END");
    return QStringLiteral(
               "SELECT V.CLIENTCODE AS CODE, P.PAR_NAME AS NAME, V.EXCHANGE, V.SYMBOL, V.EXPIRYDATE, V.STRIKEPRICE, V.OPTIONTYPE,"
               " V.BF_QTY, ABS(ROUND(CASE WHEN V.BF_QTY = 0 THEN 0 ELSE V.BF_VALUE * 1.0 / V.BF_QTY END, 2)) AS BF_RATE, V.BF_VALUE,"
               " V.PURQTY, %4 AS PUR_AVG_RATE, ROUND(V.PUR_VALUE, 2) AS PUR_VALUE, V.SALEQTY, %5 AS SALE_AVG_RATE,"
               " ROUND(V.SALE_VALUE, 2) AS SALE_VALUE, V.NET_QTY, %6 AS AVGRATE, ROUND(V.NET_VALUE, 2) AS NET_VALUE,"
               " COALESCE(V.CLOSPRICE, 0) AS CLOSE_RATE,"
               " ROUND(CASE WHEN V.OPTIONTYPE = 'FX' THEN V.NET_QTY * (CASE WHEN COALESCE(V.STRIKEPRICE, 0) = 0"
               " THEN COALESCE(V.CLOSPRICE, 0) ELSE 0 END) + V.NET_VALUE ELSE V.SALE_VALUE - V.PUR_VALUE END, 2) AS BILL_VALUE,"
               " CASE WHEN V.NET_QTY = 0 THEN 0 ELSE ROUND(COALESCE(V.NET_QTY * COALESCE(V.CLOSPRICE, 0) + V.NET_VALUE, 0), 2) END"
               " AS MTM_NOTIONAL, B.BROK, COALESCE(B.NSETAX, 0) AS NSETAX, COALESCE(B.TOTALSTT, 0) AS TOTALSTT,"
               " COALESCE(B.STAMP, 0) AS STAMP, B.TAX1, B.TAX2, B.TAX3, B.CGST, B.SGST, B.IGST, B.UTT"
               " FROM (SELECT G.*, G.FBQ + G.OBQ AS BF_QTY, G.BF_VALUE - G.NV AS NET_VALUE, G.FBQ + G.OBQ + G.NQ AS NET_QTY"
               " FROM (SELECT G.*, 0 - G.FBV - CASE WHEN G.OBQ = 0 THEN 0 ELSE G.OBQ * R.CLOSPRICE END AS BF_VALUE, R.CLOSPRICE"
               " FROM (SELECT T.CLIENTCODE, T.EXCHANGE, T.SYMBOL, T.EXPIRYDATE, T.STRIKEPRICE, T.OPTIONTYPE, T.SECURITYNAME,"
               " T.INSTRUMENT_TYPE,"
               " SUM(CASE WHEN %1 THEN T.TRN_QTY ELSE 0 END) AS FBQ, SUM(CASE WHEN %1 THEN T.TRN_QTY * T.TRADEPRICE ELSE 0 END) AS FBV,"
               " SUM(CASE WHEN %2 THEN T.TRN_QTY ELSE 0 END) AS OBQ,"
               " SUM(CASE WHEN %3 AND T.TRN_QTY > 0 THEN T.TRN_QTY ELSE 0 END) AS PURQTY,"
               " SUM(CASE WHEN %3 AND T.TRN_QTY < 0 THEN 0 - T.TRN_QTY ELSE 0 END) AS SALEQTY,"
               " SUM(CASE WHEN %3 THEN T.TRN_QTY ELSE 0 END) AS NQ,"
               " SUM(CASE WHEN %3 AND T.TRN_QTY > 0 THEN T.TRN_QTY * T.TRADEPRICE ELSE 0 END) AS PUR_VALUE,"
               " SUM(CASE WHEN %3 AND T.TRN_QTY < 0 THEN 0 - T.TRN_QTY * T.TRADEPRICE ELSE 0 END) AS SALE_VALUE,"
               " SUM(CASE WHEN %3 THEN T.TRN_QTY * T.TRADEPRICE ELSE 0 END) AS NV, SUM(CASE WHEN %1 OR %3 THEN 1 ELSE 0 END) AS N"
               " FROM SYSADM.FOTRNMAST_SUMM T WHERE T.EXCHANGE = 'NFO' AND (%1 OR %2 OR %3)"
               " GROUP BY T.CLIENTCODE, T.EXCHANGE, T.SYMBOL, T.EXPIRYDATE, T.STRIKEPRICE, T.OPTIONTYPE, T.SECURITYNAME,"
               " T.INSTRUMENT_TYPE) G"
               " LEFT JOIN SYSADM.FODAILYPRICE R ON R.WDATE = :CLOSE AND R.CONTNAME = G.SECURITYNAME"
               " AND COALESCE(R.STRIKEPRICE, 0) = COALESCE(G.STRIKEPRICE, 0) AND R.EXCHANGE = G.EXCHANGE"
               " AND (CASE WHEN G.INSTRUMENT_TYPE LIKE 'FUT%' THEN 'FX' ELSE G.OPTIONTYPE END)"
               " = (CASE WHEN G.INSTRUMENT_TYPE LIKE 'FUT%' THEN 'FX' ELSE R.OPTIONTYPE END)"
               " WHERE G.N > 0 OR G.OBQ <> 0) G) V"
               " JOIN SYSADM.PARTYMST P ON P.PAR_CODE = V.CLIENTCODE"
               " LEFT JOIN (SELECT CLIENTID, SUM(COALESCE(BROK, 0)) AS BROK, SUM(COALESCE(NSETAX, 0)) AS NSETAX,"
               " SUM(COALESCE(STTAMT, 0)) AS TOTALSTT, SUM(COALESCE(STAMP, 0)) AS STAMP, SUM(COALESCE(TAX1, 0)) AS TAX1,"
               " SUM(COALESCE(TAX2, 0)) AS TAX2, SUM(COALESCE(TAX3, 0)) AS TAX3, SUM(COALESCE(CGST, 0)) AS CGST,"
               " SUM(COALESCE(SGST, 0)) AS SGST, SUM(COALESCE(IGST, 0)) AS IGST, SUM(COALESCE(UTT, 0)) AS UTT"
               " FROM SYSADM.FOBILL WHERE BDATE >= :DFROM AND BDATE <= :DTO GROUP BY CLIENTID) B ON B.CLIENTID = V.CLIENTCODE"
               " ORDER BY V.CLIENTCODE, V.SYMBOL")
        .arg(bf, open, period, avg.arg(QStringLiteral("V.PUR_VALUE"), QStringLiteral("V.PURQTY")),
             avg.arg(QStringLiteral("V.SALE_VALUE"), QStringLiteral("V.SALEQTY")),
             avg.arg(QStringLiteral("V.NET_VALUE"), QStringLiteral("V.NET_QTY")));
}

// The confirmation listing by hand: the period's trades grouped first, then their client and
// the client's charges.
QString handConfirmation()
{
    return QStringLiteral(
        "SELECT F.CLIENTCODE, P.PAR_NAME, F.TRADE_DATE, F.SYMBOL, F.EXCH, F.TRADESTATUS, F.EXPIRYDATE, F.STRIKEPRICE, F.OPTIONTYPE,"
        " F.INSTRUMENT_TYPE, F.BS_FLAG, F.QTY, CASE WHEN F.QTY = 0 THEN NULL ELSE ROUND(F.VAL * 1.0 / F.QTY, 5) END AS AVG, F.BROK,"
        " C.STT, C.STAMP, C.TRXNTAX, C.SEBIFEE, C.OTHCHRG, C.TOTGST"
        " FROM (SELECT CLIENTCODE, TRADE_DATE, SYMBOL, COALESCE(EXCHANGE, 'NFO') AS EXCH, TRADESTATUS, EXPIRYDATE, STRIKEPRICE,"
        " OPTIONTYPE, INSTRUMENT_TYPE, CASE WHEN TRN_QTY < 0 THEN 'S' ELSE 'B' END AS BS_FLAG, SUM(TRN_QTY) AS QTY,"
        " SUM(TRN_QTY * TRADEPRICE) AS VAL, SUM(TRN_BROK) AS BROK FROM SYSADM.FOTRNMAST"
        " WHERE TRADE_DATE >= :DFROM AND TRADE_DATE <= :DTO AND TRADESTATUS NOT IN ('BF', 'CF')"
        " GROUP BY CLIENTCODE, TRADE_DATE, SYMBOL, COALESCE(EXCHANGE, 'NFO'), TRADESTATUS, EXPIRYDATE, STRIKEPRICE, OPTIONTYPE,"
        " INSTRUMENT_TYPE, CASE WHEN TRN_QTY < 0 THEN 'S' ELSE 'B' END) F"
        " JOIN SYSADM.PARTYMST P ON P.PAR_CODE = F.CLIENTCODE"
        " JOIN (SELECT CLIENTID, SUM(STTAMT) AS STT, SUM(STAMP) AS STAMP, SUM(NSETAX) AS TRXNTAX, SUM(TAX1) AS SEBIFEE,"
        " SUM(TAX3) AS OTHCHRG, SUM(COALESCE(IGST, 0) + COALESCE(SGST, 0) + COALESCE(CGST, 0) + COALESCE(UTT, 0)) AS TOTGST"
        " FROM SYSADM.FOBILL WHERE BDATE >= :DFROM AND BDATE <= :DTO GROUP BY CLIENTID) C ON C.CLIENTID = F.CLIENTCODE"
        " ORDER BY F.CLIENTCODE, F.SYMBOL");
}

// The rows of a statement and the sums of its amount columns (nulls as 0).
struct Totals {
    qint64 rows = 0;
    std::vector<double> sums;
};

Totals totalsOf(Db& db, const QString& sql, const Binds& binds, const QStringList& cols)
{
    Totals t;
    t.sums.assign(size_t(cols.size()), 0.0);
    for (Result r = db.query(sql, binds); r.next(); ++t.rows)
        for (qsizetype i = 0; i < cols.size(); ++i)
            if (!r.row().isNull(cols[i])) t.sums[size_t(i)] += r.row().num(cols[i]);
    return t;
}

// False (after saying where) when the two differ in rows or in a sum by more than a paisa.
bool sameTotals(const char* what, const Totals& a, const Totals& b, const QStringList& cols)
{
    bool same = a.rows == b.rows && a.rows > 0;
    for (qsizetype i = 0; i < cols.size(); ++i) {
        const double x = a.sums[size_t(i)], y = b.sums[size_t(i)];
        if (std::abs(x - y) > 0.01 + 1e-12 * std::abs(x)) {
            out(QStringLiteral("  %1 %2: ours %3, hand-written %4").arg(QLatin1String(what), cols[i]).arg(x, 0, 'f', 4).arg(y, 0, 'f', 4));
            same = false;
        }
    }
    if (!same) out(QStringLiteral("%1: ours %2 rows, hand-written %3 rows").arg(QLatin1String(what)).arg(a.rows).arg(b.rows));
    return same;
}

}  // namespace

int main(int argc, char** argv)
{
    return runDemoBench(
        argc, argv, QStringLiteral("The F&O profit and loss and the trade confirmation listing against hand-written queries."), {},
        [](const QCommandLineParser& p, const DemoBenchOptions& o, const ConnectInfo& ci) {
            auto made = openDemo(ci, p, o.demo);
            const std::vector<QDate> days = benchDays(demoAsOn(*made, p, o.demo));
            addTrades(*made, days);
            DemoSession bench(ci);
            Session& s = bench.session;
            Db& db = s.db();
            gains::PlOptions pl;
            pl.exchange = QStringLiteral("NFO");
            pl.from = days[kFromDay].toString(QStringLiteral("dd-MM-yyyy"));
            pl.to = days.back().toString(QStringLiteral("dd-MM-yyyy"));
            pl.closeDate = pl.to;
            gains::PlOptions conf = pl;
            conf.exchange = QStringLiteral("FO");
            conf.confirmation = true;
            const gains::TaxCaptions captions;
            const QDateTime printed(days.back(), QTime(18, 0));

            const Binds period{{QStringLiteral("F"), days[kFromDay]}, {QStringLiteral("T"), days.back()}};
            const qint64 trades = db.scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.FOTRNMAST_SUMM")).toLongLong();
            const qint64 inPeriod = db.scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.FOTRNMAST_SUMM WHERE TRADE_DATE BETWEEN :F AND :T"),
                                              period)
                                        .toLongLong();
            out(QStringLiteral("%1: P&L of %2 to %3, %4 trade rows (%5 in the period)")
                    .arg(engineName(ci.engine), pl.from, pl.to)
                    .arg(trades)
                    .arg(inPeriod));

            // The hand-written queries bind what the service's do.
            const gains::PlQuery plq = gains::SHOWDATA(s, pl);
            const gains::PlQuery confq = gains::CONF(s, conf);
            const QString hand = handProfitLoss(), handConf = handConfirmation();
            Binds handBinds;
            for (const auto& b : plq.binds)
                if (b.name != QLatin1String("EXCH") && b.name != QLatin1String("C1") && b.name != QLatin1String("C2"))
                    handBinds.push_back(b);
            const Binds confBinds{{QStringLiteral("DFROM"), days[kFromDay]}, {QStringLiteral("DTO"), days.back()}};

            // Both agree before the timing: rows and the sums of their amounts.
            const QStringList plCols{"BF_QTY",     "BF_VALUE", "PURQTY",   "PUR_VALUE",    "SALEQTY",      "SALE_VALUE",
                                     "NET_QTY",    "NET_VALUE", "AVGRATE", "CLOSE_RATE",   "BILL_VALUE",   "MTM_NOTIONAL",
                                     "PUR_AVG_RATE", "SALE_AVG_RATE", "BF_RATE", "BROK", "TOTALSTT", "CGST", "IGST"};
            const QStringList confCols{"QTY", "AVG", "BROK", "STT", "STAMP", "TRXNTAX", "SEBIFEE", "OTHCHRG", "TOTGST"};
            const Totals ourPl = totalsOf(db, plq.sql, plq.binds, plCols), handPl = totalsOf(db, hand, handBinds, plCols);
            const Totals ourConf = totalsOf(db, confq.sql, confq.binds, confCols), handC = totalsOf(db, handConf, confBinds, confCols);
            bool same = sameTotals("P&L", ourPl, handPl, plCols) && sameTotals("CONF", ourConf, handC, confCols);
            // One sheet at a time, as the screen holds them.
            int plRows = 0, confRows = 0, plListed = 0, confListed = 0;
            {
                const gains::PlSheet sheet = gains::showProfitLoss(s, pl, captions, printed);
                plRows = sheet.rowCount();
                plListed = sheet.listed;
            }
            {
                const gains::PlSheet listing = gains::ShowConfirmation(s, conf, printed);
                confRows = listing.rowCount();
                confListed = listing.listed;
            }
            if (plListed != handPl.rows || confListed != handC.rows) {
                out(QStringLiteral("The grids list %1 and %2 rows, the queries %3 and %4.")
                        .arg(plListed)
                        .arg(confListed)
                        .arg(handPl.rows)
                        .arg(handC.rows));
                same = false;
            }
            if (!same) return 1;
            out(QStringLiteral("  P&L: %1 contract rows in a grid of %2 rows; CONF: %3 rows in a grid of %4 rows, the same as by hand")
                    .arg(handPl.rows)
                    .arg(plRows)
                    .arg(handC.rows)
                    .arg(confRows));

            const int runs = o.runs(p);
            const auto handRun = [&] { readRows(db.query(hand, handBinds)); };
            bool ok = compareToYardstick("P&L query", 1.5, runs, [&] {
                const gains::PlQuery q = gains::SHOWDATA(s, pl);
                readRows(db.query(q.sql, q.binds));
            }, [] {}, handRun);
            ok = compareToYardstick("P&L grid", 2, runs, [&] { gains::showProfitLoss(s, pl, captions, printed); }, [] {}, handRun) && ok;
            ok = compareToYardstick("CONF query", 1.5, runs, [&] {
                const gains::PlQuery q = gains::CONF(s, conf);
                readRows(db.query(q.sql, q.binds));
            }, [] {}, [&] { readRows(db.query(handConf, confBinds)); }) && ok;
            // A sheet keeps its rows compactly: at 200,000 clients the run stays well under 1 GB.
            out(QStringLiteral("Peak resident size: %1 MB").arg(peakMb(), 0, 'f', 0));
            return !ok && o.limit(p) > 0 ? 1 : 0;
        });
}
