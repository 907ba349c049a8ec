// bench_statements: times the client statements of funds and securities for one quarter
// (every client of the demo firm's default list, both pages each) against a yardstick doing
// the same work by hand, measured in the same run:
//   fund rows        : opening sums and the period's postings with a running balance, read whole
//   securities rows  : the period's securities ledger rows of the clients, in client and ISIN order
//   minimal writer   : the run's bytes written into as many files in a fresh folder (MinimalWriter.h)
// The run's own statements (work tables, client list, fund and securities rows read whole)
// are shown with their ratio to the two statements; the run's ratio is to the whole
// yardstick (target 2). Each run writes its pages new: the pages of the run before are
// removed first, untimed, as the minimal writer writes into a fresh folder.
//
//   bench_statements (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                    [--clients 200000] [--ledger-rows 20000000] [--from yyyy-MM-dd]
//                    [--to yyyy-MM-dd] [--repeat 3] [--max-ratio R] [--keep-pages DIR]
//                    [--multiple-folder]
//
// --max-ratio R: the exit status is 1 when the run takes longer than R times the yardstick.
// --keep-pages DIR: the last run's page folder is moved to DIR (which must not exist); with
// --multiple-folder (the run's pages in lettered folders) each folder to DIR and its letter,
// and the minimal writer writes each folder's files into a fresh folder of its own.
#include <QDir>

#include "DemoSource.h"
#include "MinimalWriter.h"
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
    const QCommandLineOption keep(QStringLiteral("keep-pages"), QStringLiteral("Move the last run's page folder there."),
                                  QStringLiteral("DIR"));
    const QCommandLineOption multiple(QStringLiteral("multiple-folder"), QStringLiteral("Pages in lettered folders."));
    const QString what = QStringLiteral("Times the client statements against hand-written statements.");
    return bench::runDemoBench(argc, argv, what, {from, to, keep, multiple}, [&](const QCommandLineParser& p, const bench::DemoBenchOptions& opts,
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
        o.multipleFolder = p.isSet(multiple);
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
                const statements::FundQuery f = statements::fundRowsQuery(session, o, qint64(clients.size()));
                const statements::FundRowsReading reading(con);
                bench::readRows(con.query(f.sql, f.binds));
            });
            phases[3] = seconds([&] {
                const statements::SecuritiesQuery q = statements::securitiesRowsQuery(o, qint64(clients.size()));
                bench::readRows(con.query(q.sql, q.binds));
            });
        };
        std::vector<double> funds, securities, own, runs, writer, yard;
        statements::StatementRunResult result;
        // The run's folders that exist: the dated one and, with lettered folders, those after it.
        const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
        auto runFolders = [&] {
            QStringList folders;
            for (int k = -1; k < (o.multipleFolder ? int(letters.size()) : 0); ++k) {
                const QString f = result.folder + (k < 0 ? QString() : letters.mid(k, 1));
                if (QDir(f).exists()) folders << f;
            }
            return folders;
        };
        std::vector<bench::FileList> listed;
        for (int i = 0; i < opts.runs(p); ++i) {
            own.push_back(seconds(runStatements));
            // Each run writes its pages new, as the minimal writer does: replacing the pages of
            // the run before would also free them.
            if (!result.folder.isEmpty())
                for (const QString& f : runFolders()) QDir(f).removeRecursively();
            runs.push_back(seconds([&] { result = statements::runStatements(session, o); }));
            listed.clear();
            for (const QString& f : runFolders()) listed.push_back(bench::listFiles(f, QStringLiteral("*")));
            funds.push_back(seconds([&] { bench::readRows(con.query(fundStatement, period)); }));
            securities.push_back(seconds([&] { bench::readRows(con.query(securitiesStatement, period)); }));
            // The copies are written as the run's files are read and removed, so that the pages
            // are never on the disk twice; the last run's stay for --keep-pages.
            const bool last = i + 1 == opts.runs(p);
            double written = 0;
            for (const bench::FileList& l : listed) {
                if (last && p.isSet(keep)) {
                    written += bench::minimalWriter(l, work.path());
                    continue;
                }
                QTemporaryDir copies(QDir(work.path()).filePath(QStringLiteral("minimal-XXXXXX")));
                bench::FileList moved = l;
                written += bench::minimalWriterMoving(moved, copies.path());
            }
            writer.push_back(written);
            yard.push_back(funds.back() + securities.back() + writer.back());
        }
        bench::FileList all;  // every folder's files, for the yardstick's line
        for (const bench::FileList& l : listed) {
            all.names.insert(all.names.end(), l.names.begin(), l.names.end());
            all.bytes += l.bytes;
        }
        const qint64 pages = qint64(all.names.size());
        const double statement = bench::median(funds) + bench::median(securities);
        const double run = bench::median(runs);
        const double ratio = run / std::max(bench::median(yard), 1e-6);
        const double allowance = 3 * statement + double(pages) / 300;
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
        out(QStringLiteral("  yardstick: the two hand-written statements, and then"));
        out(QStringLiteral("  ") + (p.isSet(keep) ? bench::minimalWriterLine(all) : bench::minimalWriterMovingLine(all)) +
            (listed.size() > 1 ? QStringLiteral(", in %1 folders as the run's").arg(listed.size()) : QString()));
        out(QStringLiteral("  run: %1 s (%2 pages a second overall) against %3 s (statements %4 s, minimal writer %5 s),"
                           " ratio %6 (target 2)")
                .arg(run, 0, 'f', 3)
                .arg(double(pages) / std::max(run, 1e-6), 0, 'f', 0)
                .arg(bench::median(yard), 0, 'f', 3)
                .arg(statement, 0, 'f', 3)
                .arg(bench::median(writer), 0, 'f', 3)
                .arg(ratio, 0, 'f', 2));
        out(QStringLiteral("  the earlier allowance, 3 x %1 s + pages at 300/s = %2 s: the run takes %3 times it")
                .arg(statement, 0, 'f', 3)
                .arg(allowance, 0, 'f', 3)
                .arg(run / std::max(allowance, 1e-6), 0, 'f', 2));
        if (p.isSet(keep))
            for (const QString& f : runFolders()) {
                const QString to = p.value(keep) + f.mid(result.folder.size());
                if (!QDir().rename(f, to)) throw DbError(QStringLiteral("cannot move %1 to %2").arg(f, to));
            }
        const double limit = opts.limit(p);
        return limit > 0 && ratio > limit ? 1 : 0;
    });
}
