// bench_turnover: times the Combine Report's vertical turnover report over a year, Client
// Wise (a row per client and exchange), from the statement to the grid shown (rows added
// without redraw, fitted once) and totalled, against the same statement run by hand and
// fetched (target ratio 1.3). Cash trades of --trades rows are added over the financial
// year when the trade book holds fewer.
//
//   bench_turnover (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                  [--clients 200000] [--ledger-rows 20000000] [--trades 1000000] [--repeat 3]
//                  [--max-ratio R]
#include <QApplication>

#include "DemoSource.h"
#include "core/screen/ScreenSupport.h"
#include "demo/turnover/DemoTurnover.h"
#include "platform/ui/ReportGrid.h"
#include "turnover/combined/TurnoverFrame.h"
#include "turnover/combined/TurnoverGrid.h"
#include "turnover/combined/VerticalTurnover.h"

using namespace tamvex;
using namespace tamvex::bench;

namespace {

const QString kBenchSett = QStringLiteral("NN9999001");

// The bench's own cash trades: each client of the master in turn, on the trading days of the
// year, both sides, jobbing and delivery.
void addTrades(Db& db, const std::vector<QDate>& days, qint64 wanted)
{
    const qint64 have = db.scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.TRNMAST WHERE TRN_SETTNO = :S"),
                                  {{QStringLiteral("S"), kBenchSett}})
                            .toLongLong();
    if (have >= wanted) return;
    db.exec(QStringLiteral("DELETE FROM SYSADM.TRNMAST WHERE TRN_SETTNO = :S"), {{QStringLiteral("S"), kBenchSett}});
    QStringList clients;
    Result rs = db.query(QStringLiteral("SELECT PAR_CODE FROM SYSADM.PARTYMST WHERE PAR_CODE LIKE 'C%' ORDER BY PAR_CODE"));
    while (rs.next()) clients << rs.row().text(0);
    if (clients.isEmpty() || days.empty()) return;
    BenchNumbers numbers;
    const double s = seconds([&] {
        Transaction tx(db);
        auto rows = db.bulkInsert(QStringLiteral("SYSADM.TRNMAST"),
                                  {"TRN_CLIENTCD", "TRN_DATE", "TRN_QTY", "TRN_MKTRATE", "TRN_BROK", "TRN_BROKTYPE",
                                   "TRN_SETTNO", "TRN_DELVSETTNO", "TRN_TRNTYPE"});
        for (qint64 i = 0; i < wanted; ++i) {
            const double qty = double(1 + numbers.next() % 500) * (numbers.chance(50) ? 1 : -1);
            rows->add({clients[int(i % clients.size())], days[size_t(numbers.next() % days.size())], qty,
                       10 + numbers.rupees(2000), numbers.rupees(50), numbers.chance(40) ? QStringLiteral("DL") : QStringLiteral("NN"),
                       kBenchSett, kBenchSett, qty > 0 ? QStringLiteral("B") : QStringLiteral("S")});
        }
        rows->finish();
        tx.commit();
    });
    out(QStringLiteral("Added %1 cash trades in %2 s").arg(wanted).arg(s, 0, 'f', 1));
    if (db.engine() == Engine::Postgres) db.exec(QStringLiteral("ANALYZE SYSADM.TRNMAST"));
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const QCommandLineOption trades(QStringLiteral("trades"), QStringLiteral("Cash trades over the year."), QStringLiteral("N"),
                                    QStringLiteral("1000000"));
    return runDemoBench<QApplication>(
        argc, argv, QStringLiteral("The vertical turnover report into the grid against its statement."), {trades},
        [&](const QCommandLineParser& p, const DemoBenchOptions& o, const ConnectInfo& ci) {
            auto db = openDemo(ci, p, o.demo);
            DemoSession bench(ci);
            Session& s = bench.session;
            const auto year = db->first(QStringLiteral("SELECT FINYRFROM, FINYRTO FROM SYSADM.PARA"));
            turnover::TurnoverOptions t;
            t.from = year->date(0);
            t.to = year->date(1);
            t.fromText = kit::dateText(t.from);
            t.toText = kit::dateText(t.to);
            t.reportType = QStringLiteral("Client Wise");
            t.combine = false;
            t.companyName = s.gCompanyName;
            t.databases = turnover::loadTurnoverDatabases(s);
            std::vector<QDate> days;
            for (QDate d = t.from; d <= std::min(t.to, demoAsOn(*db, p, o.demo)); d = d.addDays(1))
                if (d.dayOfWeek() <= 5) days.push_back(d);
            addTurnoverDemoData(*db, QStringLiteral("SYSADM"), days);  // the currency link and trades
            t.databases = turnover::loadTurnoverDatabases(s);
            addTrades(*db, days, p.value(trades).toLongLong());
            const int runs = o.runs(p);
            const turnover::TurnoverStatement st = turnover::verticalTurnoverStatement(s, t);
            ReportGrid grid;
            int shown = 0;
            auto show = [&] {
                const turnover::TurnoverRowSet rows = turnover::verticalTurnover(s, t);
                const int labels = turnover::turnoverLabelColumns(t.reportType);
                turnover::fillTurnoverGrid(grid, turnover::turnoverTitles(t), rows, labels);
                turnover::ShowGridTotal(grid, labels);
                shown = grid.rows() - 4;
            };
            show();  // caches and fonts warm for both sides
            out(QStringLiteral("  yardstick: the same statement run by hand and fetched"));
            const bool ok = compareToYardstick(
                "vertical report, Client Wise over a year, into the grid", 1.3, runs,
                show, [] {}, [&] { readRows(s.db().query(st.sql, st.binds)); });
            out(QStringLiteral("  grid rows: %1").arg(shown));
            return !ok && o.limit(p) > 0 ? 1 : 0;
        });
}
