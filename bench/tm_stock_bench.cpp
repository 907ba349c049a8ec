// bench_tm_stock: the trading-member stock valuation of the whole firm as on the day after the
// last ledger date (every client's four holdings valued at the settlements of the rate date,
// the approved lists and the branch totals), all rows read, against the GROUP BY per client and
// scrip of what it must read, both securities ledgers and both depositories (target ratio 1.5),
// and against one hand-written statement of the client-scrip rows with their stock, rate,
// list and branch total; then the screen's CLIENT view against the same two.
//
//   bench_tm_stock (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                  [--clients 200000] [--ledger-rows 20000000] [--date yyyy-MM-dd] [--repeat 3] [--max-ratio R]
#include "DemoSource.h"
#include "core/screen/DateBoxes.h"
#include "core/valuation/RateDate.h"
#include "stock/tm_stock/TmStockReport.h"

using namespace tamvex;
using namespace tamvex::bench;

namespace {

// What the valuation must read, each source summed on its own per client and scrip: both
// securities ledgers' beneficiary rows to the date and the two depositories' free holdings of
// the date.
const char* const kLedgerGroup =
    "SELECT D.CLIENTTO, D.SCRIPCD, SUM(NVL(D.DEBIT, 0) - NVL(D.CREDIT, 0)) AS QTY FROM SYSADM.DEMATLGR D"
    " WHERE D.TRXTYPE = 'B' AND D.DDATE <= :D GROUP BY D.CLIENTTO, D.SCRIPCD"
    " UNION ALL "
    "SELECT D.CLIENTTO, D.SCRIPCD, SUM(NVL(D.DEBIT, 0) - NVL(D.CREDIT, 0)) FROM SYSADM.DEMATLGR_FO D"
    " WHERE D.TRXTYPE = 'B' AND D.DDATE <= :D GROUP BY D.CLIENTTO, D.SCRIPCD"
    " UNION ALL "
    "SELECT H.PARTY_CODE, H.SCRIP_CODE, SUM(H.HOLDING) FROM SYSADM.DPHOLDINGMST H WHERE H.WDATE = :D AND H.BLOCKLOCKFLAG = 'F'"
    " GROUP BY H.PARTY_CODE, H.SCRIP_CODE"
    " UNION ALL "
    "SELECT H.PARTY_CODE, H.SCRIPCD, SUM(H.HOLDING) FROM SYSADM.CDSL_HOLDINGMST H WHERE H.HOLDINGDATE = :D"
    " AND H.BLOCKLOCKFLAG = 'F' GROUP BY H.PARTY_CODE, H.SCRIPCD";

// The holdings per client and scrip, each source summed on its own, with the rate of the
// settlements, the NSEFO list and the TM branch's total.
const char* const kYardstick =
    "SELECT G.BRANCHIND, G.CLIENTCD, G.NAME, G.SCRIPCD, G.SHNAME, G.ISINCODE, SUM(G.FO) AS STOCK_FO, SUM(G.CM) AS STOCK_CM,"
    " SUM(G.CDS) AS STOCK_CDS, SUM(G.POA) AS STOCK_POA, MAX(NVL(R.CLOS, C.CLG_RATE)) AS RATE, MAX(A.MEMBER_QTY) AS MQ,"
    " MAX(T.TM_STK) AS TM_STK"
    " FROM ("
    "SELECT P.BRANCHIND, D.CLIENTTO AS CLIENTCD, P.PAR_NAME AS NAME, D.SCRIPCD, S.SH_NAME AS SHNAME, S.ISINCODE,"
    " SUM(NVL(D.DEBIT, 0) - NVL(D.CREDIT, 0)) AS FO, 0 AS CM, 0 AS CDS, 0 AS POA"
    " FROM SYSADM.DEMATLGR_FO D JOIN SYSADM.PARTYMST P ON P.PAR_CODE = D.CLIENTTO JOIN SYSADM.SHAREMST S ON S.SH_CODE = D.SCRIPCD"
    " WHERE D.TRXTYPE = 'B' AND D.DDATE <= :D GROUP BY P.BRANCHIND, D.CLIENTTO, P.PAR_NAME, D.SCRIPCD, S.SH_NAME, S.ISINCODE"
    " UNION ALL "
    "SELECT P.BRANCHIND, D.CLIENTTO, P.PAR_NAME, D.SCRIPCD, S.SH_NAME, S.ISINCODE, 0, 0,"
    " SUM(NVL(D.DEBIT, 0) - NVL(D.CREDIT, 0)), 0"
    " FROM SYSADM.DEMATLGR_FO D JOIN CURR.CUPARTYMST P ON P.PAR_CODE = D.CLIENTTO JOIN SYSADM.SHAREMST S ON S.SH_CODE = D.SCRIPCD"
    " WHERE D.TRXTYPE = 'B' AND D.DDATE <= :D AND D.EXCHANGE NOT IN ('NFO', 'BFO')"
    " GROUP BY P.BRANCHIND, D.CLIENTTO, P.PAR_NAME, D.SCRIPCD, S.SH_NAME, S.ISINCODE"
    " UNION ALL "
    "SELECT P.BRANCHIND, D.CLIENTTO, P.PAR_NAME, D.SCRIPCD, S.SH_NAME, S.ISINCODE, 0,"
    " SUM(NVL(D.DEBIT, 0) - NVL(D.CREDIT, 0)), 0, 0"
    " FROM SYSADM.DEMATLGR D JOIN SYSADM.PARTYMST P ON P.PAR_CODE = D.CLIENTTO JOIN SYSADM.SHAREMST S ON S.SH_CODE = D.SCRIPCD"
    " WHERE D.TRXTYPE = 'B' AND D.DDATE <= :D GROUP BY P.BRANCHIND, D.CLIENTTO, P.PAR_NAME, D.SCRIPCD, S.SH_NAME, S.ISINCODE"
    " UNION ALL "
    "SELECT P.BRANCHIND, H.PARTY_CODE, P.PAR_NAME, H.SCRIP_CODE, NULL, H.ISINCODE, 0, 0, 0, H.HOLDING"
    " FROM SYSADM.DPHOLDINGMST H JOIN SYSADM.PARTYMST P ON P.PAR_CODE = H.PARTY_CODE WHERE H.WDATE = :D AND H.BLOCKLOCKFLAG = 'F'"
    ") G"
    " LEFT JOIN SYSADM.RATEFILE R ON R.RATE_SETTNO = :NG AND R.RATE_CODE = G.SCRIPCD"
    " LEFT JOIN SYSADM.CLGRATE C ON C.CLG_SETTNO = :BG AND C.CLG_SCRIPCD = G.SCRIPCD"
    " LEFT JOIN SYSADM.ANNEXURE_ALL A ON A.WDATE = :A AND A.EXCH = 'NSEFO' AND A.SH_CODE = G.SCRIPCD"
    " LEFT JOIN (SELECT D.SCRIPCD, SUM(NVL(D.DEBIT, 0) - NVL(D.CREDIT, 0)) AS TM_STK FROM SYSADM.DEMATLGR_FO D"
    " JOIN SYSADM.PARTYMST P ON P.PAR_CODE = D.CLIENTTO WHERE P.BRANCHIND = 'TM' AND D.TRXTYPE = 'B' AND D.DDATE <= :D"
    " GROUP BY D.SCRIPCD) T ON T.SCRIPCD = G.SCRIPCD AND G.BRANCHIND = 'TM'"
    " GROUP BY G.BRANCHIND, G.CLIENTCD, G.NAME, G.SCRIPCD, G.SHNAME, G.ISINCODE";

}  // namespace

