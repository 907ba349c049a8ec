// bench_nmass_files: the "NMASS files" area of "Latest Margin" at size, each against a
// yardstick measured in the same run:
//   - the MG13 import of a CM file (half its clients already in EN_NMASS under their code, as
//     the client margin file leaves them; every client a party's short name) against a raw
//     bulk insert of the same LATEST_MARGIN rows and each client's last margin written into
//     the date's CM rows of EN_NMASS from an indexed work table (target 2);
//   - the CM margin update of a date (trades on the date and on the previous bill date, billed
//     obligations and early pay-in of the sales, and trades of other dates) against a grouped
//     sum per client of the same trades and ledger rows written into an indexed table and
//     from there into the date's CM rows (target 3);
//   - the collateral response import of a file of `lines` lines (three in four taken, one per
//     client and segment CM, FO and CD) against a bulk insert of the taken rows into a table of
//     EN_RESP's layout and index, the same sums of response cash, clearing cash and option MTM
//     per client and segment written into an indexed work table, and the date's EN_NMASS cash
//     set from it, committed (target 2).
//
//   bench_nmass_files (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                     [--lines 200000] [--clients 50000] [--trades 200000] [--repeat 1] [--enforce]
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "BenchSupport.h"
#include "core/schema/BackOfficeSchema.h"
#include "core/schema/shared_tables/DailyCollateralTables.h"
#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "daily_collateral/client_eod/ClientEodTables.h"
#include "daily_collateral/client_eod/latest_margin/MarginImportTables.h"
#include "peak_margin/latest_margin/CmMarginUpdate.h"
#include "peak_margin/latest_margin/CollateralResponseImport.h"
#include "peak_margin/latest_margin/Mg13MarginImport.h"
#include "platform/db/Ddl.h"
#include "platform/db/PlannerSettings.h"
#include "platform/db/PostgresSetup.h"
#include "platform/ui/ScriptedUi.h"

using namespace tamvex;
using namespace tamvex::bench;

