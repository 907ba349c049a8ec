// bench_client_eod_calc: the client collateral end of day's capital-market "Calc" of one date
// on the demo firm (the margin increment, the deactivation, the net balances, the firm's own
// collateral and the client allocation), and its net balance step alone, each against one
// hand-written INSERT ... SELECT producing the date's EN_COLL_NETBAL (target 3).
//
//   bench_client_eod_calc (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                         [--clients 200000] [--ledger-rows 20000000] [--date yyyy-MM-dd]
//                         [--repeat 3] [--max-ratio R]
//
// Every client gets a balance of the date and CM and FO latest margins; the securities
// ledger, early pay-in and rates are the demo's. With --max-ratio the exit status is 1 when a
// run takes more than R times the statement.
#include "DemoSource.h"
#include "core/schema/ClearingImportTables.h"
#include "daily_collateral/client_eod/CalcPreparation.h"
#include "daily_collateral/client_eod/ClientEodCalc.h"
#include "daily_collateral/client_eod/ClientEodLoad.h"
#include "daily_collateral/client_eod/ClientEodTables.h"
#include "daily_collateral/client_eod/ClientMarginCalc.h"
#include "daily_collateral/client_eod/FirmCollateral.h"
#include "daily_collateral/client_eod/NetBalance.h"
#include "daily_collateral/margin_detail/MarginDetailDates.h"
#include "daily_collateral/margin_detail/MarginDetailOptions.h"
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
        ddl::ensureTable(db, QStringLiteral("SYSADM"), QStringLiteral("BENCH_COLL_NETBAL"), QString::fromLatin1(kEnCollNetbal.layout));

        const QDate day = demoAsOn(db, p, opts.demo);
        const QDate rateDate = lookUpMarginDates(session, day).rateDate;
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
        auto report = [&](const QString& name, double run, double statement, qint64 rows) {
            const double ratio = run / std::max(statement, 1e-6);
            out(QStringLiteral("  %1: %2 s, hand-written INSERT ... SELECT of EN_COLL_NETBAL %3 s, ratio %4 (target 3), %5 rows")
                    .arg(name)
                    .arg(run, 0, 'f', 3)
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
        report(QStringLiteral("net balance (EN_COLL_NETBAL)"), netRun, yardstick, rows);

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
        report(QStringLiteral("capital-market Calc"), calc, yardstick, counts.netBalance);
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
