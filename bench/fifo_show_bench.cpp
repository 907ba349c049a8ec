// bench_fifo_show: the FIFO screen's "Show" of every client over the period (the matched
// parcels of the work table grouped, their jobbing, long- and short-term profit, the stock
// held, the totals), after one "Flag Upd" run has filled the work table, against its grouped
// query hand-written: one statement giving each grid row's figures (target 1.5), on the demo
// firm with the benchmark's funded trades (FundedTrades.h).
//
//   bench_fifo_show (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                   [--clients 200000] [--ledger-rows 20000000] [--repeat 3] [--max-ratio R]
#include <map>

#include "DemoSource.h"
#include "FundedTrades.h"
#include "gains/FifoRun.h"
#include "gains/fifo/ParcelReport.h"

using namespace tamvex;
using namespace tamvex::bench;

namespace {

// Per group of the work table (client, scrip, purchase and sale date, days, brokerage type,
// flag) the quantities and values bought and sold, and the profit by kind: jobbing for "NN",
// long term above 365 days, short term otherwise; only parcels with both dates have a profit.
// In the grid's order.
const char* const kHandShow =
    "SELECT L.TRN_CLIENTCD, L.TRN_SCRIP, S.SH_NAME, L.TRN_SDATE, L.TRN_DATE, SUM(L.TRN_BALQTY) AS PQ,"
    " SUM(L.TRN_BALQTY * L.BADLA_RATE) AS PV, SUM(L.TRN_QTY) AS SQ, SUM(L.TRN_QTY * L.TRN_MKTRATE) AS SV,"
    " CASE WHEN L.TRN_DATE IS NOT NULL AND L.BROKTYPE = 'NN'"
    " THEN SUM(L.TRN_QTY * L.TRN_MKTRATE) - SUM(L.TRN_BALQTY * L.BADLA_RATE) ELSE 0 END AS JOB,"
    " CASE WHEN L.TRN_DATE IS NOT NULL AND NVL(L.BROKTYPE, 'DL') <> 'NN' AND NVL(L.DAYS, 0) > 365"
    " THEN SUM(L.TRN_QTY * L.TRN_MKTRATE) - SUM(L.TRN_BALQTY * L.BADLA_RATE) ELSE 0 END AS LNG,"
    " CASE WHEN L.TRN_DATE IS NOT NULL AND NVL(L.BROKTYPE, 'DL') <> 'NN' AND NVL(L.DAYS, 0) <= 365"
    " THEN SUM(L.TRN_QTY * L.TRN_MKTRATE) - SUM(L.TRN_BALQTY * L.BADLA_RATE) ELSE 0 END AS SHRT, NVL(L.DAYS, 0) AS DAYS"
    " FROM LONGTERMTEMP_M L LEFT JOIN SYSADM.SHAREMST S ON S.SH_CODE = L.TRN_SCRIP WHERE L.TRN_SDATE IS NOT NULL"
    " GROUP BY L.TRN_CLIENTCD, L.TRN_SCRIP, S.SH_NAME, L.TRN_DATE, L.TRN_SDATE, L.DAYS, L.BROKTYPE, L.TRANS_FLAG"
    " ORDER BY L.TRN_CLIENTCD, L.TRN_SCRIP, L.TRN_DATE NULLS LAST, NVL(SUM(L.TRN_BALQTY), 0) DESC, L.TRN_SDATE, L.DAYS NULLS LAST,"
    " L.BROKTYPE NULLS LAST, L.TRANS_FLAG NULLS LAST";

Decimal8 dec(const Row& r, const char* col) { return Decimal8::fromDouble(r.num(QLatin1String(col))); }

struct Totals {
    qint64 parcels = 0;
    Decimal8 jobbing, longTerm, shortTerm, stock;
    bool operator==(const Totals&) const = default;
    QString text() const
    {
        return QStringLiteral("%1 parcels, jobbing %2, long %3, short %4, stock %5")
            .arg(parcels)
            .arg(jobbing.toText(2), longTerm.toText(2), shortTerm.toText(2), stock.toText(2));
    }
};

// The statement's totals: the held purchases count for a scrip whose held quantity is above 0.
Totals handTotals(Db& db)
{
    Totals t;
    std::map<std::pair<QString, QString>, std::pair<Decimal8, Decimal8>> held;
    for (Result r = db.query(QLatin1String(kHandShow)); r.next();) {
        const Row& row = r.row();
        if (!row.isNull("TRN_DATE")) {
            ++t.parcels;
            t.jobbing += dec(row, "JOB");
            t.longTerm += dec(row, "LNG");
            t.shortTerm += dec(row, "SHRT");
        } else {
            auto& h = held[{row.text("TRN_CLIENTCD"), row.text("TRN_SCRIP")}];
            h.first += dec(row, "PQ") - dec(row, "SQ");
            h.second += dec(row, "PV");
        }
    }
    for (const auto& [key, h] : held)
        if (h.first.sign() > 0) t.stock += h.second;
    t.jobbing = t.jobbing.rounded(2), t.longTerm = t.longTerm.rounded(2), t.shortTerm = t.shortTerm.rounded(2);
    t.stock = t.stock.rounded(2);
    return t;
}

Totals reportTotals(const gains::ParcelReport& rep)
{
    Totals t;
    for (const gains::ReportGridRow& r : rep.parcels)
        if (!r.bold) ++t.parcels;
    t.jobbing = rep.jobbing.rounded(2), t.longTerm = rep.longTerm.rounded(2), t.shortTerm = rep.shortTerm.rounded(2);
    t.stock = rep.stockValuation.rounded(2);
    return t;
}

}  // namespace