int main(int argc, char** argv)
{
    return runDemoBench(argc, argv, QStringLiteral("The trading-member stock valuation against one hand-written statement."), {},
                        [&](const QCommandLineParser& p, const DemoBenchOptions& o, const ConnectInfo& ci) {
        auto made = openDemo(ci, p, o.demo);
        const QDate day = demoAsOn(*made, p, o.demo);
        DemoSession bench(ci);
        Session& s = bench.session;
        Db& db = s.db();
        const int runs = o.runs(p);

        stock::TmStockView view;
        view.inputs = stock::tmStockDates(s, day.addDays(1).toString(QStringLiteral("dd-MM-yyyy")));
        out(QStringLiteral("As on %1, rates of %2 / %3, lists of %4")
                .arg(view.inputs.asOn, view.inputs.nseSettNo, view.inputs.bseSettNo, view.inputs.annexureDate));
        const Binds yardBinds{{"D", kit::optionalDate(view.inputs.asOn)},
                              {"NG", view.inputs.nseSettNo},
                              {"BG", view.inputs.bseSettNo},
                              {"A", kit::optionalDate(view.inputs.annexureDate)}};
        qint64 rows = 0;
        const auto readAll = [&](const stock::TmStockQuery& q) {
            stock::readTmStock(db, q, [&](Result& r) {
                for (rows = 0; r.next();) ++rows;
            });
        };
        const auto ledgerGroup = [&] { readRows(db.query(QString::fromLatin1(kLedgerGroup), {yardBinds[0]})); };
        const auto yardstick = [&] { readRows(db.query(QString::fromLatin1(kYardstick), yardBinds)); };
        const auto valuation = [&] { readAll(stock::Getqry_STK_RPT(view.inputs)); };
        out(QStringLiteral("  yardstick: both securities ledgers' beneficiary rows to the date and both depositories' free"
                           " holdings of the date, each summed per client and scrip"));
        bool over = !compareToYardstick("valuation against the ledger's GROUP BY", 1.5, runs, valuation, [] {}, ledgerGroup);
        out(QStringLiteral("  yardstick: one hand-written statement of the client-scrip rows with their stock, rate, list and"
                           " branch total"));
        over |= !compareToYardstick("valuation against one statement", 1.5, runs, valuation, [] {}, yardstick);
        out(QStringLiteral("valuation rows: %1").arg(rows));
        view.tmClient = QStringLiteral("CLIENT");
        view.illiquid = QStringLiteral("Both");
        const auto clients = [&] { readAll(stock::tmStockViewQuery(view)); };
        out(QStringLiteral("  yardstick: the same GROUP BY of both ledgers and both depositories"));
        over |= !compareToYardstick("CLIENT view against the ledger's GROUP BY", 1.5, runs, clients, [] {}, ledgerGroup);
        out(QStringLiteral("  yardstick: the same hand-written statement of the client-scrip rows"));
        over |= !compareToYardstick("CLIENT view against one statement", 1.5, runs, clients, [] {}, yardstick);
        out(QStringLiteral("CLIENT view rows: %1").arg(rows));
        return over && o.limit(p) > 0 ? 1 : 0;
    });
}
