// bench_client_eod: the client end of day's NMASS Calc, Show and Exp(Format) of one date on
// the demo firm, each as a ratio to the work done by plain statements:
//   - NMASS Calc against one GROUP BY per client and segment over the date's four sources and
//     one per client, inserted into tables of the run's layouts and indexes (target 3);
//   - Show against one INSERT ... SELECT of the clients' allocations and cash into a table of
//     CLIENT_COLL's layout and index (target 1.5);
//   - Exp(Format) against its row set read to the end (target 2).
//
//   bench_client_eod (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                    [--clients 200000] [--ledger-rows 20000000] [--date yyyy-MM-dd]
//                    [--repeat 3] [--check]
#include "DemoSource.h"
#include "YardstickTables.h"
#include "core/rules/ReplaceRows.h"
#include "core/schema/shared_tables/DailyCollateralTables.h"
#include "daily_collateral/client_eod/results/AllocationExport.h"
#include "daily_collateral/client_eod/ClientEodTables.h"
#include "daily_collateral/client_eod/latest_margin/MarginImportTables.h"
#include "daily_collateral/client_eod/calc/NmassCalc.h"
#include "daily_collateral/client_eod/results/ResultTables.h"
#include "daily_collateral/client_eod/results/ResultViews.h"
#include "daily_collateral/tables/BrokerTables.h"
#include "platform/db/Ddl.h"

using namespace tamvex;
using namespace tamvex::bench;

