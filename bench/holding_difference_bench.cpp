// bench_holding_difference: times the holding difference (beneficiary holding against the
// client ledger, per client and scrip, as on a date) on the demo firm, all clients and with
// "Diff Code Only", and prints each as a ratio to one hand-written statement that sums the
// four parts (beneficiary, client ledger, and the two pending pay-out parts) per client and
// scrip, measured in the same run. Then, over stock entries made from the client ledger's
// rows, the stock statement and the scrip-wise reconciliation as on the day after that date
// against one statement summing the entries per scrip, and one settlement's ledger.
//
//   bench_holding_difference (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                 [--clients 200000] [--ledger-rows 20000000] [--date yyyy-MM-dd]
//                 [--repeat 3] [--max-ratio R]
#include "DemoSource.h"
#include "platform/ui/Report.h"
#include "stock/holding_difference/HoldingDifference.h"
#include "stock/ledger/StockLedger.h"
#include "stock/reconciliation/StockReconciliation.h"
#include "stock/statement/StockStatement.h"

using namespace tamvex;
using bench::out;
using bench::seconds;

namespace {

qint64 drain(Result rs)
{
    qint64 n = 0;
    while (rs.next()) ++n;
    return n;
}

}  // namespace

int main(int argc, char** argv)
{
    const QString what = QStringLiteral("Times the holding difference against a hand-written statement.");
    return bench::runDemoBench(argc, argv, what, {}, [&](const QCommandLineParser& p, const bench::DemoBenchOptions& opts,
                                                         const ConnectInfo& ci) {
        auto db = bench::openDemo(ci, p, opts.demo);
        bench::DemoSession demo(ci);
        Session& session = demo.session;
        Db& con = session.db();
        const QDate day = p.isSet(opts.demo.date) ? QDate::fromString(p.value(opts.demo.date), Qt::ISODate)
                                                  : con.first(QStringLiteral("SELECT MAX(DDATE) FROM SYSADM.DEMATLGR"))->date(0);
        const int runs = opts.runs(p);
        const double limit = opts.limit(p);
        out(QStringLiteral("%1: %2 clients, %3 securities ledger rows, date %4")
                .arg(tamvex::engineName(ci.engine))
                .arg(db->scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.PARTYMST")).toLongLong())
                .arg(db->scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.DEMATLGR")).toLongLong())
                .arg(day.toString(Qt::ISODate)));

        // The four parts, each summed on its own, put together and summed per code and scrip.
        const QString statement = QStringLiteral(
            "SELECT CODE, SCRIPCD, SUM(BHOLD), SUM(CHOLD), SUM(PHOLD), SUM(BHOLD) + SUM(PHOLD) - SUM(CHOLD) FROM ("
            " SELECT CLIENTTO AS CODE, SCRIPCD, SUM(NVL(DEBIT, 0) - NVL(CREDIT, 0)) AS BHOLD, 0 AS CHOLD, 0 AS PHOLD"
            " FROM SYSADM.DEMATLGR WHERE TRXTYPE = 'B' AND DDATE <= :D GROUP BY CLIENTTO, SCRIPCD"
            " UNION ALL SELECT CLIENTCD, SCRIPCD, 0, SUM(NVL(CREDIT, 0) - NVL(DEBIT, 0)), 0"
            " FROM SYSADM.DEMATLGR WHERE TRXTYPE = 'C' AND DDATE <= :D GROUP BY CLIENTCD, SCRIPCD"
            " UNION ALL SELECT L.CLIENTCD, L.SCRIPCD, 0, 0, SUM(NVL(L.CREDIT, 0) - NVL(L.DEBIT, 0))"
            " FROM SYSADM.DEMATLGR L JOIN SYSADM.SETTFILE F ON F.SETTNO = L.SETTNO WHERE L.TRXTYPE = 'C'"
            " AND F.PAYOUTDATE > :D AND L.DDATE <= :D AND L.SCROLLNO IS NOT NULL GROUP BY L.CLIENTCD, L.SCRIPCD"
            " UNION ALL SELECT L.CLIENTTO, L.SCRIPCD, 0, 0, SUM(NVL(L.CREDIT, 0) - NVL(L.DEBIT, 0))"
            " FROM SYSADM.DEMATLGR L JOIN SYSADM.SETTFILE F ON F.SETTNO = L.SETTNO WHERE L.TRXTYPE = 'B'"
            " AND F.PAYOUTDATE > :D AND L.DDATE <= :D AND L.SCROLLNO IS NOT NULL GROUP BY L.CLIENTTO, L.SCRIPCD"
            ") T GROUP BY CODE, SCRIPCD");
        const Binds binds{{QStringLiteral("D"), day}};
        qint64 baseRows = drain(con.query(statement, binds));  // warms the cache
        std::vector<double> s;
        for (int i = 0; i < runs; ++i) s.push_back(seconds([&] { baseRows = drain(con.query(statement, binds)); }));
        double base = std::max(bench::median(s), 1e-6);
        out(QStringLiteral("  yardstick: one hand-written statement summing the four parts (beneficiary, client ledger and the"
                           " two pending pay-out parts) per client and scrip"));
        out(QStringLiteral("  %1: %2 s, %3 rows").arg(QStringLiteral("statement"), 26).arg(base, 0, 'f', 3).arg(baseRows));

        bool tooSlow = false;
        auto measure = [&](const char* name, const std::function<qint64()>& run, bool counted) {
            std::vector<double> e;
            qint64 rows = 0;
            for (int i = 0; i < runs; ++i) e.push_back(seconds([&] { rows = run(); }));
            const double ratio = bench::median(e) / base;
            out(QStringLiteral("  %1: %2 s, ratio %3, %4 rows")
                    .arg(QLatin1String(name), 26)
                    .arg(bench::median(e), 0, 'f', 3)
                    .arg(ratio, 0, 'f', 2)
                    .arg(rows));
            if (counted && limit > 0 && ratio > limit) tooSlow = true;
            return rows;
        };
        const QString dayText = day.toString(QStringLiteral("dd-MM-yyyy"));
        const qint64 all = measure("holding difference", [&] { return drain(stock::holdingDifference(session, {dayText, false})); }, true);
        if (all != baseRows) throw DbError(QStringLiteral("The holding difference lists %1 pairs, the statement %2").arg(all).arg(baseRows));
        measure("diff codes only", [&] { return drain(stock::holdingDifference(session, {dayText, true})); }, true);

        // The stock entries: the demo keeps a few, so the run adds one per securities ledger row
        // (rolled back at the end) and measures the stock statement, the scrip-wise
        // reconciliation and one settlement's ledger against one summing statement.
        Transaction tx(con);
        const qint64 entries = con.exec(QStringLiteral(
            "INSERT INTO SYSADM.STOCKTRN (SETTNO, SCRIPCD, CLIENTCD, BILLNO, SDATE, TR_DATE, NARR, DEBIT, CREDIT, RECVDQTY,"
            " DELVQTY, DEMAT, OUTDEMAT) SELECT NVL(SETTNO, 'NG0'), SCRIPCD, CLIENTCD,"
            " CASE WHEN NVL(CREDIT, 0) > 0 THEN 'S' ELSE 'P' END, DDATE, DDATE, SCROLLNO, DEBIT, CREDIT, CREDIT, DEBIT,"
            " DEBIT, CREDIT FROM SYSADM.DEMATLGR"));
        if (ci.engine == Engine::Postgres) con.exec(QStringLiteral("ANALYZE SYSADM.STOCKTRN"));
        const QDate next = day.addDays(1);
        const QString nextText = next.toString(QStringLiteral("dd-MM-yyyy"));
        const QString perScrip = QStringLiteral(
            "SELECT M.SH_NAME, S.SCRIPCD, SUM(S.RECVDQTY), SUM(S.DEBIT), SUM(S.DELVQTY), SUM(S.CREDIT),"
            " SUM(S.CREDIT - S.DEBIT), SUM(S.RECVDQTY - S.DELVQTY) FROM SYSADM.STOCKTRN S JOIN SYSADM.SHAREMST M"
            " ON M.SH_CODE = S.SCRIPCD WHERE S.SDATE < :D GROUP BY M.SH_NAME, S.SCRIPCD");
        const Binds nextBinds{{QStringLiteral("D"), next}};
        drain(con.query(perScrip, nextBinds));
        std::vector<double> t;
        for (int i = 0; i < runs; ++i) t.push_back(seconds([&] { drain(con.query(perScrip, nextBinds)); }));
        base = std::max(bench::median(t), 1e-6);
        out(QStringLiteral("  yardstick: one statement summing the stock entries per scrip"));
        out(QStringLiteral("  %1: %2 s, %3 stock entries").arg(QStringLiteral("stock statement"), 26).arg(base, 0, 'f', 3).arg(entries));
        measure("stock statement query", [&] {
            const stock::StockQuery q = stock::stockStatementQuery(session, {nextText});
            return drain(con.query(q.sql, q.binds));
        }, true);
        measure("stock statement report", [&] { return qint64(stock::stockStatementReport(session, {nextText}).rowCount()); }, false);
        measure("scrip-wise reconciliation", [&] { return drain(stock::scripWiseStock(session, nextText, false)); }, true);
        const QString sett = con.scalar(QStringLiteral("SELECT MAX(SETTNO) FROM SYSADM.STOCKTRN WHERE SETTNO LIKE 'NG%'")).toString();
        measure("one settlement's ledger", [&] { return qint64(stock::stockLedgerReport(session, {.settNo = sett}).rowCount()); }, false);
        return tooSlow ? 1 : 0;
    });
}
