// bench_client_eod_calc: the client collateral end of day's capital-market "Calc" of one date
// on the demo firm (the margin increment, the deactivation, the net balances, the firm's own
// collateral and the client allocation), and its net balance step alone (target 3 each). The
// net balance's yardstick is one hand-written INSERT ... SELECT of the date's EN_COLL_NETBAL;
// the Calc's adds the client allocation's writes: the staged clients, the remaining clients
// and a split row per code, each one INSERT ... SELECT into a table of the run table's layout
// and index.
//
//   bench_client_eod_calc (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                         [--clients 200000] [--ledger-rows 20000000] [--date yyyy-MM-dd]
//                         [--repeat 3] [--max-ratio R]
//
// Every client gets a balance of the date and CM and FO latest margins; the securities
// ledger, early pay-in and rates are the demo's. With --max-ratio the exit status is 1 when a
// run takes more than R times the statement.
#include "DemoSource.h"
#include "KeptRows.h"
#include "YardstickTables.h"
#include "core/schema/import_tables/ClearingImportTables.h"
#include "daily_collateral/client_eod/calc/CalcPreparation.h"
#include "daily_collateral/client_eod/calc/ClientEodCalc.h"
#include "daily_collateral/client_eod/ClientEodLoad.h"
#include "daily_collateral/client_eod/ClientEodTables.h"
#include "daily_collateral/client_eod/calc/ClientMarginCalc.h"
#include "daily_collateral/client_eod/calc/FirmCollateral.h"
#include "daily_collateral/client_eod/calc/NetBalance.h"
#include "daily_collateral/margin_detail/MarginDetailDates.h"
#include "daily_collateral/margin_detail/MarginDetailOptions.h"
#include "daily_collateral/margin_detail/passes/StagedClients.h"
#include "daily_collateral/tables/BrokerTables.h"
#include "platform/db/Ddl.h"
#include "supervision/TableCreate.h"

using namespace tamvex;
using namespace tamvex::bench;
using namespace tamvex::daily;