namespace {

const QDate kBenchDay(2026, 12, 31);
const QDate kBenchPrev(2026, 12, 30);
// The response file's date: EN_NMASS rows of its own, apart from the CM margin update's.
const QDate kResponseDay(2027, 1, 1);
const char* const kResponseSegments[] = {"CM", "FO", "CD"};

QString clientCode(qint64 i) { return QStringLiteral("P%1").arg(i, 7, 10, QLatin1Char('0')); }
double marginOf(qint64 i) { return double(i % 100000) / 4; }

// The parties, the clients the client margin file left, the scrips and the settlements.
void fillMasters(Db& db, qint64 clients)
{
    Transaction tx(db);
    auto parties = db.bulkInsert(QStringLiteral("SYSADM.PARTYMST"), {QStringLiteral("PAR_CODE"), QStringLiteral("SHORTNM"),
                                                                     QStringLiteral("GROUPLEVEL1")});
    auto nmass = db.bulkInsert(QStringLiteral("SYSADM.EN_NMASS"), {QStringLiteral("WDATE"), QStringLiteral("CODE"), QStringLiteral("CASH"),
                                                                   QStringLiteral("TOTAL_MARGIN"), QStringLiteral("SEGMENT")});
    // The response date: every client in the three segments, clearing cash of every second
    // client on NSE and NFO, option MTM of every third.
    auto clearing = db.bulkInsert(QStringLiteral("SYSADM.EN_STOCKRPLG"), {QStringLiteral("WDATE"), QStringLiteral("SEGMENT"),
                                                                           QStringLiteral("CLIENT"), QStringLiteral("CASH_VALUE")});
    auto mtm = db.bulkInsert(QStringLiteral("SYSADM.EN_OPTMTM"), {QStringLiteral("SEGMENT"), QStringLiteral("WDATE"), QStringLiteral("CODE"),
                                                                   QStringLiteral("VALUE")});
    for (qint64 c = 0; c < clients; ++c) {
        parties->add({QStringLiteral("B%1").arg(c), clientCode(c), QStringLiteral("Sundry Debtors/Creditors")});
        if (c % 2 == 0) nmass->add({kBenchDay, clientCode(c), 1000.0, 1.0, QStringLiteral("CM")});
        for (const char* segment : kResponseSegments) nmass->add({kResponseDay, clientCode(c), 0.0, 1.0, QLatin1String(segment)});
        if (c % 2 == 0)
            for (const char* segment : {"NSE", "NFO"}) clearing->add({kResponseDay, QLatin1String(segment), clientCode(c), 250.5});
        if (c % 3 == 0) mtm->add({QStringLiteral("FO"), kResponseDay, clientCode(c), -75.25});
    }
    parties->finish();
    nmass->finish();
    clearing->finish();
    mtm->finish();
    auto scrips = db.bulkInsert(QStringLiteral("SYSADM.SHAREMST"), {QStringLiteral("SH_CODE")});
    for (int s = 0; s < 500; ++s) scrips->add({QStringLiteral("S%1").arg(s)});
    scrips->finish();
    auto sett = db.bulkInsert(QStringLiteral("SYSADM.SETTFILE"), {QStringLiteral("SETTNO"), QStringLiteral("PERIODFROM")});
    for (const char* type : {"NN", "NG", "NW", "NU"}) {
        sett->add({QLatin1String(type) + QStringLiteral("001"), kBenchDay});
        sett->add({QLatin1String(type) + QStringLiteral("000"), kBenchPrev});
    }
    sett->finish();
    tx.commit();
}

// `count` trades of each of the two dates and three times as many of earlier dates; each sale
// of the two dates gets its billed obligation, every other one early pay-in of half of it.
void fillTrades(Db& db, qint64 count, qint64 clients)
{
    Transaction tx(db);
    auto trades = db.bulkInsert(QStringLiteral("SYSADM.TRNMAST"),
                                {QStringLiteral("TRN_DATE"), QStringLiteral("TRN_SETTNO"), QStringLiteral("TRN_CLIENTCD"),
                                 QStringLiteral("TRN_SCRIP"), QStringLiteral("TRN_QTY"), QStringLiteral("TRN_MKTRATE")});
    auto ledger = db.bulkInsert(QStringLiteral("SYSADM.DEMATLGR"),
                                {QStringLiteral("SETTNO"), QStringLiteral("CLIENTCD"), QStringLiteral("SCRIPCD"), QStringLiteral("TRXTYPE"),
                                 QStringLiteral("DEBIT"), QStringLiteral("CREDIT"), QStringLiteral("SCROLLNO"),
                                 QStringLiteral("EARLY_PAYIN")});
    const char* const types[] = {"NN", "NG", "NW", "NU"};
    BenchNumbers numbers;
    for (qint64 i = 0; i < count * 5; ++i) {
        const int day = int(i % 5);  // 0: the date, 1: the previous bill date, else earlier
        const QDate date = day == 0 ? kBenchDay : kBenchPrev.addDays(1 - day);
        const QString settNo = QStringLiteral("%1%2").arg(QLatin1String(types[numbers.next() % 4]), day == 0 ? "001" : "000");
        const QString client = clientCode(qint64(numbers.next() % quint64(clients)));
        const QString scrip = QStringLiteral("S%1").arg(numbers.next() % 500);
        const double qty = double(1 + numbers.next() % 200) * (numbers.chance(40) ? -1 : 1);
        trades->add({date, settNo, client, scrip, qty, 10 + numbers.rupees(2000)});
        if (day < 2 && qty < 0) {
            ledger->add({settNo, client, scrip, QStringLiteral("C"), -qty, 0.0, QVariant(), QVariant()});
            if (i % 2 == 0)
                ledger->add({settNo, client, scrip, QStringLiteral("C"), 0.0, -qty / 2, QStringLiteral("SC%1").arg(i),
                             QStringLiteral("E")});
        }
    }
    trades->finish();
    ledger->finish();
    tx.commit();
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.setApplicationDescription(
        QStringLiteral("Times the MG13 import, the CM margin update and the collateral response import against their yardsticks."));
    p.addHelpOption();
    const SourceOptions source;
    source.addTo(p);
    const QCommandLineOption lines(QStringLiteral("lines"), QStringLiteral("Lines of the MG13 file."), QStringLiteral("N"),
                                   QStringLiteral("200000"));
    const QCommandLineOption clients(QStringLiteral("clients"), QStringLiteral("Clients."), QStringLiteral("N"),
                                     QStringLiteral("50000"));
    const QCommandLineOption trades(QStringLiteral("trades"), QStringLiteral("Trades of the date."), QStringLiteral("N"),
                                    QStringLiteral("200000"));
    const QCommandLineOption repeat(QStringLiteral("repeat"), QStringLiteral("Runs of each; the median counts."),
                                    QStringLiteral("K"), QStringLiteral("1"));
    const QCommandLineOption enforce(QStringLiteral("enforce"), QStringLiteral("Fail when a ratio is above its target."));
    p.addOptions({lines, clients, trades, repeat, enforce});
    p.process(app);

    ConnectInfo ci;
    QTemporaryDir tempDir;
    ScratchDatabase scratch;
    if (!chooseSource(p, source, ci, tempDir, scratch)) return 2;
    const qint64 n = std::max<qint64>(1, p.value(lines).toLongLong());
    const qint64 m = std::max<qint64>(1, p.value(clients).toLongLong());
    const qint64 t = std::max<qint64>(1, p.value(trades).toLongLong());
    const int runs = std::max(1, p.value(repeat).toInt());

    QTemporaryDir folder;
    bool withinTargets = true;
    try {
        auto db = Db::open(ci);
        if (ci.engine == Engine::Postgres) installPostgresFunctions(*db);
        createBackOfficeSchema(*db, QStringLiteral("SYSADM"));
        for (const OwnTable* table : {&daily::kLatestMargin, &daily::kEnNmass, &kEnStockRplg, &kEnOptMtm, &peak::kEnResp})
            ensureTable(*db, QStringLiteral("SYSADM"), *table);
        OwnTable copy = daily::kLatestMargin;
        copy.name = "LATEST_MARGIN_BULK";
        copy.indexes = {{"LATEST_MARGIN_BULK_IX1", "WDATE, CODE"}};
        ensureTable(*db, QStringLiteral("SYSADM"), copy);
        fillMasters(*db, m);
        fillTrades(*db, t, m);
        for (const char* table : {"PARTYMST", "EN_NMASS", "TRNMAST", "DEMATLGR", "SETTFILE", "SHAREMST", "EN_STOCKRPLG", "EN_OPTMTM"})
            ddl::analyze(*db, QStringLiteral("SYSADM"), QLatin1String(table));
        out(QStringLiteral("%1: MG13 file of %2 lines, %3 clients; %4 trades of the date").arg(engineName(ci.engine)).arg(n).arg(m).arg(t));

        const QString name = QStringLiteral("C_MG13_12345_%1.csv").arg(kBenchDay.toString(QStringLiteral("ddMMyyyy")));
        const QString path = QDir(folder.path()).filePath(name);
        {
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly)) throw DbError(QStringLiteral("Cannot write %1").arg(path));
            for (qint64 i = 0; i < n; ++i)
                f.write("12345," + clientCode(i % m).toLatin1() + ",TM," + QByteArray::number(marginOf(i), 'f', 2) + "\r\n");
        }

