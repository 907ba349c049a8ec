// bench_daily_activity: times the Zarvo daily activity statements of a run (--statements of
// them, one per commodity client, exchange and day, written over the run's files before)
// against the same figures worked out by a dozen grouped hand-written statements plus a minimal
// writer of the same pages' bytes over their earlier files, and the NAV export of --nav-days
// days against one hand-written statement reading every block of one day, its rows fetched.
//
//   bench_daily_activity (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                        [--clients 200000] [--ledger-rows 20000000] [--statements 10000] [--nav-days 30]
//                        [--nav-files DIR] [--repeat 1] [--max-ratio R]
//
// --nav-files also writes the NAV files of the timed days into DIR (untimed), to compare the
// files of two builds.
//
// The statement days are a year after the last ledger date: their trades, bills and ledger rows
// are the benchmark's own, made from the demo's commodity clients, and removed afterwards.
#include <cmath>
#include <map>

#include "DemoSource.h"
#include "MinimalWriter.h"
#include "core/rules/DateRoutines.h"
#include "firms/zarvo/daily/DailyActivity.h"
#include "firms/zarvo/daily/NavExport.h"
#include "platform/db/Ddl.h"
#include "platform/db/Dialect.h"

using namespace tamvex;
using namespace tamvex::bench;

namespace {

struct Key {
    QString client, exchange;
    QDate date;
    bool operator<(const Key& o) const { return std::tie(client, exchange, date) < std::tie(o.client, o.exchange, o.date); }
};
struct Yard {
    double A = 0, dayBill = 0, B = 0, C = 0, E = 0, fdr = 0, bank = 0;
};

// The figures of every statement of one day in grouped statements.
void grouped(Session& s, const QDate& day, std::map<Key, Yard>& out)
{
    Db& db = s.db();
    const QDate next = ToServerDate(s, NextWorkingDay(s, day, 1));
    const Binds b{{"D", day}, {"N", next}};
    const QString keys = QStringLiteral("K AS (SELECT DISTINCT CLIENTCODE AS C, EXCHANGE AS X FROM COMM.COTRNMAST_SUMM WHERE TRADE_DATE = :D)");
    const auto each = [&](const QString& sql, const std::function<void(Yard&, const Row&)>& f) {
        for (Result r = db.query(QStringLiteral("WITH ") + keys + QStringLiteral(" ") + sql, b); r.next();)
            f(out[{r.row().text(0), r.row().text(1), day}], r.row());
    };
    each(QStringLiteral("SELECT K.C, K.X FROM K"), [](Yard&, const Row&) {});
    each(QStringLiteral("SELECT K.C, K.X, SUM(CASE WHEN B.BDATE = :D AND SUBSTR(B.BILLNO, 1, 4) IN ('DLYM', 'OPTD', 'DLYE', 'OPTE')"
                        " THEN B.NETAMT ELSE 0 END), SUM(CASE WHEN B.BILLDATE = :D AND NVL(B.BILLTYPE, 'D') <> 'DELV' THEN B.NETAMT"
                        " ELSE 0 END) FROM K JOIN COMM.COBILL B ON B.CLIENTID = K.C AND B.EXCHANGE = K.X"
                        " WHERE B.BDATE = :D OR B.BILLDATE = :D GROUP BY K.C, K.X"),
         [](Yard& y, const Row& r) { y.A += r.num(2), y.dayBill = r.num(3); });
    each(QStringLiteral("SELECT K.C, K.X, SUM(NVL(T.CREDIT, 0) - NVL(T.DEBIT, 0)) FROM K JOIN COMM.PARTYTRN T ON T.PARTY_CD = K.C"
                        " AND T.EXCHANGE = K.X WHERE T.WDATE = :N AND SUBSTR(T.BILLNO, 1, 2) IN ('AD', 'DE', 'JV', 'TX')"
                        " AND T.NARR NOT LIKE 'INTER%' GROUP BY K.C, K.X"),
         [](Yard& y, const Row& r) { y.A += r.num(2); });
    each(QStringLiteral("SELECT K.C, K.X, SUM(M.MARGIN + NVL(M.DELVMGN, 0) + NVL(M.TENDERMGN, 0) + NVL(M.ADDMGN_LONG, 0)"
                        " - NVL(M.SPREADBEN, 0) + M.MTMVALUE) FROM K JOIN COMM.FOMARGIN M ON M.CLIENTCD = K.C AND M.EXCHANGE = K.X"
                        " AND M.WDATE = :D GROUP BY K.C, K.X"),
         [](Yard& y, const Row& r) { y.B = r.num(2); });
    each(QStringLiteral("SELECT K.C, K.X, SUM(CASE WHEN T.WDATE < :D AND NVL(T.TRN_TYPE, 'A') <> 'M' AND (T.SCRIPCD IS NULL OR"
                        " T.SCRIPCD NOT IN ('F&OMAR', 'F&OMT', 'CDSMAR')) THEN A ELSE 0 END) + SUM(CASE WHEN T.WDATE = :D AND"
                        " ((T.TRN_TYPE = 'V' AND (T.BILLNO LIKE 'BRV%' OR T.BILLNO LIKE 'BPV%' OR T.BILLNO LIKE 'JV%')) OR"
                        " SUBSTR(T.BILLNO, 1, 4) IN ('ADHO', 'DELV', 'TXN-')) THEN A ELSE 0 END) FROM K JOIN"
                        " (SELECT T.PARTY_CD AS OWNER, T.*, NVL(T.CREDIT, 0) - NVL(T.DEBIT, 0) AS A FROM COMM.PARTYTRN T"
                        " UNION ALL SELECT F.PARTY_CD, T.*, NVL(T.CREDIT, 0) - NVL(T.DEBIT, 0) FROM COMM.PARTYMST_FIXES F"
                        " JOIN COMM.PARTYTRN T ON T.PARTY_CD = F.CASHMARGINACCOUNTCODE AND T.EXCHANGE = F.EXCHANGE"
                        " WHERE F.CASHMARGINACCOUNTCODE <> F.PARTY_CD) T ON T.OWNER = K.C AND T.EXCHANGE = K.X AND T.WDATE <= :D"
                        " GROUP BY K.C, K.X"),
         [](Yard& y, const Row& r) { y.C = r.num(2); });
    each(QStringLiteral("SELECT K.C, K.X, SUM(NVL(T.CREDIT, 0) - NVL(T.DEBIT, 0)) FROM K JOIN SYSADM.PARTYMST P ON P.PAR_CODE = K.C"
                        " JOIN COMM.PARTYTRN T ON T.PARTY_CD = P.TMMARGINACCOUNTCODE AND T.EXCHANGE = K.X AND T.WDATE <= :D"
                        " GROUP BY K.C, K.X"),
         [](Yard& y, const Row& r) { y.E = r.num(2); });
    each(QStringLiteral("SELECT K.C, K.X, SUM(CASE WHEN F.TYPE = 'RELEASE' THEN -F.FDRAMT ELSE F.FDRAMT END) FROM K JOIN COMM.FDR F"
                        " ON TRIM(SUBSTR(F.HEAD, 2, 15)) = K.C AND F.SEGMENT = K.X WHERE F.ENTRYDATE <= :D AND F.MATUREDATE >= :D"
                        " GROUP BY K.C, K.X"),
         [](Yard& y, const Row& r) { y.fdr = r.num(2); });
    each(QStringLiteral("SELECT K.C, K.X, ABS(SUM(NVL(V.CREDIT, 0) - NVL(V.DEBIT, 0))) FROM K JOIN COMM.VOUFILE V ON V.CLIENTCODE = K.C"
                        " AND V.EXCHANGE = K.X WHERE V.VOUDATE = :D AND V.VOUTYPE = 'BPV' AND NVL(V.NARR1, 'A') NOT LIKE '%REVERS%'"
                        " GROUP BY K.C, K.X"),
         [](Yard& y, const Row& r) { y.bank = r.num(2); });
    each(QStringLiteral("SELECT K.C, K.X, SUM(S.QTY * R.RATE) FROM K JOIN COMM.STOCKPLEDGE S ON S.CLIENTCODE = K.C AND S.EXCHANGE = K.X"
                        " JOIN COMM.STOCKPLEDGERATE R ON R.SYMBOL = S.SYMBOL AND R.EXCHANGE = S.EXCHANGE AND R.WDATE = :D"
                        " GROUP BY K.C, K.X"),
         [](Yard&, const Row&) {});
    // The positions and the page's heading rows.
    each(QStringLiteral("SELECT T.CLIENTCODE, T.EXCHANGE, T.SYMBOL, T.EXPIRYDATE, SUM(T.TRN_QTY * T.MULTIPLIER),"
                        " SUM(T.TRN_QTY * T.TRADEPRICE * T.MULTIPLIER), SUM(T.TRN_QTY * T.MULTIPLIER * NVL(D.CLOSPRICE, 0))"
                        " FROM COMM.COTRNMAST_SUMM T JOIN COMM.PARTYMST P ON P.PAR_CODE = T.CLIENTCODE LEFT JOIN COMM.CODAILYPRICE D"
                        " ON D.WDATE = :D AND D.CONTNAME = T.SECURITYNAME AND D.EXCHANGE = T.EXCHANGE WHERE T.TRADE_DATE = :D"
                        " GROUP BY T.CLIENTCODE, T.EXCHANGE, T.SYMBOL, T.EXPIRYDATE, T.OPTIONTYPE, T.STRIKEPRICE"),
         [](Yard&, const Row&) {});
    each(QStringLiteral("SELECT K.C, K.X, P.PAR_NAME, P.PAR_ADD1, P.EMAILNO, A.ADD1, A.PHNOS FROM K JOIN COMM.PARTYMST P ON P.PAR_CODE = K.C"
                        " LEFT JOIN COMM.PARA A ON A.EXCHANGE = K.X"),
         [](Yard&, const Row&) {});
}

}  // namespace