namespace {

// The date's balances (both tables), latest margins and collateral master row.
void fillDate(Db& db, const QDate& day)
{
    BenchNumbers n;
    Transaction tx(db);
    const Binds d{{QStringLiteral("D"), day}};
    for (const char* t : {"DRCRCODE", "DRCRCODE_REAL", "LATEST_MARGIN", "CASH_ALLOCATE_COLL"})
        db.exec(QStringLiteral("DELETE FROM SYSADM.%1 WHERE WDATE = :D").arg(QLatin1String(t)), d);
    db.exec(QStringLiteral("INSERT INTO SYSADM.CASH_ALLOCATE_COLL (WDATE, FO_CASH, CM_CASH, BANKBALANCE, FO_NONFUNDED_BG,"
                           " CM_NONFUNDED_BG) VALUES (:D, 5000000, 3000000, 1000000, 20000, 10000)"),
            d);
    auto bal = db.bulkInsert(QStringLiteral("SYSADM.DRCRCODE"), {"WDATE", "CODE", "BAL"});
    auto real = db.bulkInsert(QStringLiteral("SYSADM.DRCRCODE_REAL"), {"WDATE", "CODE", "BAL"});
    auto margin = db.bulkInsert(QStringLiteral("SYSADM.LATEST_MARGIN"), {"WDATE", "CODE", "SEGMENT", "MARGIN", "FILENAME"});
    for (const Row& row : db.rows(QStringLiteral("SELECT PAR_CODE FROM SYSADM.PARTYMST WHERE GROUPCODE LIKE 'Sund%'"))) {
        const QString c = row.text(0);
        const double b = n.rupees(200000) - 50000;
        bal->add({day, c, b});
        real->add({day, c, b});
        margin->add({day, c, QStringLiteral("CM"), n.rupees(100000), QStringLiteral("bench.csv")});
        margin->add({day, c, QStringLiteral("FO"), n.rupees(200000), QStringLiteral("bench.csv")});
    }
    for (auto* b : {bal.get(), real.get(), margin.get()}) b->finish();
    tx.commit();
    for (const char* t : {"DRCRCODE", "DRCRCODE_REAL", "LATEST_MARGIN"}) ddl::analyze(db, QStringLiteral("SYSADM"), QString::fromLatin1(t));
}

// The date's EN_COLL_NETBAL in one plain statement: the seven sources summed per client.
QString handWritten()
{
    const QString sundry = QStringLiteral("EXISTS (SELECT 1 FROM SYSADM.PARTYMST P WHERE P.PAR_CODE = %1 AND P.GROUPCODE = 'Sundry Debtors/Creditors')");
    const QString value = QStringLiteral("NVL(R.CLOS, 0) * NVL(R.RATE_VAR, 0) / 100");
    return QStringLiteral(
               "INSERT INTO SYSADM.BENCH_COLL_NETBAL (WDATE, CODE, MARGIN, RPLG, BAL, EPI, PLG_RPLG, CUSA, POOL, TOTAL, CLR_BAL,"
               " MARGIN_REQ, NET_DEPO, MARGIN_SHORTAGE)"
               " SELECT :D, CODE, SUM(M), SUM(RP), SUM(B), SUM(E), SUM(PL), SUM(CU), 0, SUM(B) + SUM(E) + SUM(PL) + SUM(CU), SUM(CL),"
               " GREATEST(SUM(M) - SUM(RP), 0), GREATEST(SUM(CL), LEAST(GREATEST(SUM(M) - SUM(RP), 0), SUM(B) + SUM(E) + SUM(PL) + SUM(CU))),"
               " SUM(B) + SUM(E) + SUM(PL) + SUM(CU) + SUM(RP) - SUM(M) FROM ("
               "SELECT CODE, NVL(MARGIN_P, 0) AS M, 0 AS RP, 0 AS B, 0 AS E, 0 AS PL, 0 AS CU, 0 AS CL FROM SYSADM.LATEST_MARGIN L"
               " WHERE WDATE = :D AND CODE IS NOT NULL AND %1"
               " UNION ALL SELECT CODE, 0, 0, NVL(BAL, 0), 0, 0, 0, 0 FROM SYSADM.DRCRCODE B WHERE WDATE = :D AND %2"
               " UNION ALL SELECT CODE, 0, 0, 0, 0, 0, 0, NVL(BAL, 0) FROM SYSADM.DRCRCODE B WHERE WDATE = :D AND %2"
               " UNION ALL SELECT SUBSTR(PARTY_CD, 3), 0, 0, 0, NVL(CREDIT, 0) - NVL(DEBIT, 0), 0, 0, 0 FROM SYSADM.PARTYTRN"
               " WHERE WDATE <= :D AND PARTY_CD LIKE 'E-%'"
               " UNION ALL SELECT L.CLIENTTO, 0, 0, 0, 0, (NVL(L.DEBIT, 0) - NVL(L.CREDIT, 0)) * %3, 0, 0 FROM SYSADM.DEMATLGR L"
               " LEFT JOIN SYSADM.RATEFILE R ON R.RATE_CODE = L.SCRIPCD AND R.RDATE = :R WHERE L.TRXTYPE = 'M' AND L.DDATE <= :D"
               " AND L.CLIENTTO IS NOT NULL"
               " UNION ALL SELECT P.PAR_CODE, 0, (NVL(L.DEBIT, 0) - NVL(L.CREDIT, 0)) * %3, 0, 0, -(NVL(L.DEBIT, 0) - NVL(L.CREDIT, 0)) * %3,"
               " 0, 0 FROM SYSADM.DEMATLGR L JOIN SYSADM.PARTYMST P ON NVL(P.SHORTNM, P.PAR_CODE) = L.TRADING_CODE"
               " LEFT JOIN SYSADM.RATEFILE R ON R.RATE_CODE = L.SCRIPCD AND R.RDATE = :R WHERE L.TRXTYPE = 'R' AND L.DDATE <= :D"
               " UNION ALL SELECT L.CLIENTTO, 0, 0, 0, 0, 0, (L.DEBIT - L.CREDIT) * NVL(R.CLOS, 0) * LEAST(NVL(R.RATE_VAR, 0), 80) / 100, 0"
               " FROM SYSADM.DEMATLGR L LEFT JOIN SYSADM.RATEFILE R ON R.RATE_CODE = L.SCRIPCD AND R.RDATE = :R"
               " WHERE L.TRXTYPE = 'B' AND L.DDATE <= :D AND L.CLIENTTO IS NOT NULL"
               " AND L.CLIENTCD IN (SELECT U.CLIENTCD FROM SYSADM.SUBCLIENT U WHERE U.TYPE = 'CLNT UNPAID')"
               ") U GROUP BY CODE")
        .arg(sundry.arg(QStringLiteral("L.CODE")), sundry.arg(QStringLiteral("B.CODE")), value);
}

// The client allocation's staged rows by hand, after the net balances are in BENCH_COLL_NETBAL:
// each client's latest margins, early pay-in, repledged value, net deposit and
// clearing balance summed, the clients with a requirement (the PRO codes out) beside the
// firm's cash of the date. `pro` a bound list.
QString stagedRows(const QString& pro)
{
    const QString value = QStringLiteral("(NVL(L.CREDIT, 0) - NVL(L.DEBIT, 0)) * NVL(R.CLOS, 0) * NVL(R.RATE_VAR, 0) / 100");
    const QString legs = QStringLiteral(
        "SELECT CODE, CASE WHEN SEGMENT = 'FO' THEN NVL(MARGIN_P, 0) ELSE 0 END AS FO,"
        " CASE WHEN SEGMENT = 'CM' THEN NVL(MARGIN_P, 0) ELSE 0 END AS CM, 0 AS SLB, 0 AS EARLY, 0 AS FO_PLG, 0 AS CM_PLG,"
        " 0 AS DEPO, 0 AS CLR FROM SYSADM.LATEST_MARGIN WHERE WDATE = :D AND CODE IS NOT NULL"
        " UNION ALL SELECT CODE, 0, 0, 0, 0, 0, 0, 0, NVL(BAL, 0) FROM SYSADM.DRCRCODE WHERE WDATE = :D AND CODE IS NOT NULL"
        " UNION ALL SELECT CODE, 0, 0, 0, 0, 0, 0, NVL(NET_DEPO, 0), 0 FROM SYSADM.BENCH_COLL_NETBAL WHERE WDATE = :D"
        " AND CODE IS NOT NULL"
        " UNION ALL SELECT CASE WHEN PARTY_CD LIKE 'E-%' THEN SUBSTR(PARTY_CD, 3) ELSE PARTY_CD END, 0, 0, 0,"
        " NVL(CREDIT, 0) - NVL(DEBIT, 0), 0, 0, 0, 0 FROM SYSADM.PARTYTRN WHERE WDATE <= :D AND CHQNO = 'EPI'"
        " AND PARTY_CD IS NOT NULL"
        " UNION ALL SELECT P.PAR_CODE, 0, 0, 0, 0,"
        " CASE WHEN NVL(L.QZE_CODE, L.CLIENTCD) IN (SELECT FO_NSDL FROM SYSADM.REPLEDGE_ACCOUNT) THEN %1 ELSE 0 END,"
        " CASE WHEN NVL(L.QZE_CODE, L.CLIENTCD) IN (SELECT CM_NSDL FROM SYSADM.REPLEDGE_ACCOUNT) THEN %1 ELSE 0 END, 0, 0"
        " FROM SYSADM.DEMATLGR L JOIN SYSADM.PARTYMST P ON L.TRADING_CODE = NVL(P.SHORTNM, P.PAR_CODE)"
        " LEFT JOIN SYSADM.RATEFILE R ON R.RATE_CODE = L.SCRIPCD AND R.RDATE = :R"
        " WHERE L.TRXTYPE = 'R' AND L.DDATE <= :D AND P.GROUPCODE LIKE 'Sund%'"
        " AND NVL(L.QZE_CODE, L.CLIENTCD) IN (SELECT CM_NSDL FROM SYSADM.REPLEDGE_ACCOUNT"
        " UNION SELECT FO_NSDL FROM SYSADM.REPLEDGE_ACCOUNT)")
                             .arg(value);
    return QStringLiteral(
               "INSERT INTO SYSADM.BENCH_COLL_MRG (WDATE, CLIENTCD, NFO, CM, SLB, EARLY, FO_PLG, CM_PLG, DEPO, NFO_D,"
               " CM_D, SLB_D, FO_CASH, CM_CASH, BANK_CASH, DEPO_D, CLR_BAL)"
               " SELECT :D, G.CODE, G.FO, G.CM, G.SLB, G.EARLY, G.FO_PLG, G.CM_PLG, G.DEPO, G.FO, G.CM, G.SLB, A.FO_CASH, A.CM_CASH,"
               " NVL(A.BANKBALANCE, 0), CASE WHEN G.DEPO > 0 THEN G.DEPO ELSE 0 END, G.CLR"
               " FROM (SELECT CODE, SUM(FO) AS FO, SUM(CM) AS CM, SUM(SLB) AS SLB, SUM(EARLY) AS EARLY, ABS(SUM(FO_PLG)) AS FO_PLG,"
               " ABS(SUM(CM_PLG)) AS CM_PLG, SUM(DEPO) AS DEPO, SUM(CLR) AS CLR FROM (%1) U"
               " WHERE CODE NOT IN (%2) GROUP BY CODE HAVING SUM(FO) + SUM(CM) + SUM(SLB) <> 0) G"
               " CROSS JOIN SYSADM.CASH_ALLOCATE_COLL A WHERE A.WDATE = :D")
        .arg(legs, pro);
}

// The second and third passes' rows by hand: the balance table's other creditors (the PRO codes
// out) and the staged clients with deposit left, with their exchange code; then a row per code
// of either pass. The deposit a staged client has left is the first pass's waterfall over the
// firm's cash, which no plain statement does: it is read from the run's own staged rows.
QString remainingRows(const QString& pro)
{
    return QStringLiteral(
               "INSERT INTO SYSADM.BENCH_COLL_MRG_1 (WDATE, CLIENTCD, DEPO, DEPO_REM, SHORTNM)"
               " SELECT :D, R.CODE, R.DEPO, R.DEPO, P.SHORTNM FROM (SELECT B.CODE, B.BAL AS DEPO FROM SYSADM.DRCRCODE B"
               " WHERE B.WDATE = :D AND B.BAL > 0 AND B.CODE IS NOT NULL AND B.CODE NOT IN (%1)"
               " AND NOT EXISTS (SELECT 1 FROM SYSADM.BENCH_COLL_MRG M WHERE M.WDATE = :D AND M.CLIENTCD = B.CODE)"
               " UNION ALL SELECT M.CLIENTCD, M.DEPO_REM FROM SYSADM.ALLOCATION_COLL_MRG M WHERE M.WDATE = :D AND M.DEPO_REM > 0) R"
               " LEFT JOIN SYSADM.PARTYMST P ON P.PAR_CODE = R.CODE")
        .arg(pro);
}
const char* const kSplitRows =
    "INSERT INTO SYSADM.BENCH_COLL_MRG_2 (WDATE, CLIENTCD, DEPO_REM)"
    " SELECT :D, C.CODE, SUM(C.DEPO) FROM (SELECT CLIENTCD AS CODE, 0 AS DEPO FROM SYSADM.BENCH_COLL_MRG WHERE WDATE = :D"
    " UNION ALL SELECT CLIENTCD, DEPO_REM FROM SYSADM.BENCH_COLL_MRG_1 WHERE WDATE = :D) C GROUP BY C.CODE";

double medianOf(int runs, const std::function<void()>& work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) times.push_back(seconds(work));
    return median(times);
}

}  // namespace