        QTemporaryDir settingsDir;
        Settings settings(settingsDir.filePath(QStringLiteral("tamvex.ini")));
        settings.setValue(QStringLiteral("Paths/ProgramFolder"), settingsDir.filePath(QStringLiteral("program")));
        ScriptedUi ui;
        Session session(ui, settings);
        session.con1 = Db::open(ci);
        Db& con = session.db();

        // The yardstick writes what the import writes: the file's rows, and each client's last
        // margin as the total margin of its CM row of the date (the import's own statement, from
        // an indexed work table). The import has added the rows of the clients that had none.
        out(QStringLiteral("MG13 yardstick: the file's rows bulk inserted into a table of LATEST_MARGIN's layout and index, each"
                           " client's last margin into an indexed work table and from it into the date's CM rows of EN_NMASS,"
                           " committed"));
        // The date's CM margins (rows given one, their sum), as the import and then the yardstick leave them.
        const auto cmMargins = [&] {
            const auto r = con.first(QStringLiteral("SELECT COUNT(TOTAL_MARGIN), ROUND(SUM(TOTAL_MARGIN), 2) FROM SYSADM.EN_NMASS"
                                                    " WHERE WDATE = :D AND SEGMENT = 'CM'"),
                                     {{QStringLiteral("D"), kBenchDay}});
            return r ? r->text(0) + QLatin1Char('/') + r->text(1) : QString();
        };
        QString importMargins;
        withinTargets &= compareToYardstick(
            "MG13 import against a bulk insert and the margin update", 2, runs,
            [&] {
                const kit::ImportRequest request{kBenchDay.toString(QStringLiteral("dd-MM-yyyy")), path};
                if (peak::importMg13File(session, request, QStringLiteral("CM")).status != kit::ImportStatus::Imported)
                    throw DbError(QStringLiteral("the import did not finish: %1").arg(ui.messageTexts().join(QStringLiteral(" | "))));
            },
            [&] {
                importMargins = cmMargins();
                ddl::truncate(con, QStringLiteral("SYSADM"), QStringLiteral("LATEST_MARGIN_BULK"));
            },
            [&] {
                Transaction tx(con);
                auto insert = con.bulkInsert(QStringLiteral("SYSADM.LATEST_MARGIN_BULK"),
                                             {QStringLiteral("WDATE"), QStringLiteral("ACTUAL_CODE"), QStringLiteral("CODE"),
                                              QStringLiteral("MARGIN"), QStringLiteral("FILENAME"), QStringLiteral("SEGMENT")});
                std::vector<double> last(size_t(std::min(n, m)));
                for (qint64 i = 0; i < n; ++i) {
                    insert->add({kBenchDay, clientCode(i % m), QStringLiteral("B%1").arg(i % m), marginOf(i), name, QStringLiteral("CM")});
                    last[size_t(i % m)] = marginOf(i);
                }
                insert->finish();
                ddl::dropTempTable(con, QStringLiteral("MG13_BENCH"));
                ddl::createTempTable(con, QStringLiteral("MG13_BENCH"), QStringLiteral("CODE VARCHAR2(25), MARGIN NUMBER(14,2)"));
                auto margins = con.bulkInsert(QStringLiteral("MG13_BENCH"), {QStringLiteral("CODE"), QStringLiteral("MARGIN")});
                for (size_t c = 0; c < last.size(); ++c) margins->add({clientCode(qint64(c)), last[c]});
                margins->finish();
                con.exec(QStringLiteral("CREATE INDEX MG13_BENCH_IX1 ON MG13_BENCH (CODE)"));
                refreshStatistics(con, QStringLiteral("MG13_BENCH"), {QStringLiteral("CODE")});
                con.exec(QStringLiteral("UPDATE SYSADM.EN_NMASS AS N SET TOTAL_MARGIN = (SELECT M.MARGIN FROM MG13_BENCH M"
                                        " WHERE M.CODE = COALESCE(N.ACTUAL_CODE, N.CODE)) WHERE N.WDATE = :D AND N.SEGMENT = 'CM'"
                                        " AND COALESCE(N.ACTUAL_CODE, N.CODE) IN (SELECT CODE FROM MG13_BENCH)"),
                         {{QStringLiteral("D"), kBenchDay}});
                tx.commit();
            });
        const QString sum = QStringLiteral("SELECT COUNT(*), SUM(MARGIN), COUNT(CODE) FROM SYSADM.%1");
        const auto a = con.first(sum.arg(QStringLiteral("LATEST_MARGIN"))), b = con.first(sum.arg(QStringLiteral("LATEST_MARGIN_BULK")));
        if (!a || !b || a->text(0) != b->text(0) || std::abs(a->num(1) - b->num(1)) > 0.005 || a->text(2) != b->text(2))
            throw DbError(QStringLiteral("the import's rows differ from the bulk insert's"));
        if (const QString handMargins = cmMargins(); handMargins != importMargins)
            throw DbError(QStringLiteral("the import's CM margins differ from the yardstick's (%1 against %2)").arg(importMargins, handMargins));