namespace {

// The date's inputs for every client: the clearing corporation's CM and FO rows, statements,
// option losses and additional margins for some, the Calc's allocation rows and the cash held.
void fillDate(Session& s, const QDate& day)
{
    Db& db = s.db();
    daily::ensureNmassTables(s);
    for (const OwnTable* t : {&daily::kCollMargin, &daily::allocationCollMrg(), &daily::allocationCollMrg1(), &daily::allocationCollPro(),
                              &daily::allocationCollPro1(), &daily::kSelfCc, &daily::clientColl(), &daily::kEnColrepFinal, &kMarginClmg02})
        ensureTable(s, *t);
    QStringList codes;
    for (const Row& r : db.rows(QStringLiteral("SELECT PAR_CODE FROM SYSADM.PARTYMST WHERE GROUPLEVEL1 LIKE 'Sun%' ORDER BY PAR_CODE")))
        codes << r.text(0);
    Transaction tx(db);
    const Binds d{{QStringLiteral("D"), day}};
    for (const char* t : {"EN_NMASS", "EN_STOCKRPLG", "EN_OPTMTM", "EN_ASMOTM", "COLL_MARGIN", "ALLOCATION_COLL_MRG", "ALLOCATION_COLL_MRG_1"})
        db.exec(QStringLiteral("DELETE FROM SYSADM.%1 WHERE WDATE = :D").arg(QLatin1String(t)), d);
    BenchNumbers n;
    auto nmass = db.bulkInsert(QStringLiteral("SYSADM.EN_NMASS"), {"WDATE", "CODE", "SEGMENT", "CASH", "NONCASH", "TOTAL_MARGIN", "FILENAME"});
    auto rplg = db.bulkInsert(QStringLiteral("SYSADM.EN_STOCKRPLG"), {"WDATE", "SEGMENT", "CLIENT", "CASH_VALUE", "NONCASH_VALUE"});
    auto optmtm = db.bulkInsert(QStringLiteral("SYSADM.EN_OPTMTM"), {"SEGMENT", "WDATE", "CODE", "VALUE"});
    auto asmotm = db.bulkInsert(QStringLiteral("SYSADM.EN_ASMOTM"), {"WDATE", "CODE", "MARGIN", "SEGMENT"});
    auto cash = db.bulkInsert(QStringLiteral("SYSADM.COLL_MARGIN"), {"WDATE", "CODE", "SEGMENT", "CASH"});
    auto mrg = db.bulkInsert(QStringLiteral("SYSADM.ALLOCATION_COLL_MRG"), {"WDATE", "CLIENTCD", "FO_A", "CM_A", "NFO_D", "CM_D", "CLR_BAL", "DEPO"});
    auto mrg1 = db.bulkInsert(QStringLiteral("SYSADM.ALLOCATION_COLL_MRG_1"), {"WDATE", "CLIENTCD", "CM_A", "DEPO_REM"});
    for (const QString& c : codes) {
        for (const char* seg : {"CM", "FO"}) {
            nmass->add({day, c, seg, n.rupees(200000), n.rupees(300000), n.rupees(400000), QStringLiteral("nmass.csv")});
            cash->add({day, c, seg, n.rupees(100000)});
        }
        if (n.chance(30)) rplg->add({day, n.chance(50) ? QStringLiteral("NSE") : QStringLiteral("NFO"), c, n.rupees(50000), n.rupees(50000)});
        if (n.chance(10)) optmtm->add({QStringLiteral("NFO"), day, c, n.rupees(20000)});
        if (n.chance(5)) asmotm->add({day, c, n.rupees(20000), QStringLiteral("FO")});
        mrg->add({day, c, n.rupees(100000), n.rupees(100000), n.rupees(100000), n.rupees(100000), n.rupees(300000), n.rupees(300000)});
        mrg1->add({day, c, n.rupees(50000), n.rupees(1000)});
    }
    for (auto* b : {&nmass, &rplg, &optmtm, &asmotm, &cash, &mrg, &mrg1}) (*b)->finish();
    for (const char* seg : {"CM", "FO"})
        if (!db.first(QStringLiteral("SELECT 1 FROM SYSADM.SELFCC WHERE EXCHANGE = '%1'").arg(QLatin1String(seg))))
            db.exec(QStringLiteral("INSERT INTO SYSADM.SELFCC (EXCHANGE, FLAG, CMID, MEMID) VALUES ('%1', 'N', 'C12345', '12345')").arg(QLatin1String(seg)));
    tx.commit();
    for (const char* t : {"EN_NMASS", "EN_STOCKRPLG", "EN_OPTMTM", "EN_ASMOTM", "COLL_MARGIN", "ALLOCATION_COLL_MRG", "ALLOCATION_COLL_MRG_1"})
        ddl::analyze(db, QStringLiteral("SYSADM"), QString::fromLatin1(t));
}

// The date's CLIENT_COLL rows by one statement: per client the sums of the five sources'
// allocations, requirements and cash.
QString clientCollByHand()
{
    const QStringList segs = daily::eodSegments();
    QStringList names{QStringLiteral("CODE")};
    for (const QString& g : segs) names << QStringLiteral("A") + g;
    names << QStringLiteral("CLR") << QStringLiteral("DEP");
    for (const QString& g : segs) names << QStringLiteral("R") + g;
    for (const QString& g : segs) names << QStringLiteral("C") + g;
    const auto source = [&](const QString& code, const QString& alloc, const QString& req, const QString& more, const QString& from) {
        QStringList cells{code};
        for (const QString& g : segs) cells << (alloc.isEmpty() ? QStringLiteral("0") : g + alloc);
        cells << more;
        for (const QString& g : segs) cells << (req.isEmpty() ? QStringLiteral("0") : (g == QLatin1String("FO") ? QStringLiteral("NFO") : g) + req);
        for (const QString& g : segs) cells << (from.contains(QLatin1String("COLL_MARGIN")) ? QStringLiteral("CASE WHEN SEGMENT = '%1' THEN CASH END").arg(g) : QStringLiteral("0"));
        cells = cells.join(QStringLiteral(", ")).split(QStringLiteral(", "));
        for (int i = 0; i < cells.size(); ++i) cells[i] += QLatin1Char(' ') + names[i];
        return QStringLiteral("SELECT %1 FROM SYSADM.%2 WHERE WDATE = :D").arg(cells.join(QStringLiteral(", ")), from);
    };
    const QStringList parts{source(QStringLiteral("CLIENTCD"), QStringLiteral("_A"), QStringLiteral("_D"), QStringLiteral("CLR_BAL, DEPO"), QStringLiteral("ALLOCATION_COLL_MRG")),
                            source(QStringLiteral("CLIENTCD"), QStringLiteral("_A"), {}, QStringLiteral("0, 0"), QStringLiteral("ALLOCATION_COLL_MRG_1")),
                            source(QStringLiteral("CODE"), {}, {}, QStringLiteral("0, 0"), QStringLiteral("COLL_MARGIN")),
                            source(QStringLiteral("CLIENTCD"), QStringLiteral("_A"), QStringLiteral("_D"), QStringLiteral("0, 0"), QStringLiteral("ALLOCATION_COLL_PRO")),
                            source(QStringLiteral("CLIENTCD"), QStringLiteral("_A"), {}, QStringLiteral("0, 0"), QStringLiteral("ALLOCATION_COLL_PRO_1"))};
    QStringList sums{QStringLiteral(":D"), QStringLiteral("CODE")};
    for (const QString& g : segs) sums << QStringLiteral("SUM(A%1)").arg(g);
    sums << QStringLiteral("SUM(CLR)") << QStringLiteral("SUM(DEP)");
    for (const QString& g : segs) sums << QStringLiteral("SUM(A%1) - SUM(R%1)").arg(g);
    for (const QString& g : segs) sums << QStringLiteral("SUM(C%1)").arg(g);
    return QStringLiteral("INSERT INTO SYSADM.BENCH_CLIENT_COLL SELECT %1 FROM (%2) U GROUP BY CODE")
        .arg(sums.join(QStringLiteral(", ")), parts.join(QStringLiteral(" UNION ALL ")));
}

}  // namespace

