// bench_supervision: times the per-date client balance builders for one date and prints
// each as a ratio to one hand-written statement that sums the money ledger by client and
// exchange up to that date, measured in the same run.
//
//   bench_supervision (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                     [--clients 200000] [--ledger-rows 20000000] [--date yyyy-MM-dd]
//                     [--repeat 3] [--max-ratio R]
//
// --sqlite / --postgres name a data source that is kept: the demo data (as tamvex-demo
// makes it) is created there when its client master is empty. --engine makes a throwaway
// data source (PostgreSQL: a new database on the server that TAMVEX_PG names). With
// --max-ratio the exit status is 1 when a builder takes longer than that many times the
// statement.
#include <clocale>

#include <QCommandLineParser>
#include <QCoreApplication>

#include "BenchSupport.h"
#include "core/DemoData.h"
#include "core/Session.h"
#include "core/Settings.h"
#include "platform/db/Catalog.h"
#include "platform/db/Db.h"
#include "platform/db/Dialect.h"
#include "platform/db/PostgresSetup.h"
#include "platform/ui/ScriptedUi.h"
#include "supervision/BalanceOptions.h"
#include "supervision/DrcrCom.h"
#include "supervision/Drcrcode.h"
#include "supervision/DrcrcodeMargin.h"
#include "supervision/DrcrcodeReal.h"
#include "supervision/TableCreate.h"

using namespace tamvex;
using namespace tamvex::bench;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Qt takes the workstation's locale into the C library; numbers in SQL functions and files use ".".
    std::setlocale(LC_NUMERIC, "C");
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Times the client balance builders against one summing statement."));
    p.addHelpOption();
    const SourceOptions source;
    source.addTo(p);
    const QCommandLineOption clients(QStringLiteral("clients"), QStringLiteral("Clients of new demo data."), QStringLiteral("N"),
                                     QStringLiteral("200000"));
    const QCommandLineOption rows(QStringLiteral("ledger-rows"), QStringLiteral("Ledger rows of new demo data."),
                                  QStringLiteral("M"), QStringLiteral("20000000"));
    const QCommandLineOption date(QStringLiteral("date"), QStringLiteral("As-on date (default: the last ledger date)."),
                                  QStringLiteral("yyyy-MM-dd"));
    const QCommandLineOption repeat(QStringLiteral("repeat"), QStringLiteral("Runs of each builder; the median counts."),
                                    QStringLiteral("K"), QStringLiteral("3"));
    const QCommandLineOption maxRatio(QStringLiteral("max-ratio"), QStringLiteral("Fail when a builder exceeds this ratio."),
                                      QStringLiteral("R"));
    p.addOptions({clients, rows, date, repeat, maxRatio});
    p.process(app);

    ConnectInfo ci;
    QTemporaryDir tempDir;
    ScratchDatabase scratch;
    if (!chooseSource(p, source, ci, tempDir, scratch)) return 2;

    try {
        auto db = Db::open(ci);
        ensureDemoData(*db, ci, p.value(clients).toInt(), p.value(rows).toLongLong());

        QTemporaryDir settingsDir;
        Settings settings(settingsDir.filePath(QStringLiteral("tamvex.ini")));
        ScriptedUi ui;
        Session session(ui, settings);
        session.con1 = Db::open(ci);
        session.gDbMode = QStringLiteral("CAP");
        session.gCompanyName = db->scalar(QStringLiteral("SELECT COMPANY FROM SYSADM.PARA")).toString();
        session.gInclClosed = QStringLiteral("N");
        session.gIgnCustCode = QStringLiteral("Y");
        session.gMgnFin = QStringLiteral("Y");
        session.gInclCom = QStringLiteral("N");
        TABLECREATE(session);

        BalanceOptions options;
        options.asOnDate = p.isSet(date) ? QDate::fromString(p.value(date), Qt::ISODate)
                                         : db->first(QStringLiteral("SELECT MAX(WDATE) FROM SYSADM.PARTYTRN"))->date(0);
        options.proClient = QStringLiteral("C000001,C000002");
        options.ignDisCode = QStringLiteral("Y");
        const qint64 ledger = db->scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.PARTYTRN")).toLongLong();
        const qint64 accounts = db->scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.PARTYMST")).toLongLong();
        out(QStringLiteral("%1: %2 accounts, %3 ledger rows, as on %4")
                .arg(tamvex::engineName(ci.engine))
                .arg(accounts)
                .arg(ledger)
                .arg(options.asOnDate.toString(Qt::ISODate)));

        // The yardstick: the ledger summed by client and exchange up to the date, read in
        // stored order as the builders read it (SQLite would otherwise walk an index).
        Db& con = session.db();
        const QString sum = QStringLiteral("SELECT PARTY_CD, EXCHANGE, SUM(NVL(CREDIT, 0) - NVL(DEBIT, 0)) AS BAL"
                                           " FROM SYSADM.PARTYTRN%1 WHERE WDATE <= :D GROUP BY PARTY_CD, EXCHANGE")
                                .arg(dialect::fullScan(con.engine()));
        auto statement = [&] {
            Result r = con.query(sum, {{QStringLiteral("D"), options.asOnDate}});
            qint64 n = 0;
            while (r.next()) ++n;
            return n;
        };
        statement();  // warm the cache

        const std::vector<std::pair<const char*, std::function<void()>>> builders = {
            {"DRCRCODE", [&] { DRCRCODE(session, options); }},
            {"DRCRCODE_REAL", [&] { DRCRCODE_REAL(session, options); }},
            {"DRCRCODE_MARGIN", [&] { DRCRCODE_MARGIN(session, options); }},
            {"DRCRCODE_REAL_MARGIN", [&] { DRCRCODE_REAL_MARGIN(session, options); }},
            {"DRCR_COM", [&] { DRCR_COM(session, options); }},
        };
        const int runs = std::max(1, p.value(repeat).toInt());
        const double limit = p.isSet(maxRatio) ? p.value(maxRatio).toDouble() : 0;
        bool over = false;
        out(QStringLiteral("%1 %2 %3 %4").arg(QStringLiteral("builder"), -22).arg(QStringLiteral("seconds"), 9)
                .arg(QStringLiteral("statement"), 10).arg(QStringLiteral("ratio"), 7));
        for (const auto& [name, run] : builders) {
            std::vector<double> own, base;
            for (int i = 0; i < runs; ++i) {
                base.push_back(seconds([&] { statement(); }));
                own.push_back(seconds(run));
            }
            const double ratio = median(own) / std::max(median(base), 1e-6);
            if (limit > 0 && ratio > limit) over = true;
            out(QStringLiteral("%1 %2 %3 %4").arg(QLatin1String(name), -22).arg(median(own), 9, 'f', 3)
                    .arg(median(base), 10, 'f', 3).arg(ratio, 7, 'f', 2));
        }
        if (over) {
            out(QStringLiteral("A builder took more than %1 times the statement.").arg(limit));
            return 1;
        }
    } catch (const DbError& e) {
        out(QStringLiteral("Error: %1").arg(e.text()));
        return 1;
    }
    return 0;
}