        // The yardstick reads the rows the update reads (the two dates' trades, the billed
        // obligations and early pay-in of their settlements) and writes the rows it writes:
        // one grouped sum per client into an indexed table, then the date's CM rows from it.
        OwnTable sums = daily::kLatestMargin;
        sums.name = "CMMARGIN_BENCH";
        sums.layout = "CD VARCHAR2(25), CMMRG NUMBER(14,2)";
        sums.indexes = {{"CMMARGIN_BENCH_IX1", "CD"}};
        ensureTable(*db, QStringLiteral("SYSADM"), sums);
        const Binds dates{{QStringLiteral("D"), kBenchDay}, {QStringLiteral("P"), kBenchPrev}};
        out(QStringLiteral("CM margin yardstick: the two dates' trades and their settlements' obligation and early pay-in rows summed"
                           " per client into an indexed table, then the date's CM rows of EN_NMASS set from it, committed"));
        const QString given = QStringLiteral("SELECT COUNT(TOTAL_MARGIN) FROM SYSADM.EN_NMASS WHERE WDATE = :D AND SEGMENT = 'CM'");
        QString margins = QStringLiteral("none");
        withinTargets &= compareToYardstick(
            "CM margin update against a grouped sum of the two dates' trades", 3, runs,
            [&] { peak::updateCmMargin(session, kBenchDay, kBenchPrev); },
            [&] {
                if (const auto r = con.first(given, {{QStringLiteral("D"), kBenchDay}})) margins = r->text(0);
            },
            [&] {
                Transaction tx(con);
                con.exec(QStringLiteral("DELETE FROM SYSADM.CMMARGIN_BENCH"));
                // As the program's own grouping statements, with the memory to group in.
                execWithWorkMemory(con, QStringLiteral("INSERT INTO SYSADM.CMMARGIN_BENCH (CD, CMMRG) SELECT C, ROUND(SUM(V), 2) FROM"
                                        " (SELECT TRN_CLIENTCD AS C, TRN_QTY * TRN_MKTRATE / 5 AS V FROM SYSADM.TRNMAST"
                                        " WHERE TRN_DATE IN (:D, :P) UNION ALL SELECT L.CLIENTCD, L.DEBIT FROM SYSADM.DEMATLGR L"
                                        " WHERE L.TRXTYPE = 'C' AND (L.SCROLLNO IS NULL OR L.EARLY_PAYIN = 'E') AND L.SETTNO IN"
                                        " (SELECT SETTNO FROM SYSADM.SETTFILE WHERE PERIODFROM IN (:D, :P))) X GROUP BY C"),
                                   dates, 64);
                refreshStatistics(con, QStringLiteral("SYSADM.CMMARGIN_BENCH"), {QStringLiteral("CD")});
                con.exec(QStringLiteral("UPDATE SYSADM.EN_NMASS AS N SET TOTAL_MARGIN = (SELECT B.CMMRG FROM SYSADM.CMMARGIN_BENCH B"
                                        " WHERE B.CD = N.CODE) WHERE N.WDATE = :D AND N.SEGMENT = 'CM'"),
                         {{QStringLiteral("D"), kBenchDay}});
                tx.commit();
            });
        out(QStringLiteral("CM rows given a margin: %1").arg(margins));

