// bench_gst_numbering: times the combined GST numbering ("Combine") of one month and prints it
// as a ratio to the same numbers given to a copy of the ledger by hand-written SQL: the keys
// numbered by a window function into a temporary table (CREATE TEMP ... AS SELECT, indexed by
// client and date), then one UPDATE ... FROM.
//
//   bench_gst_numbering (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                       [--clients 20000] [--ledger-rows 0] [--repeat 1] [--max-ratio R]
//
// Every client has two charge days in the month, each a client row and two tax rows booked
// for the client; --ledger-rows adds other rows over the year before. With --max-ratio the
// exit status is 1 when the numbering takes longer than that many times the statement.
#include <QCoreApplication>

#include "BenchSupport.h"
#include "core/schema/BackOfficeSchema.h"
#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "gst/numbering/GstNumbering.h"
#include "platform/db/Ddl.h"
#include "platform/db/PostgresSetup.h"
#include "platform/ui/ScriptedUi.h"

using namespace tamvex;
using namespace tamvex::bench;

namespace {

const QDate kFrom(2026, 11, 1), kTo(2026, 11, 30);
const char* const kStates[] = {"27", "24", "29", "07"};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Times the combined GST numbering of a month against hand-written SQL."));
    p.addHelpOption();
    const SourceOptions source;
    source.addTo(p);
    const QCommandLineOption clients(QStringLiteral("clients"), QStringLiteral("Clients with charges."), QStringLiteral("N"),
                                     QStringLiteral("20000"));
    const QCommandLineOption ledger(QStringLiteral("ledger-rows"), QStringLiteral("Other ledger rows."), QStringLiteral("N"),
                                    QStringLiteral("0"));
    const QCommandLineOption repeat(QStringLiteral("repeat"), QStringLiteral("Runs of each; the median counts."),
                                    QStringLiteral("K"), QStringLiteral("1"));
    const QCommandLineOption maxRatio(QStringLiteral("max-ratio"), QStringLiteral("Fail when the numbering exceeds this ratio."),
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
        out(QStringLiteral("%1: GST numbering of %2 clients' month, %3 other ledger rows").arg(engineName(ci.engine)).arg(n).arg(other));

        QTemporaryDir settingsDir;
        Settings settings(settingsDir.filePath(QStringLiteral("tamvex.ini")));
        settings.setValue(QStringLiteral("Paths/ProgramFolder"), settingsDir.filePath(QStringLiteral("program")));
        ScriptedUi ui;
        Session session(ui, settings);
        session.con1 = Db::open(ci);
        session.gDbMode = QStringLiteral("CAP");
        Db& con = session.db();
        {
            Transaction tx(con);
            con.exec(QStringLiteral("INSERT INTO SYSADM.PARA (COMPANY, DEF_STCODE) VALUES ('BENCH', '27')"));
            auto rows = con.bulkInsert(QStringLiteral("SYSADM.PARTYTRN"),
                                       {"PARTY_CD", "WDATE", "VALUE_DATE", "NARR", "DEBIT", "CREDIT", "BILLNO", "TRN_TYPE", "CONTROLNO",
                                        "ETAX_CLIENT", "DEALING_STATECD", "CLIENT_STATECD"});
            qint64 control = 0;
            for (qint64 i = 0; i < n; ++i) {
                const QString c = QStringLiteral("C%1").arg(i, 7, 10, QLatin1Char('0'));
                const QString st = QString::fromLatin1(kStates[i % 4]);
                for (int k = 0; k < 2; ++k) {
                    const QDate day = kFrom.addDays(int((i * 7 + k * 13) % 30));
                    const QString bill = k == 0 ? QStringLiteral("OTH/AMC/%1").arg(i) : QStringLiteral("DC-%1").arg(i);
                    ++control;
                    rows->add({c, day, day, QStringLiteral("CHARGES"), 118.0, 0.0, bill, QStringLiteral("H"), control, QVariant(), st, st});
                    for (const char* tax : {"CGSTPAY", "SGSTPAY"})
                        rows->add({QString::fromLatin1(tax), day, day, QStringLiteral("GST ON CHARGES"), 0.0, 9.0, bill,
                                   QStringLiteral("H"), control, c, st, st});
                }
            }
            for (qint64 i = 0; i < other; ++i) {
                const QDate day = kFrom.addDays(-1 - int(i % 300));
                rows->add({QStringLiteral("C%1").arg(i % n, 7, 10, QLatin1Char('0')), day, day, QStringLiteral("BILL"), double(i % 977),
                           0.0, QStringLiteral("N%1").arg(i % 5000), QStringLiteral("N"), ++control, QVariant(), QVariant(), QVariant()});
            }
            rows->finish();
            tx.commit();
        }
        // The yardstick's ledger: PARTYTRN's layout, rows and indexes under another name.
        ddl::createTableAs(con, QStringLiteral("SYSADM"), QStringLiteral("PARTYTRN_BENCH"), QStringLiteral("SELECT * FROM SYSADM.PARTYTRN"));
        const QStringList indexes[] = {{QStringLiteral("PARTY_CD"), QStringLiteral("WDATE")},
                                       {QStringLiteral("WDATE"), QStringLiteral("BILLNO")},
                                       {QStringLiteral("VALUE_DATE"), QStringLiteral("BILLNO")},
                                       {QStringLiteral("CONTROLNO")}};
        int ix = 0;
        for (const QStringList& columns : indexes)
            ddl::createIndex(con, QStringLiteral("SYSADM"), QStringLiteral("PARTYTRN_BENCH_IX%1").arg(++ix), QStringLiteral("PARTYTRN_BENCH"),
                             columns);
        ddl::analyze(con, QStringLiteral("SYSADM"), QStringLiteral("PARTYTRN"));
        ddl::analyze(con, QStringLiteral("SYSADM"), QStringLiteral("PARTYTRN_BENCH"));

        // The month's charge keys numbered per state and written onto the client and tax rows.
        const QString rows = QStringLiteral(
            "P.VALUE_DATE BETWEEN :F AND :T AND (SUBSTR(NVL(P.BILLNO, '*'), 1, 3) IN ('DC-', 'PEN', 'OTH', 'CNT', 'RMS')"
            " OR P.TRN_TYPE = 'G') AND UPPER(SUBSTR(P.NARR, 1, 3)) <> 'REV'");
        const QString keys = QStringLiteral(
            "SELECT TDATE, CODE, CONCAT('INV', ST, TO_CHAR(TDATE, 'MONYY'), '/', SR) NO, SR FROM ("
            " SELECT TDATE, CODE, ST, ROW_NUMBER() OVER (PARTITION BY ST ORDER BY TDATE, CODE) SR FROM ("
            "  SELECT DISTINCT P.VALUE_DATE TDATE, P.ETAX_CLIENT CODE, P.DEALING_STATECD ST FROM SYSADM.PARTYTRN_BENCH P"
            "  WHERE %1 AND SUBSTR(P.PARTY_CD, 1, 3) IN ('IGS', 'CGS', 'SGS', 'UTT') AND P.ETAX_CLIENT IS NOT NULL) K) N1")
                                 .arg(rows);
        const QString statement = QStringLiteral(
            "UPDATE SYSADM.PARTYTRN_BENCH AS P SET GSTBILLNO = N.NO, GSTNO = N.SR FROM BENCH_KEYS N"
            " WHERE %1 AND N.CODE = NVL(P.ETAX_CLIENT, P.PARTY_CD) AND N.TDATE = P.VALUE_DATE")
                                      .arg(rows);
        const Binds range{{QStringLiteral("F"), kFrom}, {QStringLiteral("T"), kTo}};
        gst::GstNumberingOptions o;
        o.type = gst::GstPostingType::Combine;
        o.from = kFrom;
        o.to = kTo;
        std::vector<double> ours, hand;
        for (int r = 0; r < runs; ++r) {
            hand.push_back(seconds([&] {
                Transaction tx(con);
                ddl::dropTempTable(con, QStringLiteral("BENCH_KEYS"));
                ddl::createTempTableAs(con, QStringLiteral("BENCH_KEYS"), keys, range);
                ddl::createTempIndex(con, QStringLiteral("BENCH_KEYS_IX"), QStringLiteral("BENCH_KEYS"),
                                     {QStringLiteral("CODE"), QStringLiteral("TDATE")});
                con.exec(statement, range);
                tx.commit();
            }));
            ours.push_back(seconds([&] { gst::runGstUpdate(session, o); }));
        }
        const QString sums = QStringLiteral("SELECT COUNT(GSTNO), SUM(GSTNO), COUNT(DISTINCT GSTBILLNO) FROM SYSADM.%1");
        const auto a = con.first(sums.arg(QStringLiteral("PARTYTRN"))), b = con.first(sums.arg(QStringLiteral("PARTYTRN_BENCH")));
        if (!a || !b || a->text(0) != b->text(0) || a->text(1) != b->text(1) || a->text(2) != b->text(2) ||
            a->text(0).toLongLong() != 6 * n)
            throw DbError(QStringLiteral("the numbering's numbers differ from the statement's"));
        const double ratio = median(ours) / std::max(median(hand), 1e-6);
        out(QStringLiteral("Combine numbering %1 s, CREATE TEMP ... AS SELECT and UPDATE ... FROM %2 s, ratio %3")
                .arg(median(ours), 0, 'f', 3)
                .arg(median(hand), 0, 'f', 3)
                .arg(ratio, 0, 'f', 2));
        if (p.isSet(maxRatio) && ratio > p.value(maxRatio).toDouble()) {
            out(QStringLiteral("The numbering took more than %1 times the statement.").arg(p.value(maxRatio)));
            return 1;
        }
    } catch (const DbError& e) {
        out(QStringLiteral("Error: %1").arg(e.text()));
        return 1;
    }
    return 0;
}
