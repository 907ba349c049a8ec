// bench_registers: times the inspection registers' heavy runs at a chosen size and prints
// each against its yardstick:
//   funding        the client funding report's Calculation and Show queries over the month
//                  of the last ledger date, every exchange, against one grouped sum of the
//                  ledger up to that date (target ratio 3);
//   client detail  the client detail list of the clients who did not trade on NSE cash in
//                  the last 31 days against the distinct traders of those days (target 2).
//
//   bench_registers (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                   [--clients 200000] [--ledger-rows 20000000] [--repeat 3]
#include <clocale>

#include <QApplication>
#include <QCommandLineParser>
#include <QTemporaryDir>

#include "BenchSupport.h"
#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "core/session/UserRights.h"
#include "demo/DemoFirm.h"
#include "platform/db/Catalog.h"
#include "platform/db/Db.h"
#include "platform/db/PostgresSetup.h"
#include "platform/ui/ScriptedUi.h"
#include "registers/clients/ClientDetailList.h"
#include "registers/funding/ClientFunding.h"

using namespace tamvex;
using bench::median;
using bench::out;
using bench::seconds;

namespace {

void line(const char* name, double own, double base, const QString& note)
{
    out(QStringLiteral("%1 %2 %3 %4  %5")
            .arg(QLatin1String(name), -24)
            .arg(own, 9, 'f', 3)
            .arg(base, 10, 'f', 3)
            .arg(base > 0 ? QString::number(own / std::max(base, 1e-6), 'f', 2) : QStringLiteral("-"), 7)
            .arg(note));
}

qint64 readAll(Db& db, const QString& sql, const Binds& binds = {})
{
    Result r = db.query(sql, binds);
    qint64 n = 0;
    while (r.next()) ++n;
    return n;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Times the inspection registers' heavy runs."));
    p.addHelpOption();
    const bench::SourceOptions source;
    const QCommandLineOption clients(QStringLiteral("clients"), QStringLiteral("Clients of new demo data."), QStringLiteral("N"),
                                     QStringLiteral("200000"));
    const QCommandLineOption rows(QStringLiteral("ledger-rows"), QStringLiteral("Ledger rows of new demo data."),
                                  QStringLiteral("M"), QStringLiteral("20000000"));
    const QCommandLineOption repeat(QStringLiteral("repeat"), QStringLiteral("Runs of each measure; the median counts."),
                                    QStringLiteral("K"), QStringLiteral("3"));
    source.addTo(p);
    p.addOptions({clients, rows, repeat});
    p.process(app);

    ConnectInfo ci;
    QTemporaryDir tempDir;
    bench::ScratchDatabase scratch;
    if (!bench::chooseSource(p, source, ci, tempDir, scratch)) return 2;

    try {
        {
            auto db = Db::open(ci);
            if (ci.engine == Engine::Postgres) installPostgresFunctions(*db);
            if (!Catalog(*db).tableExists(QStringLiteral("SYSADM"), QStringLiteral("PARTYMST"))) {
                DemoOptions demo;
                demo.clients = p.value(clients).toInt();
                demo.ledgerRows = p.value(rows).toLongLong();
                out(QStringLiteral("Creating demo data: %1 clients, %2 ledger rows").arg(demo.clients).arg(demo.ledgerRows));
                const double s = seconds([&] {
                    createDemoData(*db, demo);
                    gatherDemoStatistics(*db);
                });
                out(QStringLiteral("  done in %1 s").arg(s, 0, 'f', 1));
            }
        }
        QTemporaryDir dir;
        Settings settings(dir.filePath(QStringLiteral("tamvex.ini")));
        settings.setValue(QStringLiteral("Paths/ProgramFolder"), dir.filePath(QStringLiteral("program")));
        ScriptedUi ui;
        Session session(ui, settings);
        session.con1 = Db::open(ci);
        Db& db = session.db();
        session.gDbMode = QStringLiteral("CAP");
        session.gUserId = QStringLiteral("ADMIN");
        session.gUserRights = std::make_shared<UserRights>(UserRights::unrestricted());
        session.gCurrDbUser = session.gComDbUser = QStringLiteral("SYSADM");

        const QDate last = db.first(QStringLiteral("SELECT MAX(WDATE) FROM SYSADM.PARTYTRN"))->date(0);
        const int runs = std::max(1, p.value(repeat).toInt());
        out(QStringLiteral("%1: %2 accounts, %3 ledger rows, last ledger date %4")
                .arg(engineName(ci.engine))
                .arg(db.scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.PARTYMST")).toLongLong())
                .arg(db.scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.PARTYTRN")).toLongLong())
                .arg(last.toString(Qt::ISODate)));
        out(QStringLiteral("%1 %2 %3 %4").arg(QStringLiteral("measure"), -24).arg(QStringLiteral("seconds"), 9)
                .arg(QStringLiteral("yardstick"), 10).arg(QStringLiteral("ratio"), 7));

        {
            const registers::FundingOptions o{QDate(last.year(), last.month(), 1), last, QStringLiteral("ALL")};
            const QString yardstick = QStringLiteral("SELECT PARTY_CD, WDATE, SUM(CREDIT - DEBIT) FROM SYSADM.PARTYTRN"
                                                     " WHERE WDATE <= :T GROUP BY PARTY_CD, WDATE");
            const QStringList pro = registers::proClientCodes(session);
            std::vector<double> own, base;
            qint64 bills = 0;
            for (int i = 0; i < runs; ++i) {
                base.push_back(seconds([&] { readAll(db, yardstick, {{QStringLiteral("T"), last}}); }));
                own.push_back(seconds([&] {
                    bills = registers::calculateClientFunding(session, o);
                    for (const registers::FundingQuery& q :
                         {registers::fundingSummaryQuery(pro), registers::fundingDetailsQuery(pro),
                          registers::mtfRunningBalanceQuery(session, o)})
                        readAll(db, q.sql, q.binds);
                    registers::fundingTotals(session, pro);
                }));
            }
            line("funding", median(own), median(base), QStringLiteral("%1 bills (target ratio 3)").arg(bills));
        }
        {
            registers::ClientDetailOptions o;
            o.from = last.addDays(-30);
            o.to = last;
            o.kind = registers::ClientKind::Enabled;
            const QString yardstick = QStringLiteral("SELECT DISTINCT TRN_CLIENTCD FROM SYSADM.TRNMAST WHERE TRN_DATE BETWEEN :F AND :T");
            std::vector<double> own, base;
            size_t listed = 0;
            for (int i = 0; i < runs; ++i) {
                base.push_back(seconds([&] { readAll(db, yardstick, {{QStringLiteral("F"), o.from}, {QStringLiteral("T"), o.to}}); }));
                own.push_back(seconds([&] { listed = registers::clientDetailRows(session, o).size(); }));
            }
            line("client detail", median(own), median(base), QStringLiteral("%1 clients (target ratio 2)").arg(listed));
        }
    } catch (const std::exception& e) {
        out(QStringLiteral("Error: %1").arg(QString::fromUtf8(e.what())));
        return 1;
    }
    return 0;
}