int main(int argc, char** argv)
{
    return runDemoBench(
        argc, argv, QStringLiteral("The FIFO screen's Show of every client against its grouped query hand-written."), {},
        [](const QCommandLineParser& p, const DemoBenchOptions& o, const ConnectInfo& ci) {
            auto made = openDemo(ci, p, o.demo);
            addFundedTrades(*made);
            DemoSession bench(ci);
            Session& s = bench.session;
            Db& db = s.db();
            gains::FifoRunOptions run;
            run.from = db.first(QStringLiteral("SELECT MIN(TRN_DATE) FROM SYSADM.TRNMAST_SUMM WHERE FUND_FLAG = 'Y'"))->date(0);
            run.to = demoAsOn(db, p, o.demo);
            run.rate = gains::FifoRate::Market;
            qint64 rows = 0;
            const double flag = seconds([&] { rows = gains::runFifo(s, run).rows; });
            out(QStringLiteral("%1: Show of %2 to %3 over %4 work rows (Flag Upd %5 s)")
                    .arg(engineName(ci.engine), run.from.toString(Qt::ISODate), run.to.toString(Qt::ISODate))
                    .arg(rows)
                    .arg(flag, 0, 'f', 3));

            gains::ParcelReportOptions show;
            show.from = run.from;
            show.to = run.to;
            gains::ParcelReport rep;
            qint64 handRows = 0;
            // The last Show's report goes first: the screen keeps no report between two Shows.
            const auto ours = [&] {
                rep = {};
                rep = gains::buildParcelReport(s, show);
            };
            const auto hand = [&] { handRows = readRows(db.query(QLatin1String(kHandShow))); };
            // Once before the timing: the grid's totals are the statement's.
            ours();
            const Totals mine = reportTotals(rep), theirs = handTotals(db);
            if (mine.parcels == 0 || !(mine == theirs)) {
                out(QStringLiteral("Show (%1) and the statement (%2) differ.").arg(mine.text(), theirs.text()));
                return 1;
            }
            out(QStringLiteral("  the same totals: %1; %2 stock rows").arg(mine.text()).arg(rep.stock.size()));
            out(QStringLiteral("  yardstick: one statement giving each grid row's figures"));
            const bool over = !compareToYardstick("Show", 1.5, o.runs(p), ours, [] {}, hand);
            out(QStringLiteral("  %1 statement rows").arg(handRows));
            return over && o.limit(p) > 0 ? 1 : 0;
        });
}