int main(int argc, char** argv)
{
    const QCommandLineOption check{QStringLiteral("check"), QStringLiteral("Exit 1 when a target is missed.")};
    return runDemoBench(argc, argv, QStringLiteral("The client end of day's NMASS Calc, Show and Exp(Format) against plain statements."),
                        {check}, [&](const QCommandLineParser& p, const DemoBenchOptions& o, const ConnectInfo& ci) {
        auto made = openDemo(ci, p, o.demo);
        const QDate day = demoAsOn(*made, p, o.demo);
        DemoSession bench(ci);
        Session& s = bench.session;
        Db& db = s.db();
        fillDate(s, day);
        const int runs = o.runs(p);
        bool over = false;
        const auto compare = [&](const char* what, double target, const std::function<void()>& run, const std::function<void()>& between,
                                 const std::function<void()>& yardstick) {
            if (!compareToYardstick(what, target, runs, run, between, yardstick)) over = true;
        };
        const Binds d{{QStringLiteral("D"), day}};
        out(QStringLiteral("Date %1, %2 clearing rows").arg(day.toString(Qt::ISODate))
                .arg(db.scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.EN_NMASS WHERE WDATE = :D"), d).toLongLong()));

        // The yardstick writes a row per client and segment and a row per client, as the run.
        tableLike(db, QStringLiteral("BENCH_COLREP_ALLO"), daily::kEnColrepAllo);
        tableLike(db, QStringLiteral("BENCH_COLREP"), daily::kEnColrep);
        daily::NmassCounts calc;
        qint64 handAllo = 0, handClients = 0;
        out(QStringLiteral("  yardstick: one GROUP BY per client and segment over the date's EN_NMASS, EN_STOCKRPLG, EN_OPTMTM and"
                           " EN_ASMOTM rows inserted into a table of EN_COLREP_ALLO's layout and index, and their sums per client"
                           " into one of EN_COLREP's, the date's rows deleted first, committed"));
        compare(
            "NMASS Calc", 3,
            [&] {
                Transaction tx(db);
                RowReplace replace(s, {QStringLiteral("Calc"), runDateText(day)});
                calc = daily::NMASS_CALC(s, replace, day);
                tx.commit();
            },
            [] {},
            [&] {
                Transaction tx(db);
                db.exec(QStringLiteral("DELETE FROM SYSADM.BENCH_COLREP_ALLO WHERE WDATE = :D"), d);
                handAllo = db.exec(
                    QStringLiteral("INSERT INTO SYSADM.BENCH_COLREP_ALLO (WDATE, CODE, SEGMENT, CASH, NONCASH, TOTAL_MARGIN, CASH_SEC,"
                                   " OPTLOSS) SELECT :D, CODE, SEGMENT, SUM(CASH), SUM(NONCASH), SUM(MARGIN), SUM(CASH_SEC), SUM(OPTLOSS) FROM ("
                                   "SELECT CODE, SEGMENT, CASH, NONCASH, TOTAL_MARGIN MARGIN, 0 CASH_SEC, 0 OPTLOSS FROM SYSADM.EN_NMASS"
                                   " WHERE WDATE = :D AND CODE IS NOT NULL"
                                   " UNION ALL SELECT CLIENT, CASE SEGMENT WHEN 'NFO' THEN 'FO' WHEN 'NSE' THEN 'CM' WHEN 'NSE-SX' THEN 'CD'"
                                   " ELSE SEGMENT END, 0, 0, 0, CASH_VALUE, 0 FROM SYSADM.EN_STOCKRPLG"
                                   " WHERE WDATE = :D AND CLIENT IS NOT NULL"
                                   " UNION ALL SELECT CODE, 'FO', 0, 0, 0, 0, VALUE FROM SYSADM.EN_OPTMTM WHERE WDATE = :D AND CODE IS NOT NULL"
                                   " UNION ALL SELECT CODE, 'FO', 0, 0, MARGIN, 0, 0 FROM SYSADM.EN_ASMOTM WHERE WDATE = :D AND CODE IS NOT NULL"
                                   ") X GROUP BY CODE, SEGMENT"),
                    d);
                db.exec(QStringLiteral("DELETE FROM SYSADM.BENCH_COLREP WHERE WDATE = :D"), d);
                handClients = db.exec(
                    QStringLiteral("INSERT INTO SYSADM.BENCH_COLREP (WDATE, CODE, CASH, NONCASH, TOTAL_MARGIN, CASH_SEC, OPTLOSS)"
                                   " SELECT :D, CODE, SUM(CASH), SUM(NONCASH), SUM(TOTAL_MARGIN), SUM(CASH_SEC), SUM(OPTLOSS)"
                                   " FROM SYSADM.BENCH_COLREP_ALLO WHERE WDATE = :D GROUP BY CODE"),
                    d);
                tx.commit();
            });
        out(QStringLiteral("  the run wrote %1 client rows and %2 client-segment rows, the yardstick %3 and %4")
                .arg(calc.clients)
                .arg(calc.segmentRows)
                .arg(handClients)
                .arg(handAllo));

        daily::ResultViewOptions show;
        show.date = day;
        tableLike(db, QStringLiteral("BENCH_CLIENT_COLL"), daily::clientColl());
        out(QStringLiteral("  yardstick: one INSERT ... SELECT of the clients' allocations and cash into a table of CLIENT_COLL's"
                           " layout and index, the date's rows deleted first, committed"));
        compare(
            "Show", 1.5, [&] { daily::showdata_p(s, show); }, [] {},
            [&] {
                Transaction tx(db);
                db.exec(QStringLiteral("DELETE FROM SYSADM.BENCH_CLIENT_COLL WHERE WDATE = :D"), d);
                db.exec(clientCollByHand(), d);
                tx.commit();
            });

        daily::AllocationExportOptions exp;
        exp.date = day;
        exp.today = day;
        exp.exch = QStringLiteral("NCL");
        exp.action = QStringLiteral("BOTH");
        exp.memberId = QStringLiteral("12345");
        out(QStringLiteral("  yardstick: its row set read to the end"));
        compare(
            "Exp(Format)", 2, [&] { daily::EXPFORMAT(s, exp, bench.dir.path()); }, [] {},
            [&] {
                const daily::EodQuery q = daily::showFormatRows(s, exp);
                readRows(db.query(q.sql, q.binds));
            });
        if (p.isSet(check) && over) {
            out(QStringLiteral("A target was missed."));
            return 1;
        }
        return 0;
    });
}
