// bench_statements: times the client statements of funds and securities for one quarter
// (every client of the demo firm's default list, both pages each) against the two
// hand-written statements of the same rows, measured in the same run:
//   fund rows        : opening sums and the period's postings with a running balance, read whole
//   securities rows  : the period's securities ledger rows of the clients, in client and ISIN order
// The run's own statements (work tables, client list, fund and securities rows read whole)
// are shown with their ratio to the two; the run passes when it takes at most 3 times the
// two statements plus its pages written at 300 a second.
//
//   bench_statements (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                    [--clients 200000] [--ledger-rows 20000000] [--from yyyy-MM-dd]
//                    [--to yyyy-MM-dd] [--repeat 3] [--max-ratio R]
//
// --max-ratio R: the exit status is 1 when the run takes longer than R times its allowance.
#include <QDirIterator>

#include "DemoSource.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/db/Dialect.h"
#include "weekly/exports/HoldingParameters.h"
#include "weekly/statements/FundRows.h"
#include "weekly/statements/SecuritiesRows.h"
#include "weekly/statements/StatementClients.h"
#include "weekly/statements/StatementOptions.h"
#include "weekly/statements/StatementRun.h"

using namespace tamvex;
using bench::out;
using bench::seconds;

int main(int argc, char** argv)
{
    const QCommandLineOption from(QStringLiteral("from"), QStringLiteral("First day of the period."), QStringLiteral("yyyy-MM-dd"),
                                  QStringLiteral("2026-10-01"));
    const QCommandLineOption to(QStringLiteral("to"), QStringLiteral("Last day of the period."), QStringLiteral("yyyy-MM-dd"),
                                QStringLiteral("2026-12-31"));
    const QString what = QStringLiteral("Times the client statements against hand-written statements.");
    return bench::runDemoBench(argc, argv, what, {from, to}, [&](const QCommandLineParser& p, const bench::DemoBenchOptions& opts,
                                                                 const ConnectInfo& ci) {
        auto db = bench::openDemo(ci, p, opts.demo);
        bench::DemoSession demo(ci);
        Session& session = demo.session;
        session.gClientPostingDate = QStringLiteral("Y");
        QTemporaryDir work;
        demo.settings.setValue(QStringLiteral("Paths/ProgramFolder"), work.filePath(QStringLiteral("program")));
        Db& con = session.db();
        statements::StatementOptions o;
        o.from = QDate::fromString(p.value(from), Qt::ISODate);
        o.to = o.clearDate = QDate::fromString(p.value(to), Qt::ISODate);
        o.yearStart = o.from.addMonths(-12);
        o.group = QStringLiteral("Sundry Debtors/Creditors");
        if (const auto params = exports::loadHoldingParameters(session)) {
            o.accounts.nNpool = params->nNpool;
            o.accounts.nCpool = params->nCpool;
            o.accounts.bNpool = params->bNpool;
            o.accounts.bCpool = params->bCpool;
            o.accounts.mNpool = params->mNpool;
            o.accounts.mCpool = params->mCpool;
        }
        const Binds period = {{QStringLiteral("F"), o.from}, {QStringLiteral("T"), o.to}};
        out(QStringLiteral("%1: %2 ledger rows, %3 securities ledger rows, period %4 to %5")
                .arg(tamvex::engineName(ci.engine))
                .arg(db->scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.PARTYTRN")).toLongLong())
                .arg(db->scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.DEMATLGR")).toLongLong())
                .arg(o.from.toString(Qt::ISODate), o.to.toString(Qt::ISODate)));

        const QString scan = dialect::fullScan(con.engine());
        const QString fundStatement = QStringLiteral(
            "SELECT NVL(a.SHORTNM, a.PAR_CODE), a.PAR_CODE, a.PAR_NAME, a.ITAXNO, x.WDATE, x.VALUE_DATE, x.SEGMENT, x.SETTNO,"
            " x.BILLNO, x.NARR, x.DEBIT, x.CREDIT, SUM(x.NET) OVER (PARTITION BY x.PARTY_CD ORDER BY x.WDATE, x.FLAG"
            " ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW)"
            " FROM (SELECT PARTY_CD, :F AS WDATE, :F AS VALUE_DATE, NULL AS SEGMENT, NULL AS SETTNO, 'OP' AS BILLNO,"
            " 'Opening Bal' AS NARR, NULL AS DEBIT, NULL AS CREDIT, 1 AS FLAG, SUM(NVL(CREDIT, 0) - NVL(DEBIT, 0)) AS NET"
            " FROM SYSADM.PARTYTRN%1 WHERE WDATE < :F GROUP BY PARTY_CD"
            " UNION ALL SELECT PARTY_CD, WDATE, VALUE_DATE, SEGMENT, SETTNO, BILLNO, NARR, DEBIT, CREDIT, 2,"
            " NVL(CREDIT, 0) - NVL(DEBIT, 0) FROM SYSADM.PARTYTRN WHERE WDATE BETWEEN :F AND :T) x"
            " JOIN SYSADM.PARTYMST a ON a.PAR_CODE = x.PARTY_CD WHERE a.GROUPLEVEL1 = 'Sundry Debtors/Creditors'"
            " ORDER BY x.PARTY_CD, x.WDATE, x.FLAG")
                                          .arg(scan);
        const QString securitiesStatement = QStringLiteral(
            "SELECT d.DDATE, d.SETTNO, p.PAR_CODE, p.PAR_NAME, p.ITAXNO, sh.ISINCODE, sh.SH_SYMBOL, d.DEBIT, d.CREDIT, d.SCROLLNO,"
            " d.DPCODE, d.CLIENTDP, d.ACNO FROM SYSADM.DEMATLGR d%1 JOIN SYSADM.SHAREMST sh ON sh.SH_CODE = d.SCRIPCD"
            " JOIN SYSADM.PARTYMST p ON p.PAR_CODE = d.CLIENTCD WHERE d.DDATE <= :T ORDER BY p.PAR_CODE, sh.ISINCODE, d.DDATE")
                                                .arg(scan);
        bench::readRows(con.query(fundStatement, period));  // warm the cache
        // The run's own statements, read whole without writing pages: its work tables, its
        // client list, and its fund and securities rows of every client.
        double phases[4] = {0, 0, 0, 0};  // work tables, client list, fund rows, securities rows
        auto runStatements = [&] {
            phases[0] = seconds([&] { statements::buildWorkTables(session, o); });
            std::vector<statements::StatementClient> clients;
            phases[1] = seconds([&] { clients = statements::listClients(session, o); });
            phases[2] = seconds([&] {
                const statements::FundQuery f = statements::fundRowsQuery(session, o);
                bench::readRows(con.query(f.sql, f.binds));
            });
            phases[3] = seconds([&] {
                const statements::SecuritiesQuery q = statements::securitiesRowsQuery(o, qint64(clients.size()));
                bench::readRows(con.query(q.sql, q.binds));
            });
        };
        std::vector<double> funds, securities, own, runs;
        statements::StatementRunResult result;
        for (int i = 0; i < opts.runs(p); ++i) {
            funds.push_back(seconds([&] { bench::readRows(con.query(fundStatement, period)); }));
            securities.push_back(seconds([&] { bench::readRows(con.query(securitiesStatement, period)); }));
            own.push_back(seconds(runStatements));
            demo.ui.answers.assign({Answer::Yes});  // the pages of the run before are replaced
            runs.push_back(seconds([&] { result = statements::runStatements(session, o); }));
        }
        qint64 pages = 0;
        for (QDirIterator it(result.folder, QDir::Files); it.hasNext(); it.next()) ++pages;
        const double statement = bench::median(funds) + bench::median(securities);
        const double run = bench::median(runs);
        const double allowance = 3 * statement + double(pages) / 300;
        const double ratio = run / std::max(allowance, 1e-6);
        out(QStringLiteral("  clients %1, pages %2").arg(result.clients).arg(pages));
        out(QStringLiteral("  statements: fund rows %1 s, securities rows %2 s")
                .arg(bench::median(funds), 0, 'f', 3)
                .arg(bench::median(securities), 0, 'f', 3));
        out(QStringLiteral("  the run's statements: %1 s, ratio %2 to the two statements (last run: work tables %3 s,"
                           " client list %4 s, fund rows %5 s, securities rows %6 s)")
                .arg(bench::median(own), 0, 'f', 3)
                .arg(bench::median(own) / std::max(statement, 1e-6), 0, 'f', 2)
                .arg(phases[0], 0, 'f', 3)
                .arg(phases[1], 0, 'f', 3)
                .arg(phases[2], 0, 'f', 3)
                .arg(phases[3], 0, 'f', 3));
        out(QStringLiteral("  run: %1 s (%2 pages a second overall), allowance 3 x %3 s + pages at 300/s = %4 s, ratio %5"
                           " (target 1)")
                .arg(run, 0, 'f', 3)
                .arg(double(pages) / std::max(run, 1e-6), 0, 'f', 0)
                .arg(statement, 0, 'f', 3)
                .arg(allowance, 0, 'f', 3)
                .arg(ratio, 0, 'f', 2));
        const double limit = opts.limit(p);
        return limit > 0 && ratio > limit ? 1 : 0;
    });
}
