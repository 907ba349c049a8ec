// bench_holding: times the holding statement export on the demo firm (new system) and
// prints each run as a ratio to one hand-written statement that sums the securities ledger
// per client and ISIN up to the date, measured in the same run:
//   one date, exchange files      one date, new-format file with its history tables
//   a period of --days dates, exchange files (positions read once, then each day's changes)
// and the rate at which the writers write lines.
//
//   bench_holding (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                 [--clients 200000] [--ledger-rows 20000000] [--date yyyy-MM-dd] [--days 31]
//                 [--repeat 3] [--max-ratio R]
//
// The demo data's securities ledger has a fifth as many rows as its money ledger.
#include "DemoSource.h"
#include "platform/db/Dialect.h"
#include "weekly/exports/ExportReportsTables.h"
#include "weekly/exports/HoldingParameters.h"
#include "weekly/holding/HoldingRun.h"

using namespace tamvex;
using bench::out;
using bench::seconds;

int main(int argc, char** argv)
{
    const QCommandLineOption days(QStringLiteral("days"), QStringLiteral("Days of the period run."), QStringLiteral("N"),
                                  QStringLiteral("31"));
    const QString what = QStringLiteral("Times the holding statement export against a hand-written statement.");
    return bench::runDemoBench(argc, argv, what, {days}, [&](const QCommandLineParser& p, const bench::DemoBenchOptions& opts,
                                                             const ConnectInfo& ci) {
        auto db = bench::openDemo(ci, p, opts.demo);
        bench::DemoSession demo(ci);
        Session& session = demo.session;
        QTemporaryDir work;
        demo.settings.setValue(QStringLiteral("Paths/ProgramFolder"), work.filePath(QStringLiteral("program")));
        exports::ensureExportReportsTables(session);
        Db& con = session.db();
        const QDate last = p.isSet(opts.demo.date) ? QDate::fromString(p.value(opts.demo.date), Qt::ISODate)
                                                   : con.first(QStringLiteral("SELECT MAX(DDATE) FROM SYSADM.DEMATLGR"))->date(0);
        const QDate first = last.addDays(1 - std::max(1, p.value(days).toInt()));
        const int runs = opts.runs(p);
        const double limit = opts.limit(p);
        bool tooSlow = false;
        out(QStringLiteral("%1: %2 clients, %3 securities ledger rows, date %4, period from %5")
                .arg(tamvex::engineName(ci.engine))
                .arg(db->scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.PARTYMST")).toLongLong())
                .arg(db->scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.DEMATLGR")).toLongLong())
                .arg(last.toString(Qt::ISODate), first.toString(Qt::ISODate)));

        const QString statement = QStringLiteral("SELECT d.CLIENTCD, d.ISINCODE, SUM(COALESCE(d.CREDIT, 0) - COALESCE(d.DEBIT, 0))"
                                                 " FROM SYSADM.DEMATLGR d%1 WHERE d.DDATE <= :D GROUP BY d.CLIENTCD, d.ISINCODE")
                                      .arg(dialect::fullScan(con.engine()));
        auto sum = [&] {
            Result r = con.query(statement, {{QStringLiteral("D"), last}});
            qint64 n = 0;
            while (r.next()) ++n;
            return n;
        };
        sum();  // warm the cache
        std::vector<double> s;
        for (int i = 0; i < runs; ++i) s.push_back(seconds([&] { sum(); }));
        const double base = std::max(bench::median(s), 1e-6);
        out(QStringLiteral("  %1: %2 s").arg(QStringLiteral("statement"), 26).arg(base, 0, 'f', 3));

        holding::HoldingRunOptions o;
        if (const auto params = exports::loadHoldingParameters(session)) o.params = *params;
        o.newSystem = true;
        auto measure = [&](const char* name, const QDate& from, bool newFormat) {
            o.from = from;
            o.to = last;
            o.newFormat = newFormat;
            std::vector<double> e;
            holding::HoldingRunResult result;
            for (int i = 0; i < runs; ++i) {
                demo.ui.answers.assign({Answer::Yes});  // the files of the run before are replaced
                e.push_back(seconds([&] { result = holding::runHoldingStatement(session, o); }));
            }
            if (!result.failures.isEmpty() || result.refused) throw DbError(result.failures.join(QLatin1Char('\n')));
            const double ratio = bench::median(e) / base;
            out(QStringLiteral("  %1: %2 s, ratio %3, %4 lines, written at %5 lines/s")
                    .arg(QLatin1String(name), 26)
                    .arg(bench::median(e), 0, 'f', 3)
                    .arg(ratio, 0, 'f', 2)
                    .arg(result.lines)
                    .arg(double(result.lines) / std::max(result.writeSeconds, 1e-6), 0, 'f', 0));
            return ratio;
        };
        if (measure("one date, exchange files", last, false) > 2 && limit > 0) tooSlow = true;
        measure("one date, new format", last, true);
        const double period = measure("period, exchange files", first, false);
        if (limit > 0 && period > limit) tooSlow = true;
        return tooSlow ? 1 : 0;
    });
}
