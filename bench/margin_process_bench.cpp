// bench_margin_process: times the "Margin Process" Calc of a date (the short option positions
// outside the band, carried from the previous working day, stored in MARG_CALC) against one
// CTE statement that nets the same trades and carried positions (target 2x), on the demo firm.
//
//   bench_margin_process (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                        [--clients 200000] [--ledger-rows 20000000] [--date yyyy-MM-dd] [--repeat 3] [--check]
//
// Every client of the demo firm gets option trades on the date and the days before it, and
// two positions carried from the previous working day, first.
#include <QLocale>

#include "DemoSource.h"
#include "daily_margin/short_options/ShortOptionsOutsideBand.h"
#include "platform/db/Ddl.h"

using namespace tamvex;
using namespace tamvex::bench;

int main(int argc, char** argv)
{
    const QCommandLineOption check{QStringLiteral("check"), QStringLiteral("Exit 1 when a target is missed.")};
    return runDemoBench(argc, argv, QStringLiteral("The Margin Process Calc against one CTE statement."), {check},
                        [&](const QCommandLineParser& p, const DemoBenchOptions& o, const ConnectInfo& ci) {
        auto made = openDemo(ci, p, o.demo);
        const QDate day = demoAsOn(*made, p, o.demo);
        DemoSession bench(ci);
        Session& s = bench.session;
        Db& db = s.db();
        const dmargin::ShortOptionDates dates = dmargin::shortOptionDates(s, day);
        ensureTable(db, QStringLiteral("SYSADM"), dmargin::kMargCalc);

        // NIFTY and RELIANCE futures (a nearer and a later expiry) on the date and the four
        // days before it; per client the date's sales outside and inside the band, buy-backs of
        // the carried positions, and longs bought earlier that a sale of the date closes.
        const QDate near = day.addDays(20), later = day.addDays(48);
        const auto tag = [](const QDate& e) { return QLocale::c().toString(e, QStringLiteral("ddMMMyyyy")).toUpper(); };
        {
            Transaction tx(db);
            const Binds range{{QStringLiteral("F"), day.addDays(-4)}, {QStringLiteral("D"), day}};
            db.exec(QStringLiteral("DELETE FROM SYSADM.FOTRNMAST WHERE TRADE_DATE BETWEEN :F AND :D"), range);
            db.exec(QStringLiteral("DELETE FROM SYSADM.FODAILYPRICE WHERE WDATE BETWEEN :F AND :D"), range);
            db.exec(QStringLiteral("DELETE FROM SYSADM.MARG_CALC WHERE WDATE = :P"), {{QStringLiteral("P"), dates.prevWorkingDay}});
            auto prices = db.bulkInsert(QStringLiteral("SYSADM.FODAILYPRICE"), {"WDATE", "EXCHANGE", "CONTNAME", "EXPIRYDATE", "CLOSPRICE"});
            for (int back = 0; back <= 4; ++back)
                for (const QDate& e : {near, later}) {
                    prices->add({day.addDays(-back), QStringLiteral("NFO"), QStringLiteral("FUTIDXNIFTY") + tag(e), e, 22000.0});
                    prices->add({day.addDays(-back), QStringLiteral("NFO"), QStringLiteral("FUTSTKRELIANCE") + tag(e), e, 2900.0});
                }
            prices->finish();
            struct Trade {
                int daysBack;
                const char* symbol;
                double strike;
                const char* type;
                double qty, price;
            };
            const Trade trades[] = {
                {0, "NIFTY", 28000, "CE", -10, 5},  {0, "NIFTY", 22500, "CE", -10, 100}, {0, "NIFTY", 27000, "CE", 30, 4},
                {0, "NIFTY", 22400, "PE", 10, 50},  {0, "RELIANCE", 4200, "CE", -25, 6}, {0, "NIFTY", 29000, "CE", -20, 3},
                {1, "NIFTY", 29000, "CE", 10, 2},   {2, "NIFTY", 29000, "CE", 10, 2},    {3, "NIFTY", 29000, "CE", 10, 2},
            };
            for (const Trade& t : trades) {
                const QString symbol = QLatin1String(t.symbol), kind = symbol == QLatin1String("NIFTY") ? QStringLiteral("IDX") : QStringLiteral("STK");
                db.exec(QStringLiteral("INSERT INTO SYSADM.FOTRNMAST (CLIENTCODE, TRADE_DATE, EXCHANGE, INSTRUMENT_TYPE, SYMBOL, EXPIRYDATE,"
                                       " STRIKEPRICE, OPTIONTYPE, SECURITYNAME, TRN_QTY, TRADEPRICE)"
                                       " SELECT PAR_CODE, :T, 'NFO', :K, :S, :E, :X, :O, :N, :Q, :R FROM SYSADM.PARTYMST"
                                       " WHERE GROUPCODE LIKE 'Sundry%'"),
                        {{QStringLiteral("T"), day.addDays(-t.daysBack)},
                         {QStringLiteral("K"), QStringLiteral("OPT") + kind},
                         {QStringLiteral("S"), symbol},
                         {QStringLiteral("E"), near},
                         {QStringLiteral("X"), t.strike},
                         {QStringLiteral("O"), QLatin1String(t.type)},
                         {QStringLiteral("N"), QStringLiteral("OPT") + kind + symbol + tag(near)},
                         {QStringLiteral("Q"), t.qty},
                         {QStringLiteral("R"), t.price}});
            }
            for (const auto& [strike, type, qty, value] : {std::tuple{27000.0, "CE", -100.0, 1000.0}, std::tuple{22400.0, "PE", -50.0, 2500.0}})
                db.exec(QStringLiteral("INSERT INTO SYSADM.MARG_CALC (WDATE, CODE, SYM, EXDT, STP, OPTY, QTY, VALUE)"
                                       " SELECT :P, PAR_CODE, 'NIFTY', :E, :X, :O, :Q, :V FROM SYSADM.PARTYMST WHERE GROUPCODE LIKE 'Sundry%'"),
                        {{QStringLiteral("P"), dates.prevWorkingDay},
                         {QStringLiteral("E"), near},
                         {QStringLiteral("X"), strike},
                         {QStringLiteral("O"), QLatin1String(type)},
                         {QStringLiteral("Q"), qty},
                         {QStringLiteral("V"), value}});
            tx.commit();
        }
        for (const char* t : {"FOTRNMAST", "FODAILYPRICE", "MARG_CALC"}) ddl::analyze(db, QStringLiteral("SYSADM"), QLatin1String(t));

        // The yardstick: the nearest futures' closes, the date's trades and earlier longs netted
        // per contract, those outside the band, the carried positions less their buys, in one
        // statement that replaces the date's rows of MARG_CALC.
        const QString band = QStringLiteral("(CASE WHEN T.SYMBOL IN ('NIFTY', 'BANKNIFTY') THEN CASE WHEN T.EXPIRYDATE > :L"
                                            " THEN S.CLOSPRICE * 0.3 ELSE S.CLOSPRICE * 0.2 END ELSE S.CLOSPRICE * 0.4 END)");
        const QString cte = QStringLiteral(
            "WITH F AS (SELECT SUBSTR(CONTNAME, 7, LENGTH(CONTNAME) - 15) AS SYMB, EXPIRYDATE, CLOSPRICE FROM SYSADM.FODAILYPRICE"
            " WHERE WDATE = :D AND EXPIRYDATE >= :D AND CONTNAME LIKE 'F%' AND EXCHANGE = 'NFO'),"
            " S AS (SELECT F.SYMB, F.CLOSPRICE FROM F JOIN (SELECT SYMB, MIN(EXPIRYDATE) AS EX FROM F GROUP BY SYMB) N"
            " ON N.SYMB = F.SYMB AND N.EX = F.EXPIRYDATE),"
            " T AS (SELECT CLIENTCODE, SYMBOL, EXPIRYDATE, STRIKEPRICE, OPTIONTYPE,"
            " SUM(CASE WHEN TRADE_DATE = :D AND TRN_QTY > 0 THEN TRN_QTY ELSE 0 END) AS BQTY,"
            " SUM(CASE WHEN TRADE_DATE = :D THEN (CASE WHEN TRN_QTY < 0 THEN TRN_QTY ELSE 0 END) ELSE TRN_QTY END) AS SQTY,"
            " SUM(CASE WHEN TRADE_DATE = :D THEN (CASE WHEN TRN_QTY < 0 THEN TRN_QTY * TRADEPRICE ELSE 0 END) ELSE TRN_QTY * TRADEPRICE END)"
            " AS SVALUE FROM SYSADM.FOTRNMAST WHERE TRADE_DATE <= :D AND EXPIRYDATE >= :D AND EXCHANGE = 'NFO'"
            " AND INSTRUMENT_TYPE LIKE 'OPT%' AND CLIENTCODE <> 'CNSE' GROUP BY CLIENTCODE, SYMBOL, EXPIRYDATE, STRIKEPRICE, OPTIONTYPE),"
            " P AS (SELECT T.*, CASE WHEN T.STRIKEPRICE < S.CLOSPRICE - %1 OR T.STRIKEPRICE > S.CLOSPRICE + %1 THEN 1 ELSE 0 END AS OUTSIDE"
            " FROM T JOIN S ON S.SYMB = T.SYMBOL),"
            " C AS (SELECT CODE, SYM, EXDT, STP, OPTY, QTY, 1.0 * VALUE / ABS(QTY) AS RATE FROM SYSADM.MARG_CALC"
            " WHERE WDATE = :P AND EXDT >= :D)"
            " INSERT INTO SYSADM.MARG_CALC (WDATE, CODE, SYM, EXDT, STP, OPTY, QTY, VALUE)"
            " SELECT :D, CODE, SYM, EXDT, STP, OPTY, SUM(CQ) + SUM(BQ) + SUM(CASE WHEN O = 1 THEN SQ ELSE 0 END),"
            " ABS((SUM(CQ) + SUM(BQ)) * SUM(CR) + SUM(CASE WHEN O = 1 THEN SV ELSE 0 END))"
            " FROM (SELECT CODE, SYM, EXDT, STP, OPTY, QTY AS CQ, RATE AS CR, 0 AS BQ, 0 AS SQ, 0 AS SV, 0 AS O FROM C"
            " UNION ALL SELECT CLIENTCODE, SYMBOL, EXPIRYDATE, STRIKEPRICE, OPTIONTYPE, 0, 0, BQTY, SQTY, SVALUE, OUTSIDE FROM P) X"
            " GROUP BY CODE, SYM, EXDT, STP, OPTY HAVING SUM(CQ) <> 0 OR (MAX(O) = 1 AND SUM(SQ) < 0)")
                                .arg(band);
        const Binds binds{{QStringLiteral("D"), day}, {QStringLiteral("L"), dates.limit}, {QStringLiteral("P"), dates.prevWorkingDay}};

        qint64 stored = 0, yardstickRows = 0;
        out(QStringLiteral("  yardstick: one CTE statement netting the same trades and carried positions"));
        const bool met = compareToYardstick("Margin Process Calc", 2, o.runs(p), [&] { stored = dmargin::calcShortOptions(s, dates); }, [] {},
                                            [&] {
                                                Transaction tx(db);
                                                db.exec(QStringLiteral("DELETE FROM SYSADM.MARG_CALC WHERE WDATE = :D"), {{QStringLiteral("D"), day}});
                                                yardstickRows = db.exec(cte, binds);
                                                tx.commit();
                                            });
        out(QStringLiteral("Date %1: %2 positions stored (yardstick %3 rows)").arg(day.toString(Qt::ISODate)).arg(stored).arg(yardstickRows));
        if (stored == 0) throw DbError(QStringLiteral("the Calc stored no positions"));
        if (p.isSet(check) && !met) {
            out(QStringLiteral("A target was missed."));
            return 1;
        }
        return 0;
    });
}