int main(int argc, char** argv)
{
    const QString what = QStringLiteral("Times the client end of day's capital-market Calc against one INSERT ... SELECT of its net balances.");
    return runDemoBench(argc, argv, what, {}, [&](const QCommandLineParser& p, const DemoBenchOptions& opts, const ConnectInfo& ci) {
        auto demo = openDemo(ci, p, opts.demo);
        DemoSession bench(ci);
        Session& session = bench.session;
        Db& db = session.db();
        TABLECREATE(session);
        const ClientEodSetup setup = loadClientEod(session);
        ensureCalcPreparationTables(session);
        for (const OwnTable* t : {&kEnCollNetbal, &cashAllocateColl(), &kUccCode}) ensureTable(session, *t);
        // The statements' own targets, laid out and indexed as the tables they stand for.
        tableLike(db, QStringLiteral("BENCH_COLL_NETBAL"), kEnCollNetbal);
        tableLike(db, QStringLiteral("BENCH_COLL_MRG"), allocationCollMrg());
        tableLike(db, QStringLiteral("BENCH_COLL_MRG_1"), allocationCollMrg1());
        tableLike(db, QStringLiteral("BENCH_COLL_MRG_2"), allocationCollMrg2());

        const QDate day = demoAsOn(db, p, opts.demo);
        const QDate rateDate = lookUpMarginDates(session, day).rateDate;
        // The date's rows the bench fills and the Calc writes.
        const KeptTables kept(db,
                              {{"DRCRCODE", "WDATE = :D"}, {"DRCRCODE_REAL", "WDATE = :D"}, {"LATEST_MARGIN", "WDATE = :D"},
                               {"CASH_ALLOCATE_COLL", "WDATE = :D"}, {"EN_COLL_NETBAL", "WDATE = :D"},
                               {"ALLOCATION_COLL_MRG", "WDATE = :D"}, {"ALLOCATION_COLL_MRG_1", "WDATE = :D"},
                               {"ALLOCATION_COLL_MRG_2", "WDATE = :D"}, {"ALLOCATION_COLL_PRO", "WDATE = :D"},
                               {"ALLOCATION_COLL_PRO_1", "WDATE = :D"}},
                              {{QStringLiteral("D"), day}});
        const double filled = seconds([&] { fillDate(db, day); });
        prepareCalc(session, day, setup.marginIncrement);
        out(QStringLiteral("%1: %2 clients, %3 ledger rows on %4, filled in %5 s")
                .arg(tamvex::engineName(ci.engine))
                .arg(db.scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.PARTYMST")).toLongLong())
                .arg(db.scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.PARTYTRN")).toLongLong())
                .arg(day.toString(Qt::ISODate))
                .arg(filled, 0, 'f', 1));
        const Binds binds{{QStringLiteral("D"), day}, {QStringLiteral("R"), rateDate}};
        const int runs = opts.runs(p);
        bool over = false;
        auto report = [&](const QString& name, double run, const QString& yardstickName, double statement, qint64 rows) {
            const double ratio = run / std::max(statement, 1e-6);
            out(QStringLiteral("  %1: %2 s, %3 %4 s, ratio %5 (target 3), %6 rows")
                    .arg(name)
                    .arg(run, 0, 'f', 3)
                    .arg(yardstickName)
                    .arg(statement, 0, 'f', 3)
                    .arg(ratio, 0, 'f', 2)
                    .arg(rows));
            if (opts.limit(p) > 0 && ratio > opts.limit(p)) over = true;
        };

        const QString statement = handWritten();
        const auto yardstickRun = [&] {
            Transaction tx(db);
            db.exec(QStringLiteral("DELETE FROM SYSADM.BENCH_COLL_NETBAL WHERE WDATE = :D"), {binds.front()});
            db.exec(statement, binds);
            tx.commit();
        };
        yardstickRun();  // warm the cache
        const double yardstick = medianOf(runs, yardstickRun);

        const NetBalanceOptions net{day, rateDate, setup.balanceTable, setup.haircut, false};
        qint64 rows = 0;
        const double netRun = medianOf(runs, [&] { rows = calcNetBalance(session, net); });
        report(QStringLiteral("net balance (EN_COLL_NETBAL)"), netRun, QStringLiteral("hand-written INSERT ... SELECT of EN_COLL_NETBAL"),
               yardstick, rows);

        ClientEodOptions o;
        o.date = day;
        o.rateDate = rateDate;
        if (!setup.proClient.isEmpty()) o.proClients = setup.proClient.split(QLatin1Char(','));
        o.balanceTable = setup.balanceTable;
        o.haircut = setup.haircut;
        o.marginIncrement = setup.marginIncrement;
        o.memberId = setup.memberId;
        ClientEodCounts counts;
        const double calc = medianOf(runs, [&] { counts = runClientEodCalc(session, o); });
        qint64 runAllocated = 0;
        for (const OwnTable* t : {&allocationCollMrg(), &allocationCollMrg1(), &allocationCollMrg2()})
            runAllocated += db.scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.%1 WHERE WDATE = :D").arg(QLatin1String(t->name)),
                                      {binds.front()})
                                .toLongLong();

        // The Calc's yardstick: the net balances, then the client allocation's rows by hand.
        Binds proBinds;
        QStringList proList;
        for (const QString& code : o.proClients) {
            proList << QStringLiteral(":P%1").arg(proList.size());
            proBinds.push_back({proList.back().mid(1), code.trimmed()});
        }
        const QString pro = proList.isEmpty() ? QStringLiteral("''") : proList.join(QStringLiteral(", "));
        const QString staged = stagedRows(pro), remaining = remainingRows(pro);
        Binds stagedBinds = binds, remainingBinds{binds.front()};
        stagedBinds.insert(stagedBinds.end(), proBinds.begin(), proBinds.end());
        remainingBinds.insert(remainingBinds.end(), proBinds.begin(), proBinds.end());
        qint64 handAllocated = 0;
        const auto calcYardstickRun = [&] {
            Transaction tx(db);
            for (const char* t : {"BENCH_COLL_NETBAL", "BENCH_COLL_MRG", "BENCH_COLL_MRG_1", "BENCH_COLL_MRG_2"})
                db.exec(QStringLiteral("DELETE FROM SYSADM.%1 WHERE WDATE = :D").arg(QLatin1String(t)), {binds.front()});
            db.exec(statement, binds);
            handAllocated = db.exec(staged, stagedBinds);
            handAllocated += db.exec(remaining, remainingBinds);
            handAllocated += db.exec(QLatin1String(kSplitRows), {binds.front()});
            tx.commit();
        };
        calcYardstickRun();
        const double calcYardstick = medianOf(runs, calcYardstickRun);
        out(QStringLiteral("  Calc yardstick: the net balances, then the staged clients, the remaining clients' rows and a split row"
                           " per code of either, each one INSERT ... SELECT into a table of the run table's layout and index, the"
                           " date's rows deleted first, committed: %1 allocation rows (the run's %2)")
                .arg(handAllocated)
                .arg(runAllocated));
        report(QStringLiteral("capital-market Calc"), calc, QStringLiteral("net balances and allocation rows by hand"), calcYardstick,
               counts.netBalance + runAllocated);
        // Where the Calc's time goes, step by step.
        ensureMarCalcTables(session);
        double firm = 0, clients = 0;
        {
            Transaction tx(db);
            firm = seconds([&] { allocateFirmCollateral(session, {day, rateDate, o.proClients, o.haircut, o.memberId}); });
            MarginDetailOptions m;
            m.businessDate = day;
            m.rateDate = rateDate;
            m.proClients = o.proClients;
            m.balanceTable = o.balanceTable;
            m.haircut = o.haircut;
            clients = seconds([&] { marCalc(session, m); });
            tx.commit();
        }
        out(QStringLiteral("  steps: net balance %1 s, firm's own collateral %2 s, client allocation %3 s")
                .arg(netRun, 0, 'f', 3)
                .arg(firm, 0, 'f', 3)
                .arg(clients, 0, 'f', 3));
        if (over) {
            out(QStringLiteral("A target was missed."));
            return 1;
        }
        return 0;
    });
}