        // The collateral response file: per client its CM, FO and CD lines and one of another
        // response, which is skipped.
        const QString responseName = QStringLiteral("RESP_%1.csv").arg(kResponseDay.toString(QStringLiteral("ddMMyyyy")));
        const QString responsePath = QDir(folder.path()).filePath(responseName);
        const auto responseCash = [](qint64 i) { return double(i % 40000) / 4; };
        const auto taken = [m](qint64 i) { return (i / m) % 4 < 3; };
        {
            QFile f(responsePath);
            if (!f.open(QIODevice::WriteOnly)) throw DbError(QStringLiteral("Cannot write %1").arg(responsePath));
            for (qint64 i = 0; i < n; ++i)
                f.write("R," + QByteArray(kResponseSegments[(i / m) % 4 % 3]) + ",x,x,x," + clientCode(i % m).toLatin1() + ",x," +
                        QByteArray::number(responseCash(i), 'f', 2) + ",x,x,x,x,x,x,x," + (taken(i) ? "01050100" : "01050200") +
                        "\r\n");
        }
        OwnTable respCopy = peak::kEnResp;
        respCopy.name = "EN_RESP_BENCH";
        respCopy.indexes = {{"EN_RESP_BENCH_IX1", "WDATE, CODE"}};
        ensureTable(*db, QStringLiteral("SYSADM"), respCopy);
        const Binds day{{QStringLiteral("D"), kResponseDay}};
        const QString cashOfDay = QStringLiteral("SELECT COUNT(CASH), ROUND(SUM(CASH), 2) FROM SYSADM.EN_NMASS WHERE WDATE = :D AND CASH <> 0");
        // The date's cash as a run left it (rows given cash, their sum), then put back to 0 for the next.
        const auto takeCashOfDay = [&] {
            const auto r = con.first(cashOfDay, day);
            con.exec(QStringLiteral("UPDATE SYSADM.EN_NMASS SET CASH = 0 WHERE WDATE = :D"), day);
            return r ? r->text(0) + QLatin1Char('/') + r->text(1) : QString();
        };
        QString importedCash, handCash;
        out(QStringLiteral("response yardstick: the taken rows bulk inserted into a table of EN_RESP's layout and index after a DELETE"
                           " of the date, their cash with the clearing cash and option MTM summed per client and segment into an"
                           " indexed work table, the date's EN_NMASS cash set from it, committed"));
        withinTargets &= compareToYardstick(
            "collateral response import against a bulk insert and the cash update", 2, runs,
            [&] {
                const kit::ImportRequest request{kResponseDay.toString(QStringLiteral("dd-MM-yyyy")), responsePath};
                if (peak::importCollateralResponse(session, request).status != kit::ImportStatus::Imported)
                    throw DbError(QStringLiteral("the response import did not finish: %1").arg(ui.messageTexts().join(QStringLiteral(" | "))));
            },
            [&] { importedCash = takeCashOfDay(); },
            [&] {
                Transaction tx(con);
                con.exec(QStringLiteral("DELETE FROM SYSADM.EN_RESP_BENCH WHERE WDATE = :D"), day);
                auto insert = con.bulkInsert(QStringLiteral("SYSADM.EN_RESP_BENCH"), {QStringLiteral("WDATE"), QStringLiteral("CODE"),
                                                                                     QStringLiteral("CASH"), QStringLiteral("FILENAME"),
                                                                                     QStringLiteral("SEGMENT")});
                for (qint64 i = 0; i < n; ++i)
                    if (taken(i))
                        insert->add({kResponseDay, clientCode(i % m), responseCash(i), responseName,
                                     QLatin1String(kResponseSegments[(i / m) % 4 % 3])});
                insert->finish();
                ddl::dropTempTable(con, QStringLiteral("CASHUPD_BENCH"));
                ddl::createTempTableAs(
                    con, QStringLiteral("CASHUPD_BENCH"),
                    QStringLiteral("SELECT CODE, SEGMENT, ROUND(SUM(CASH), 2) AS CASH, MAX(NAMED) AS NAMED FROM ("
                                   "SELECT CODE, SEGMENT, CASH, 1 AS NAMED FROM SYSADM.EN_RESP_BENCH WHERE WDATE = :D"
                                   " UNION ALL SELECT CLIENT, CASE SEGMENT WHEN 'NFO' THEN 'FO' WHEN 'NSE' THEN 'CM' WHEN 'NSE-SX' THEN 'CD'"
                                   " ELSE SEGMENT END, SUM(CASH_VALUE), 0 FROM SYSADM.EN_STOCKRPLG WHERE WDATE = :D"
                                   " GROUP BY SEGMENT, CLIENT HAVING SUM(CASH_VALUE) <> 0"
                                   " UNION ALL SELECT CODE, 'FO', VALUE, 0 FROM SYSADM.EN_OPTMTM WHERE WDATE = :D) X GROUP BY CODE, SEGMENT"),
                    day);
                con.exec(QStringLiteral("CREATE INDEX CASHUPD_BENCH_IX1 ON CASHUPD_BENCH (CODE, SEGMENT)"));
                refreshStatistics(con, QStringLiteral("CASHUPD_BENCH"), {QStringLiteral("CODE"), QStringLiteral("SEGMENT")});
                con.exec(QStringLiteral("UPDATE SYSADM.EN_NMASS AS N SET CASH = C.CASH FROM CASHUPD_BENCH C WHERE C.NAMED = 1"
                                        " AND N.WDATE = :D AND N.CODE = C.CODE AND N.SEGMENT = C.SEGMENT"),
                         day);
                tx.commit();
            },
            [&] { handCash = takeCashOfDay(); });
        const QString respSum = QStringLiteral("SELECT COUNT(*), ROUND(SUM(CASH), 2) FROM SYSADM.%1 WHERE WDATE = :D");
        const auto ra = con.first(respSum.arg(QStringLiteral("EN_RESP")), day), rb = con.first(respSum.arg(QStringLiteral("EN_RESP_BENCH")), day);
        if (!ra || !rb || ra->text(0) != rb->text(0) || std::abs(ra->num(1) - rb->num(1)) > 0.005 || importedCash != handCash)
            throw DbError(QStringLiteral("the response import's rows or cash differ from the yardstick's (%1/%2 and %3 against %4/%5 and %6)")
                              .arg(ra ? ra->text(0) : QString(), ra ? ra->text(1) : QString(), importedCash, rb ? rb->text(0) : QString(),
                                   rb ? rb->text(1) : QString(), handCash));
        out(QStringLiteral("response rows stored: %1; EN_NMASS rows given cash (count/sum): %2").arg(ra->text(0), importedCash));
    } catch (const DbError& e) {
        out(QStringLiteral("Error: %1").arg(e.text()));
        return 1;
    }
    return p.isSet(enforce) && !withinTargets ? 1 : 0;
}
