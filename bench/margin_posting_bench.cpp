// bench_margin_posting: times the MG02 margin posting of one margin date (each client's total
// margin against the control account) and prints it as a ratio to one hand-written
// INSERT ... SELECT of both legs into a copy of PARTYTRN with its indexes, measured in
// the same run.
//
//   bench_margin_posting (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                        [--clients 200000] [--ledger-rows 0] [--repeat 1] [--max-ratio R]
//
// The reverse margin date holds no postings, so both write the same pairs. --ledger-rows
// fills both ledgers with that many other rows first. With --max-ratio the exit status is 1
// when the posting takes longer than that many times the statement.
#include <QCoreApplication>

#include "BenchSupport.h"
#include "core/schema/BackOfficeSchema.h"
#include "core/schema/import_tables/MarginFileTables.h"
#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "margin/posting/Mg02Posting.h"
#include "platform/db/Ddl.h"
#include "platform/db/PostgresSetup.h"
#include "platform/ui/ScriptedUi.h"

using namespace tamvex;
using namespace tamvex::bench;

namespace {

const QDate kDate(2026, 12, 31);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Times the MG02 margin posting against one INSERT ... SELECT of both legs."));
    p.addHelpOption();
    const SourceOptions source;
    source.addTo(p);
    const QCommandLineOption clients(QStringLiteral("clients"), QStringLiteral("Clients with a margin."), QStringLiteral("N"),
                                     QStringLiteral("200000"));
    const QCommandLineOption ledger(QStringLiteral("ledger-rows"), QStringLiteral("Other ledger rows in each ledger."),
                                    QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption repeat(QStringLiteral("repeat"), QStringLiteral("Runs of each; the median counts."),
                                    QStringLiteral("K"), QStringLiteral("1"));
    const QCommandLineOption maxRatio(QStringLiteral("max-ratio"), QStringLiteral("Fail when the posting exceeds this ratio."),
                                      QStringLiteral("R"));
    p.addOptions({clients, ledger, repeat, maxRatio});
    p.process(app);

    ConnectInfo ci;
    QTemporaryDir tempDir;
    ScratchDatabase scratch;
    if (!chooseSource(p, source, ci, tempDir, scratch)) return 2;
    const qint64 n = std::max<qint64>(1, p.value(clients).toLongLong());
    const qint64 other = std::max<qint64>(0, p.value(ledger).toLongLong());
    const int runs = std::max(1, p.value(repeat).toInt());
    try {
        auto db = Db::open(ci);
        if (ci.engine == Engine::Postgres) installPostgresFunctions(*db);
        createBackOfficeSchema(*db, QStringLiteral("SYSADM"));
        out(QStringLiteral("%1: MG02 posting of %2 clients, %3 other ledger rows").arg(engineName(ci.engine)).arg(n).arg(other));

        QTemporaryDir settingsDir;
        Settings settings(settingsDir.filePath(QStringLiteral("tamvex.ini")));
        settings.setValue(QStringLiteral("Paths/ProgramFolder"), settingsDir.filePath(QStringLiteral("program")));
        ScriptedUi ui;
        Session session(ui, settings);
        session.con1 = Db::open(ci);
        session.gUserId = QStringLiteral("BENCH");
        Db& con = session.db();
        ensureTable(session, kMarginMg02);
        {
            Transaction tx(con);
            auto parties = con.bulkInsert(QStringLiteral("SYSADM.PARTYMST"), {"PAR_CODE", "PAR_NAME", "GROUPCODE"});
            auto margins = con.bulkInsert(QStringLiteral("SYSADM.MARGIN_MG02"), {"MARGIN_DATE", "RECORD_TYPE", "CLIENTCD", "MARGIN_TOTAL"});
            parties->add({QStringLiteral("MARGINBLK"), QStringLiteral("MARGIN CONTROL"), QStringLiteral("Current Liabilities")});
            for (qint64 i = 0; i < n; ++i) {
                const QString c = QStringLiteral("C%1").arg(i, 7, 10, QLatin1Char('0'));
                parties->add({c, QStringLiteral("CLIENT %1").arg(i), QStringLiteral("Sundry Debtors")});
                margins->add({kDate, QStringLiteral("30"), c, double(i % 100000) / 4});
            }
            parties->finish();
            margins->finish();
            auto rows = con.bulkInsert(QStringLiteral("SYSADM.PARTYTRN"), {"PARTY_CD", "WDATE", "DEBIT", "CREDIT", "BILLNO"});
            for (qint64 i = 0; i < other; ++i)
                rows->add({QStringLiteral("C%1").arg(i % n, 7, 10, QLatin1Char('0')), kDate.addDays(-int(i % 300)), double(i % 977), 0.0,
                           QStringLiteral("B%1").arg(i % 5000)});
            rows->finish();
            tx.commit();
        }
        // The yardstick's ledger: PARTYTRN's layout, rows and indexes under another name.
        ddl::createTableAs(con, QStringLiteral("SYSADM"), QStringLiteral("PARTYTRN_BENCH"), QStringLiteral("SELECT * FROM SYSADM.PARTYTRN"));
        const QStringList indexes[] = {{QStringLiteral("PARTY_CD"), QStringLiteral("WDATE")},
                                       {QStringLiteral("WDATE"), QStringLiteral("BILLNO")},
                                       {QStringLiteral("VALUE_DATE"), QStringLiteral("BILLNO")},
                                       {QStringLiteral("CONTROLNO")},
                                       {QStringLiteral("TR_DATE"), QStringLiteral("SETTNO")}};
        int ix = 0;
        for (const QStringList& columns : indexes)
            ddl::createIndex(con, QStringLiteral("SYSADM"), QStringLiteral("PARTYTRN_BENCH_IX%1").arg(++ix), QStringLiteral("PARTYTRN_BENCH"),
                             columns);
        ddl::analyze(con, QStringLiteral("SYSADM"), QStringLiteral("PARTYTRN"));
        ddl::analyze(con, QStringLiteral("SYSADM"), QStringLiteral("MARGIN_MG02"));

        // Both legs of every client, numbered by client, in one statement.
        const QString legs = QStringLiteral(
            "INSERT INTO SYSADM.PARTYTRN_BENCH (PARTY_CD, WDATE, VALUE_DATE, NARR, DEBIT, CREDIT, BILLNO, TRN_TYPE, CONTROLNO, SCRIPCD)"
            " SELECT CASE WHEN L.LEG = 1 THEN M.CLIENTCD ELSE 'MARGINBLK' END, :D, :D,"
            " CASE WHEN L.LEG = 1 THEN 'MG02 Margin(31-12-2026)' ELSE CONCAT('MG02(', CONCAT(P.PAR_NAME, ')')) END,"
            " CASE WHEN L.LEG = 1 THEN M.MARGIN_TOTAL ELSE 0 END, CASE WHEN L.LEG = 1 THEN 0 ELSE M.MARGIN_TOTAL END,"
            " CONCAT('MG02/', CONCAT(M.CLIENTCD, '/311226')), 'N', 1000000 + ROW_NUMBER() OVER (ORDER BY M.CLIENTCD), 'MG02'"
            " FROM SYSADM.MARGIN_MG02 M JOIN SYSADM.PARTYMST P ON P.PAR_CODE = M.CLIENTCD"
            " CROSS JOIN (SELECT 1 AS LEG UNION ALL SELECT 2) L"
            " WHERE M.MARGIN_DATE = :D AND M.RECORD_TYPE = '30' AND M.CLIENTCD IS NOT NULL");
        const margin::Mg02PostingOptions o{QStringLiteral("31-12-2026"), QStringLiteral("30-12-2026"), QStringLiteral("31-12-2026"),
                                           QStringLiteral("MARGINBLK"), false};
        std::vector<double> ours, hand;
        for (int r = 0; r < runs; ++r) {
            // Both start from a ledger without the run.
            con.exec(QStringLiteral("DELETE FROM SYSADM.PARTYTRN_BENCH WHERE SCRIPCD = 'MG02'"));
            con.exec(QStringLiteral("DELETE FROM SYSADM.PARTYTRN WHERE SCRIPCD = 'MG02'"));
            hand.push_back(seconds([&] {
                Transaction tx(con);
                con.exec(legs, {{QStringLiteral("D"), kDate}});
                tx.commit();
            }));
            ours.push_back(seconds([&] {
                ui.answer(Answer::Yes);
                if (margin::postMg02Margins(session, o) != margin::Mg02PostingOutcome::Posted)
                    throw DbError(QStringLiteral("the posting did not finish: %1").arg(ui.messageTexts().join(QStringLiteral(" | "))));
            }));
        }
        // The rows made and the question answered No: what the posting spends before it writes.
        const double made = seconds([&] {
            ui.answer(Answer::No);
            margin::postMg02Margins(session, o);
        });
        out(QStringLiteral("of which making the rows %1 s").arg(made, 0, 'f', 3));
        const QString sum = QStringLiteral("SELECT COUNT(*), SUM(DEBIT), SUM(CREDIT) FROM SYSADM.%1 WHERE SCRIPCD = 'MG02'");
        const auto a = con.first(sum.arg(QStringLiteral("PARTYTRN"))), b = con.first(sum.arg(QStringLiteral("PARTYTRN_BENCH")));
        if (!a || !b || a->text(0) != b->text(0) || a->text(0).toLongLong() != 2 * n || std::abs(a->num(1) - b->num(1)) > 0.005 ||
            std::abs(a->num(2) - b->num(2)) > 0.005)
            throw DbError(QStringLiteral("the posting's rows differ from the statement's"));
        const double ratio = median(ours) / std::max(median(hand), 1e-6);
        out(QStringLiteral("MG02 posting %1 s, one INSERT ... SELECT of both legs %2 s, ratio %3")
                .arg(median(ours), 0, 'f', 3)
                .arg(median(hand), 0, 'f', 3)
                .arg(ratio, 0, 'f', 2));
        if (p.isSet(maxRatio) && ratio > p.value(maxRatio).toDouble()) {
            out(QStringLiteral("The posting took more than %1 times the statement.").arg(p.value(maxRatio)));
            return 1;
        }
    } catch (const DbError& e) {
        out(QStringLiteral("Error: %1").arg(e.text()));
        return 1;
    }
    return 0;
}