int main(int argc, char** argv)
{
    const QCommandLineOption statementsOpt(QStringLiteral("statements"), QStringLiteral("Statements of the run."), QStringLiteral("N"),
                                           QStringLiteral("10000"));
    const QCommandLineOption navDaysOpt(QStringLiteral("nav-days"), QStringLiteral("Days of the NAV export."), QStringLiteral("N"),
                                        QStringLiteral("30"));
    const QCommandLineOption navFilesOpt(QStringLiteral("nav-files"), QStringLiteral("Also writes the NAV files of the days into DIR."),
                                         QStringLiteral("DIR"));
    return runDemoBench(
        argc, argv, QStringLiteral("Times the daily activity statements and the NAV export."), {statementsOpt, navDaysOpt, navFilesOpt},
        [&](const QCommandLineParser& p, const DemoBenchOptions& opts, const ConnectInfo& ci) {
            auto db = openDemo(ci, p, opts.demo);
            const QDate last = demoAsOn(*db, p, opts.demo);
            const QDate first = last.addYears(1);
            DemoSession demo(ci);
            Session& session = demo.session;
            session.settings().setValue(QStringLiteral("Paths/ProgramFolder"), demo.dir.filePath(QStringLiteral("program")));
            session.gComDbUser = QStringLiteral("COMM");
            Db& con = session.db();

            // The commodity clients, and as many days as the statements need.
            const qint64 perDay = con.scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT F.PARTY_CD, F.EXCHANGE FROM COMM.PARTYMST_FIXES F"
                                                            " JOIN COMM.PARTYMST P ON P.PAR_CODE = F.PARTY_CD WHERE F.EXCHANGE IN ('MCX', 'NCDEX')) X"))
                                         .toLongLong();
            if (perDay == 0) throw DbError(QStringLiteral("the demo has no commodity client"));
            const qint64 wanted = std::max<qint64>(1, p.value(statementsOpt).toLongLong());
            const int days = int(std::min<qint64>(60, (wanted + perDay - 1) / perDay));
            const QDate lastDay = first.addDays(days - 1);
            const Binds range{{"F", first}, {"T", lastDay.addDays(7)}};
            const auto clear = [&] {
                Transaction tx(con);
                con.exec(QStringLiteral("DELETE FROM COMM.COTRNMAST_SUMM WHERE TRADE_DATE >= :F AND TRADE_DATE <= :T"), range);
                con.exec(QStringLiteral("DELETE FROM COMM.COBILL WHERE BDATE >= :F AND BDATE <= :T"), range);
                con.exec(QStringLiteral("DELETE FROM COMM.PARTYTRN WHERE WDATE >= :F AND WDATE <= :T"), range);
                tx.commit();
            };
            clear();
            {
                Transaction tx(con);
                for (int d = 0; d < days; ++d) {
                    const Binds b{{"D", first.addDays(d)}, {"N", wanted - qint64(d) * perDay}};
                    const QString pairs = QStringLiteral("(SELECT DISTINCT F.PARTY_CD, F.EXCHANGE FROM COMM.PARTYMST_FIXES F JOIN COMM.PARTYMST P"
                                                         " ON P.PAR_CODE = F.PARTY_CD WHERE F.EXCHANGE IN ('MCX', 'NCDEX') ORDER BY 1, 2 LIMIT :N) X");
                    con.exec(QStringLiteral("INSERT INTO COMM.COTRNMAST_SUMM (CLIENTCODE, TRADE_DATE, EXCHANGE, INSTRUMENT_TYPE, SYMBOL,"
                                            " EXPIRYDATE, STRIKEPRICE, OPTIONTYPE, SECURITYNAME, TRN_QTY, TRADEPRICE, MULTIPLIER, TRN_BROK,"
                                            " TRADESTATUS) SELECT X.PARTY_CD, :D, X.EXCHANGE, 'FUTCOM', 'GOLD', :D, 0, 'FF', 'GOLDBENCH',"
                                            " 1 + MOD(LENGTH(X.PARTY_CD), 3), 61000, 100, 10, S.ST FROM %1 CROSS JOIN"
                                            " (SELECT 'BF' AS ST UNION ALL SELECT '11') S")
                                 .arg(pairs),
                             b);
                    con.exec(QStringLiteral("INSERT INTO COMM.COBILL (CLIENTID, BDATE, BILLDATE, EXCHANGE, BILLNO, NETAMT) SELECT X.PARTY_CD,"
                                            " :D, :D, X.EXCHANGE, CONCAT('DLYM', X.PARTY_CD), -125.5 FROM %1")
                                 .arg(pairs),
                             b);
                    con.exec(QStringLiteral("INSERT INTO COMM.PARTYTRN (PARTY_CD, WDATE, CREDIT, DEBIT, BILLNO, TRN_TYPE, EXCHANGE, NARR)"
                                            " SELECT X.PARTY_CD, :D, 500, 0, 'BRVBENCH', 'V', X.EXCHANGE, 'BENCH' FROM %1")
                                 .arg(pairs),
                             b);
                }
                tx.commit();
            }
            ddl::analyze(con, QStringLiteral("COMM"), QStringLiteral("COTRNMAST_SUMM"));
            const zarvo::daily::StatementRange r{first, lastDay, QString(), QString(), QStringLiteral("ALL")};
            const auto keys = zarvo::daily::selectStatements(session, r, false);
            out(QStringLiteral("%1: %2 daily activity statements over %3 days from %4")
                    .arg(engineName(ci.engine))
                    .arg(keys.size())
                    .arg(days)
                    .arg(first.toString(Qt::ISODate)));

            zarvo::daily::StatementState prepared;
            zarvo::daily::startRun(session, prepared);  // the columns the statements read
            // Ours and the yardstick agree on the figures.
            std::map<Key, Yard> yard;
            for (int d = 0; d < days; ++d) grouped(session, first.addDays(d), yard);
            if (yard.size() != keys.size()) throw DbError(QStringLiteral("the grouped statements found another set of statements"));
            for (size_t i = 0; i < keys.size(); i += std::max<size_t>(1, keys.size() / 25)) {
                const auto& k = keys[i];
                const auto f = zarvo::daily::statementFigures(session, {}, k.tradeDate, k.client, k.exchange);
                const Yard& y = yard[{k.client, k.exchange, k.tradeDate}];
                const double want[] = {y.A, y.dayBill, y.B, y.C + y.dayBill, y.E, y.fdr, y.bank};
                const double got[] = {f.A, f.dayBill, f.B, f.C, f.E, f.fdr, f.bankPayments};
                for (int j = 0; j < 7; ++j)
                    if (std::abs(want[j] - got[j]) > 0.005)
                        throw DbError(QStringLiteral("figure %1 of %2 differs: %3 against %4").arg(j).arg(k.client).arg(got[j]).arg(want[j]));
            }

            // The pages of a first run, untimed: each timed run writes over them, and the minimal
            // writer over its own copies of them.
            int files = zarvo::daily::exportStatements(session, {}, r);
            const FileList written = listFiles(session.programFolder(), QStringLiteral("Daily_Activity_*.html"));
            if (written.names.size() != size_t(files)) throw DbError(QStringLiteral("the run wrote another number of pages"));
            out(QStringLiteral("  statements yardstick: the grouped statements; ") + minimalRewriterLine(written));
            const QString rewritten = demo.dir.filePath(QStringLiteral("rewritten"));
            if (!QDir().mkpath(rewritten)) throw DbError(QStringLiteral("cannot make %1").arg(rewritten));
            minimalRewriter(written, rewritten);
            std::vector<double> ours, mine, writer;
            for (int run = 0; run < opts.runs(p); ++run) {
                mine.push_back(seconds([&] {
                    std::map<Key, Yard> y;
                    for (int d = 0; d < days; ++d) grouped(session, first.addDays(d), y);
                }));
                writer.push_back(minimalRewriter(written, rewritten));
                ours.push_back(seconds([&] { files = zarvo::daily::exportStatements(session, {}, r); }));
            }
            const double ratio = median(ours) / std::max(median(mine) + median(writer), 1e-6);
            out(QStringLiteral("statements %1 s (%2 pages), grouped statements %3 s + minimal writer %4 s, ratio %5 (target 2)")
                    .arg(median(ours), 0, 'f', 3)
                    .arg(files)
                    .arg(median(mine), 0, 'f', 3)
                    .arg(median(writer), 0, 'f', 3)
                    .arg(ratio, 0, 'f', 2));
            clear();

            // NAV: the days against one day's statement.
            const int navDays = std::max(1, p.value(navDaysOpt).toInt());
            const QDate navTo = last, navFrom = last.addDays(1 - navDays);
            // One day's lines by hand: every block the export reads for a day, each table read once.
            // Balances and holdings from the start of the ledgers, both halves of each balance;
            // the day's cash movements and journal lines of each ledger, its securities movements,
            // margins (both sums in one pass), trades and trade values.
            QStringList day1Sums, day1Parts;
            for (const char* owner : {"SYSADM", "CURR", "COMM"}) {
                const QString ledger = QStringLiteral("%1.PARTYTRN").arg(QLatin1String(owner));
                const QString ex = QLatin1String(owner) == QLatin1String("COMM") ? QStringLiteral("NVL(T.EXCHANGE, 'MCX')") : QStringLiteral("NULL");
                // Each ledger summed per account once, then given to both halves.
                day1Sums << QStringLiteral("S%1 AS (SELECT T.PARTY_CD, %2 AS K, SUM(NVL(T.CREDIT, 0) - NVL(T.DEBIT, 0)) AS V FROM %3 T%5"
                                           " WHERE T.WDATE <= :D AND T.TRN_TYPE <> 'M' GROUP BY T.PARTY_CD%4)")
                                .arg(QLatin1String(owner), ex, ledger, QLatin1String(owner) == QLatin1String("COMM") ? QStringLiteral(", ") + ex : QString(),
                                     dialect::fullScan(con.engine()));
                for (const char* side : {"PAR_CODE", "MARGINACCOUNT"}) {
                    day1Parts << QStringLiteral("SELECT P.MAPIN, A.K, SUM(A.V) FROM S%1 A JOIN SYSADM.PARTYMST P ON A.PARTY_CD = P.%2"
                                                " WHERE P.GROUPLEVEL1 LIKE 'Sun%' AND P.MAPIN IS NOT NULL GROUP BY P.MAPIN, A.K")
                                     .arg(QLatin1String(owner), QLatin1String(side));
                    day1Parts << QStringLiteral("SELECT P.MAPIN, T.BILLNO, NVL(T.CREDIT, 0) - NVL(T.DEBIT, 0) FROM %1 T JOIN SYSADM.PARTYMST P"
                                                " ON T.PARTY_CD = P.%2 WHERE T.WDATE = :D AND P.MAPIN IS NOT NULL AND P.GROUPLEVEL1 LIKE 'Sundr%'"
                                                " AND (SUBSTR(T.BILLNO, 1, 3) IN ('BPV', 'BRV')%3)")
                                     .arg(ledger, QLatin1String(side),
                                          QLatin1String(side) == QLatin1String("PAR_CODE")
                                              ? QStringLiteral(" OR SUBSTR(T.BILLNO, 1, 2) = 'JV' OR SUBSTR(T.BILLNO, 1, 5) = 'ADHOC'")
                                              : QString());
                }
            }
            day1Parts << QStringLiteral("SELECT P.MAPIN, L.ISINCODE, SUM(NVL(L.DEBIT, 0) - NVL(L.CREDIT, 0)) FROM SYSADM.DEMATLGR_FO L"
                                        " JOIN SYSADM.PARTYMST P ON L.CLIENTTO = P.PAR_CODE WHERE L.DDATE <= :D AND P.MAPIN IS NOT NULL"
                                        " GROUP BY L.SCRIPCD, P.MAPIN, L.ISINCODE")
                      << QStringLiteral("SELECT P.MAPIN, S.SH_SYMBOL, NVL(L.DEBIT, 0) - NVL(L.CREDIT, 0) FROM SYSADM.DEMATLGR_FO L"
                                        " JOIN SYSADM.PARTYMST P ON L.CLIENTTO = P.PAR_CODE JOIN SYSADM.SHAREMST S ON S.SH_CODE = L.SCRIPCD"
                                        " WHERE L.DDATE = :D AND L.TRXTYPE = 'M' AND P.MAPIN IS NOT NULL");
            for (const char* margin : {"SYSADM.FOMARGIN", "CURR.CUMARGIN", "COMM.FOMARGIN"})
                day1Parts << QStringLiteral("SELECT P.MAPIN, M.EXCHANGE, SUM(NVL(M.TOTALMGN, 0) - NVL(M.INITMARGIN, 0)) + SUM(NVL(M.INITMARGIN, 0))"
                                            " FROM %1 M JOIN SYSADM.PARTYMST P ON M.CLIENTCD = P.PAR_CODE WHERE M.WDATE = :D AND P.MAPIN IS NOT NULL"
                                            " GROUP BY P.MAPIN, M.EXCHANGE")
                                 .arg(QLatin1String(margin));
            for (const char* trades : {"SYSADM.FOTRNMAST", "CURR.CUTRNMAST", "COMM.COTRNMAST"})
                day1Parts << QStringLiteral("SELECT P.MAPIN, T.TRADENO, T.TRN_QTY * T.TRADEPRICE FROM %1 T JOIN SYSADM.PARTYMST P"
                                            " ON T.CLIENTCODE = P.PAR_CODE WHERE T.TRADE_DATE = :D AND P.MAPIN IS NOT NULL")
                                 .arg(QLatin1String(trades));
            const QString day1 = QStringLiteral("WITH ") + day1Sums.join(QStringLiteral(", ")) + QStringLiteral(" ") +
                                 day1Parts.join(QStringLiteral(" UNION ALL "));
            const auto oneDayByHand = [&] {
                qint64 n = 0;
                for (Result r = con.query(day1, {{"D", navFrom}}); r.next();)
                    n += r.row().isNull(0) ? 0 : 1;
                return n;
            };
            {
                Transaction tx(con);
                con.exec(QStringLiteral("UPDATE SYSADM.PARTYMST SET MAPIN = CONCAT('B', PAR_CODE) WHERE MAPIN IS NULL"
                                        " AND GROUPCODE LIKE 'Sundry%'"));
                tx.commit();
            }
            qint64 navLines = 0, firstDayLines = 0;
            std::vector<double> navOurs, navOne;
            for (int run = 0; run < opts.runs(p); ++run) {
                navOne.push_back(seconds([&] { firstDayLines = oneDayByHand(); }));
                navOurs.push_back(seconds([&] {
                    navLines = 0;
                    zarvo::daily::navDays(session, navFrom, navTo, QString(), false,
                                          [&](const QDate&, const QStringList& l) { navLines += l.size(); });
                }));
            }
            if (p.isSet(navFilesOpt)) {
                // The files themselves, to compare one build's with another's.
                session.settings().setValue(QStringLiteral("Paths/ProgramFolder"), p.value(navFilesOpt));
                const double s = seconds([&] {
                    zarvo::daily::exportNav(session, {navFrom.toString(QStringLiteral("dd-MM-yyyy")), navTo.toString(QStringLiteral("dd-MM-yyyy")),
                                                      QString(), false});
                });
                out(QStringLiteral("NAV files of %1 days written in %2 s").arg(navDays).arg(s, 0, 'f', 3));
            }
            {
                Transaction tx(con);
                con.exec(QStringLiteral("UPDATE SYSADM.PARTYMST SET MAPIN = NULL WHERE MAPIN = CONCAT('B', PAR_CODE)"));
                tx.commit();
            }
            // One day of ours against the statement: each group of the statement gives at most one line.
            qint64 oneDay = 0;
            zarvo::daily::navDays(session, navFrom, navFrom, QString(), false, [&](const QDate&, const QStringList& l) { oneDay = l.size(); });
            if (oneDay < 10 || oneDay - 10 > firstDayLines * 2) throw DbError(QStringLiteral("the NAV day and the statement disagree"));
            const double navRatio = median(navOurs) / std::max(median(navOne), 1e-6);
            out(QStringLiteral("NAV yardstick: one statement fetching the first day's balances and holdings from the start, both halves,"
                               " and its movements, journals, margins and trades of the three back offices"));
            out(QStringLiteral("NAV %1 days %2 s (%3 lines), one day's statement %4 s (%5 rows), ratio %6 (target %7)")
                    .arg(navDays)
                    .arg(median(navOurs), 0, 'f', 3)
                    .arg(navLines)
                    .arg(median(navOne), 0, 'f', 3)
                    .arg(firstDayLines)
                    .arg(navRatio, 0, 'f', 2)
                    .arg(1 + 0.1 * navDays, 0, 'f', 1));
            if (opts.limit(p) > 0 && ratio > opts.limit(p)) {
                out(QStringLiteral("The statements took more than %1 times the grouped statements.").arg(opts.limit(p)));
                return 1;
            }
            return 0;
        });
}
