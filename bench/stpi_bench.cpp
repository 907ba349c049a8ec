// bench_stpi: times the STPI summary of the financial year (the statement run and read to its
// end) and prints it as a ratio to one hand-written statement that sums the same equity,
// currency, derivatives, bill and ledger rows in one grouped pass per table, measured in the same run
// on the demo firm.
//
//   bench_stpi (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//              [--clients 200000] [--ledger-rows 20000000] [--repeat 3] [--max-ratio R]
#include "DemoSource.h"
#include "demo/DemoCalendar.h"
#include "demo/turnover/DemoStpi.h"
#include "turnover/stpi/StpiExclusions.h"
#include "turnover/stpi/StpiSummary.h"

using namespace tamvex;
using namespace tamvex::bench;

namespace {

const char* const kHandStatement =
    "SELECT EXCH, CASE WHEN CLIENTCD = :P THEN 'P' ELSE 'C' END, SUM(NVL(PURBROK, 0) + NVL(SALEBROK, 0)), SUM(NVL(TURNOVER, 0)),"
    " SUM(NVL(NSETAX, 0)), SUM(NVL(TAX1, 0)) FROM SYSADM.SCRIPSUM WHERE TR_DATE >= :F AND TR_DATE <= :T"
    " AND SUBSTR(SETTNO, 1, 2) IN ('NN', 'NW', 'NA', 'NZ', 'NU', 'NG', 'BG', 'BU')"
    " GROUP BY EXCH, CASE WHEN CLIENTCD = :P THEN 'P' ELSE 'C' END"
    " UNION ALL SELECT EXCH_NEW, SUBSTR(INSTRUMENT_TYPE, 4, 3), SUM(ABS(TRN_BROK)),"
    " SUM(CASE WHEN TRADESTATUS LIKE '11%' THEN ABS(TRN_QTY) * TRADEPRICE * MULTIPLIER ELSE 0 END), 0, 0"
    " FROM CURR.CUTRNMAST WHERE TRADE_DATE >= :F AND TRADE_DATE <= :T GROUP BY EXCH_NEW, SUBSTR(INSTRUMENT_TYPE, 4, 3)"
    " UNION ALL SELECT EXCHANGE, 'B', SUM(NVL(NSETAX, 0)), SUM(NVL(TAX1, 0)), SUM(NVL(TAX2, 0)), SUM(NVL(TAX3, 0))"
    " FROM CURR.CUBILL WHERE BDATE >= :F AND BDATE <= :T GROUP BY EXCHANGE"
    " UNION ALL SELECT EXCH_NEW, 'T', SUM(ABS(TRN_BROK)), SUM(CASE WHEN TRADESTATUS LIKE '11%' THEN ABS(TRN_QTY) * TRADEPRICE ELSE 0 END),"
    " 0, 0 FROM SYSADM.FOTRNMAST WHERE TRADE_DATE >= :F AND TRADE_DATE <= :T GROUP BY EXCH_NEW"
    " UNION ALL SELECT EXCHANGE, 'B', SUM(NVL(NSETAX, 0)), SUM(NVL(TAX1, 0)), SUM(NVL(TAX2, 0)), SUM(NVL(TAX3, 0))"
    " FROM SYSADM.FOBILL WHERE BDATE >= :F AND BDATE <= :T GROUP BY EXCHANGE"
    " UNION ALL SELECT 'L', 'L', SUM(NVL(CREDIT, 0)), COUNT(*), 0, 0 FROM SYSADM.PARTYTRN"
    " WHERE EXISTS (SELECT 1 FROM SYSADM.CUST_FOCHARGES) AND VALUE_DATE >= :F AND VALUE_DATE <= :T AND TRN_TYPE = 'F'"
    " AND SCRIPCD = 'FTRNX'";

}  // namespace

int main(int argc, char** argv)
{
    return runDemoBench(
        argc, argv, QStringLiteral("Times the STPI summary of the financial year against one grouped statement over the same tables."), {},
        [](const QCommandLineParser& p, const DemoBenchOptions& opts, const ConnectInfo& ci) {
            auto db = openDemo(ci, p, opts.demo);
            const DemoCalendar calendar(QDate::currentDate());
            qint64 added = addStpiDemoData(*db, QStringLiteral("SYSADM"), calendar);
            // The demo's derivatives book is a handful of option trades: one futures trade per
            // F&O bill gives the bills trades to stand beside.
            if (db->scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.FOTRNMAST")).toLongLong() < 1000)
                added += db->exec(QStringLiteral(
                    "INSERT INTO SYSADM.FOTRNMAST (CLIENTCODE, TRADE_DATE, EXCH_NEW, INSTRUMENT_TYPE, TRN_QTY, TRADEPRICE, TRADESTATUS,"
                    " TRN_BROK) SELECT CLIENTID, BDATE, CASE WHEN EXCHANGE = 'BFO' THEN 'BFO' END, 'FUTSTK', 10,"
                    " ROUND(ABS(NVL(NETAMT, 0)) / 10 + 1, 2), '11', ROUND(ABS(NVL(NETAMT, 0)) * 0.0003, 2) FROM SYSADM.FOBILL"));
            if (added > 0) gatherDemoStatistics(*db);
            DemoSession demo(ci);
            Session& session = demo.session;
            stpi::StpiOptions o;
            o.from = db->first(QStringLiteral("SELECT MIN(FINYRFROM) FROM SYSADM.PARA"))->date(0);
            o.to = calendar.last();
            o.proClientCodes = stpi::loadProClientCodes(session);
            out(QStringLiteral("%1: STPI summary from %2 to %3").arg(engineName(ci.engine), o.from.toString(Qt::ISODate),
                                                                    o.to.toString(Qt::ISODate)));
            const Binds binds{{QStringLiteral("F"), o.from}, {QStringLiteral("T"), o.to},
                              {QStringLiteral("P"), o.proClientCodes.section(QLatin1Char(','), 0, 0)}};
            std::vector<double> ours, hand;
            size_t rows = 0, handRows = 0;
            stpi::ensureStpiExclusions(session);
            for (int r = 0; r < opts.runs(p); ++r) {
                hand.push_back(seconds([&] {
                    Result res = session.db().query(QString::fromLatin1(kHandStatement), binds);
                    handRows = 0;
                    while (res.next()) ++handRows;
                }));
                ours.push_back(seconds([&] { rows = stpi::stpiSummary(session, o).size(); }));
            }
            const double ratio = median(ours) / std::max(median(hand), 1e-6);
            out(QStringLiteral("STPI summary %1 s (%2 rows), statement of the same rows grouped in one pass per table %3 s (%4"
                               " rows), ratio %5")
                    .arg(median(ours), 0, 'f', 3)
                    .arg(rows)
                    .arg(median(hand), 0, 'f', 3)
                    .arg(handRows)
                    .arg(ratio, 0, 'f', 2));
            if (opts.limit(p) > 0 && ratio > opts.limit(p)) {
                out(QStringLiteral("The summary took more than %1 times the statement.").arg(opts.limit(p)));
                return 1;
            }
            return 0;
        });
}
