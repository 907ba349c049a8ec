// bench_imports: times the registration, last-trade-date and repledge holding imports on
// generated files and prints each as a ratio to its yardstick, measured in the same run.
// Each yardstick makes the run's writes by the plainest means, into copies of the run's
// tables with the same indexes, timed whole and committed:
//   UCC-NSE: the bulk loader loads the file's rows.
//   MAXTDATE: the bulk loader empties the table and loads the file's rows, in one load.
//   REPLEDGE_HOLD_NSDL load: the bulk loader empties and loads the staging table, then one
//     INSERT ... SELECT moves its rows into the main table, each with its scrip code looked up
//     in SHAREMST (series EQ, then another series, then any), in one transaction.
//   load and Update: that, plus one UPDATE filling both client codes from SUBCLIENT, the
//     date's ledger rows deleted and one INSERT ... SELECT writing the ledger rows, in one
//     transaction.
//
//   bench_imports (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                 [--clients 200000] [--ucc-lines 1000000] [--repledge-lines 500000]
//                 [--repeat 1] [--max-ratio R]
//
// The data source gets the back-office schema with --clients demat accounts and 2,000
// scrips. With --max-ratio the exit status is 1 when an import takes longer than that many
// times its yardstick.
#include <QCoreApplication>
#include <QFile>
#include <tuple>

#include "BenchSupport.h"
#include "DemoSource.h"
#include "YardstickTables.h"
#include "core/schema/BackOfficeSchema.h"
#include "core/schema/import_tables/ClearingImportTables.h"
#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "imports/repledge/RepledgeHold.h"
#include "imports/repledge/RepledgeTables.h"
#include "imports/trades/LastTradeDates.h"
#include "imports/ucc/UccReaders.h"
#include "platform/db/BulkLoader.h"
#include "platform/db/Catalog.h"
#include "platform/db/Ddl.h"
#include "platform/db/PostgresSetup.h"
#include "platform/ui/ScriptedUi.h"

using namespace tamvex;
using namespace tamvex::bench;

namespace {

const QDate kDate(2026, 12, 31);
const QString kDateText = QStringLiteral("31-12-2026");
constexpr int kScrips = 2000;
constexpr int kPledgees = 20;

QString clientCode(qint64 i) { return QStringLiteral("C%1").arg(i + 1, 6, 10, QLatin1Char('0')); }
QString accountNo(qint64 i) { return QString::number(10000000 + i); }
QString isin(qint64 i) { return QStringLiteral("INE%1").arg(i % kScrips, 4, 10, QLatin1Char('0')) + QStringLiteral("B0101"); }

// Writes n lines made by `line` in large blocks.
void writeLines(const QString& path, qint64 n, const std::function<void(qint64, QByteArray&)>& line)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) throw DbError(QStringLiteral("Cannot write %1").arg(path));
    QByteArray buf;
    for (qint64 i = 0; i < n; ++i) {
        line(i, buf);
        buf += "\r\n";
        if (buf.size() > (1 << 20)) {
            f.write(buf);
            buf.clear();
        }
    }
    f.write(buf);
}

// The NSE registration file: five segments a client, a header line.
void nseFile(const QString& path, qint64 lines)
{
    const char* segs[] = {"C", "F", "X", "CO", "S"};
    writeLines(path, lines + 1, [&](qint64 i, QByteArray& b) {
        if (i == 0) {
            b += "10|UCC|90123|" + kDateText.toLatin1();
            return;
        }
        const qint64 c = (i - 1) / 5;
        QByteArray f[85];
        f[1] = segs[(i - 1) % 5];
        f[2] = clientCode(c).toLatin1();
        f[3] = "CLIENT NAME " + QByteArray::number(c);
        f[5] = "ABCPD" + QByteArray::number(1000 + c % 9000) + "K";
        f[11] = "client" + QByteArray::number(c) + "@example.in";
        f[32] = QByteArray::number(9800000000LL + c);
        f[40] = QByteArray::number(50100000000LL + c);
        f[52] = "IN300999" + accountNo(c).toLatin1();
        f[60] = "04";
        f[84] = c % 50 == 0 ? "C" : "A";
        for (int k = 1; k <= 84; ++k) {
            if (k > 1) b += '|';
            b += f[k];
        }
    });
}

// The repledge holding file: clients pledging to one of the firm's pledgee accounts.
void repledgeFile(const QString& path, qint64 lines, qint64 clients)
{
    writeLines(path, lines + 1, [&](qint64 i, QByteArray& b) {
        if (i == 0) {
            b += "INST_ID,UCC_CP_CODE,PLEDGOR_DPID,PLEDGOR_CLIENTID,PLEDGEE_DPID,PLEDGEE_CLIENTID,ISIN,ISIN_DESC,DPM_INST_ID,"
                 "OPEN_QTY,REPLEDGED_QTY,CLOSED_QTY,INVOKED_QTY,REPLEDGED_INVOKED_QTY,REQUESTED_QTY,TM_CM_ID,INDICATOR_FOR_MP,TEMP1";
            return;
        }
        const qint64 c = (i * 7919) % clients;
        const QByteArray qty = QByteArray::number(1 + i % 900);
        b += "RP" + QByteArray::number(i) + ',' + clientCode(c).toLatin1() + ",IN300999," + accountNo(c).toLatin1() +
             ",IN300999," + QByteArray::number(19000000 + i % kPledgees) + ',' + isin(i).toLatin1() + ",\"SCRIP " +
             QByteArray::number(i % kScrips) + " LTD\"," + QByteArray::number(70000000 + i) + ',' + qty + ',' + qty +
             ",0,0,0," + qty + "000,90123," + (i % 10 == 0 ? "01" : "02") + ",";
    });
}

// The back office the imports read: demat accounts of the clients and of the firm, scrips.
void prepare(Db& db, qint64 clients)
{
    createBackOfficeSchema(db, QStringLiteral("SYSADM"));
    Transaction tx(db);
    auto sub = db.bulkInsert(QStringLiteral("SYSADM.SUBCLIENT"),
                             {QStringLiteral("CLIENTCD"), QStringLiteral("DPCODE"), QStringLiteral("DPACNO")});
    for (qint64 i = 0; i < clients; ++i) sub->add({clientCode(i), QStringLiteral("IN300999"), accountNo(i)});
    for (int i = 0; i < kPledgees; ++i)
        sub->add({QStringLiteral("PLG%1").arg(i), QStringLiteral("IN300999"), QString::number(19000000 + i)});
    sub->finish();
    auto scrips = db.bulkInsert(QStringLiteral("SYSADM.SHAREMST"),
                                {QStringLiteral("SH_CODE"), QStringLiteral("SH_SERIES"), QStringLiteral("ISINCODE")});
    for (int i = 0; i < kScrips; ++i) {
        scrips->add({QString::number(100000 + i), QStringLiteral("EQ"), isin(i)});
        if (i % 5 == 0) scrips->add({QString::number(200000 + i), QStringLiteral("BE"), isin(i)});
    }
    scrips->finish();
    tx.commit();
    if (db.engine() == Engine::Postgres)
        for (const char* t : {"SUBCLIENT", "SHAREMST"}) db.exec(QStringLiteral("ANALYZE SYSADM.%1").arg(QLatin1String(t)));
}

// The file loaded into the options' table (emptied first, untimed, unless the options
// empty it in the load).
void load(Db& db, BulkLoadOptions o, const QString& file, qint64 expected)
{
    const QString table = o.table;
    const BulkLoadReport r = BulkLoader(db, std::move(o)).load(file);
    if (r.loaded != expected)
        throw DbError(QStringLiteral("the bulk loader loaded %1 of %2 lines into %3 (%4)")
                          .arg(r.loaded)
                          .arg(expected)
                          .arg(table, r.rejections.empty() ? QString() : r.rejections.front().reason));
}

double bulkLoad(Db& db, const BulkLoadOptions& o, const QString& file, qint64 expected)
{
    if (!o.truncate) ddl::truncate(db, o.owner, o.table);
    return seconds([&] { load(db, o, file, expected); });
}

qint64 count(Db& db, const QString& table, const QString& where = {})
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.") + table + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where))
        .toLongLong();
}

struct Outcome {
    double limit = 0;
    bool over = false;
    void report(const QString& what, double ours, double theirs)
    {
        const double ratio = ours / std::max(theirs, 1e-6);
        if (limit > 0 && ratio > limit) over = true;
        out(QStringLiteral("%1 %2 %3 %4").arg(what, -40).arg(ours, 9, 'f', 3).arg(theirs, 11, 'f', 3).arg(ratio, 7, 'f', 2));
    }
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Times the imports against their yardsticks."));
    p.addHelpOption();
    const SourceOptions source;
    source.addTo(p);
    const QCommandLineOption clients(QStringLiteral("clients"), QStringLiteral("Clients (demat accounts, trade-date lines)."),
                                     QStringLiteral("N"), QStringLiteral("200000"));
    const QCommandLineOption uccLines(QStringLiteral("ucc-lines"), QStringLiteral("Lines of the NSE registration file."),
                                      QStringLiteral("N"), QStringLiteral("1000000"));
    const QCommandLineOption repledgeLines(QStringLiteral("repledge-lines"), QStringLiteral("Lines of the repledge file."),
                                           QStringLiteral("N"), QStringLiteral("500000"));
    const QCommandLineOption repeat(QStringLiteral("repeat"), QStringLiteral("Runs of each; the median counts."),
                                    QStringLiteral("K"), QStringLiteral("1"));
    const QCommandLineOption maxRatio(QStringLiteral("max-ratio"), QStringLiteral("Fail when an import exceeds this ratio."),
                                      QStringLiteral("R"));
    p.addOptions({clients, uccLines, repledgeLines, repeat, maxRatio});
    p.process(app);

    ConnectInfo ci;
    QTemporaryDir tempDir;
    ScratchDatabase scratch;
    if (!chooseSource(p, source, ci, tempDir, scratch)) return 2;
    const qint64 nClients = std::max<qint64>(1, p.value(clients).toLongLong());
    const qint64 nUcc = std::max<qint64>(1, p.value(uccLines).toLongLong());
    const qint64 nRepledge = std::max<qint64>(1, p.value(repledgeLines).toLongLong());
    const int runs = std::max(1, p.value(repeat).toInt());
    Outcome outcome;
    outcome.limit = p.isSet(maxRatio) ? p.value(maxRatio).toDouble() : 0;

    QTemporaryDir files;
    try {
        auto db = Db::open(ci);
        if (ci.engine == Engine::Postgres) installPostgresFunctions(*db);
        out(QStringLiteral("%1: %2 clients, NSE registration file of %3 lines, repledge file of %4 lines")
                .arg(engineName(ci.engine))
                .arg(nClients)
                .arg(nUcc)
                .arg(nRepledge));
        out(QStringLiteral("  prepared in %1 s").arg(seconds([&] { prepare(*db, nClients); }), 0, 'f', 1));
        const QString uccPath = files.filePath(QStringLiteral("ucc_nse.txt"));
        const QString tradesPath = files.filePath(QStringLiteral("maxtdate.csv"));
        const QString repledgePath = files.filePath(QStringLiteral("repledge.csv"));
        nseFile(uccPath, nUcc);
        writeLines(tradesPath, nClients + 1, [](qint64 i, QByteArray& b) {
            b += i == 0 ? QByteArray("CLIENT CODE,LAST TRADE DATE")
                        : clientCode(i - 1).toLatin1() + ',' + kDate.addDays(-(i % 200)).toString("dd-MM-yyyy").toLatin1();
        });
        repledgeFile(repledgePath, nRepledge, nClients);

        QTemporaryDir settingsDir;
        Settings settings(settingsDir.filePath(QStringLiteral("tamvex.ini")));
        settings.setValue(QStringLiteral("Paths/ProgramFolder"), settingsDir.filePath(QStringLiteral("program")));
        ScriptedUi ui;
        Session session(ui, settings);
        session.con1 = bench::watchSlowStatements(Db::open(ci));
        ensureClearingImportTables(session);
        ensureRepledgeHoldTables(session);
        ensureDematRepledge(session);
        Db& con = session.db();
        auto imported = [&](kit::ImportStatus s) {
            if (s != kit::ImportStatus::Imported) throw DbError(QStringLiteral("an import did not finish: %1").arg(ui.messageTexts().join(" | ")));
        };

        // The yardsticks' tables: copies of the runs' tables, indexes included.
        tableLike(con, QStringLiteral("UCC_BULK"), kUccCode);
        tableLike(con, QStringLiteral("SETTLED_BULK"), kComSettledClients);
        tableLike(con, QStringLiteral("HOLD_TEMP_BULK"), kRepledgeHoldStaging);
        tableLike(con, QStringLiteral("HOLD_BULK"), kRepledgeHold);
        ddl::dropTable(con, QStringLiteral("SYSADM"), QStringLiteral("LEDGER_BULK"));
        ddl::createTableAs(con, QStringLiteral("SYSADM"), QStringLiteral("LEDGER_BULK"),
                           QStringLiteral("SELECT * FROM SYSADM.DEMATLGR_REPLEDGE WHERE 1 = 0"));
        ddl::createIndex(con, QStringLiteral("SYSADM"), QStringLiteral("LEDGER_BULK_IX1"), QStringLiteral("LEDGER_BULK"),
                         {QStringLiteral("DDATE")});
        BulkLoadOptions ucc;
        ucc.owner = QStringLiteral("SYSADM");
        ucc.table = QStringLiteral("UCC_BULK");
        ucc.separator = '|';
        ucc.skip = 1;
        for (int k = 1; k <= 84; ++k) {
            const QString column = k == 1 ? "FILETYPE" : k == 2 ? "CODE" : k == 5 ? "PANNO" : k == 11 ? "EMAIL" : k == 32 ? "MOBILENO"
                                 : k == 40 ? "BANKAC" : k == 52 ? "DEMATACNO" : k == 60 ? "INCOMERNG" : k == 84 ? "ACTIVE" : "";
            ucc.fields.emplace_back(column);
        }
        ucc.constants = {{"EXCH", QStringLiteral("NSE")}, {"TDATE", kDate}, {"SEG", QStringLiteral("CM")}};
        BulkLoadOptions trades;
        trades.owner = QStringLiteral("SYSADM");
        trades.table = QStringLiteral("SETTLED_BULK");
        trades.skip = 1;
        trades.truncate = true;  // the earlier rows go, as the run replaces the whole table
        trades.fields = {LoadField(QStringLiteral("CODE")),
                         LoadField(QStringLiteral("TRADE_DATE"), LoadField::Type::Date, QStringLiteral("DD-MM-YYYY"))};
        BulkLoadOptions hold;  // the repledge load's own options, into the staging table's copy
        hold.owner = QStringLiteral("SYSADM");
        hold.table = QStringLiteral("HOLD_TEMP_BULK");
        hold.truncate = true;
        for (const char* f : {"INST_ID", "UCC_CP_CODE", "PLEDGOR_DPID", "PLEDGOR_CLIENTID", "PLEDGEE_DPID", "PLEDGEE_CLIENTID", "ISIN",
                              "ISIN_DESC", "DPM_INST_ID", "OPEN_QTY", "REPLEDGED_QTY", "CLOSED_QTY", "INVOKED_QTY",
                              "REPLEDGED_INVOKED_QTY", "REQUESTED_QTY", "TM_CM_ID", "INDICATOR_FOR_MP", "TEMP1"})
            hold.fields.emplace_back(QString::fromLatin1(f));
        hold.constants = {{"HDATE", kDate}};
        hold.enclosure = '"';
        hold.trailingNullCols = true;
        hold.trimAll = true;
        hold.skip = 1;
        hold.lineFilter = [](QByteArray& line) { line.replace('\'', ' '); };
        // The staging rows moved into the main table, each with its scrip code.
        QStringList holdColumns, holdPicked;
        for (const OwnColumn& c : layoutColumns(kRepledgeHold.layout)) {
            holdColumns << c.name;
            holdPicked << (c.name == QLatin1String("SCRIPCD") ? QStringLiteral("M.CODE") : QStringLiteral("T.") + c.name);
        }
        // An ISIN's scrip: of series EQ, else of another series, else of any.
        const QString scrips = QStringLiteral(
            "(SELECT ISINCODE, COALESCE(MAX(CASE WHEN SH_SERIES = 'EQ' THEN SH_CODE END),"
            " MAX(CASE WHEN SH_SERIES <> 'EQ' THEN SH_CODE END), MAX(SH_CODE)) AS CODE FROM SYSADM.SHAREMST GROUP BY ISINCODE) M");
        const QString holdMove = QStringLiteral("INSERT INTO SYSADM.HOLD_BULK (%1) SELECT %2 FROM SYSADM.HOLD_TEMP_BULK T LEFT JOIN %3"
                                                    " ON M.ISINCODE = T.ISIN")
                                     .arg(holdColumns.join(QStringLiteral(", ")), holdPicked.join(QStringLiteral(", ")), scrips);
        const auto holdYardstick = [&] {
            Transaction tx(con);
            load(con, hold, repledgePath, nRepledge);
            con.exec(holdMove);
            tx.commit();
        };
        // Both client codes of the date's lines in one UPDATE, then the date's ledger rows.
        const Binds onDate{{QStringLiteral("D"), kDate}};
        const auto clientOf = [](const char* dp, const char* account) {
            return QStringLiteral("(SELECT S.CLIENTCD FROM SYSADM.SUBCLIENT S WHERE S.DPCODE = SYSADM.HOLD_BULK.%1"
                                  " AND S.DPACNO = SYSADM.HOLD_BULK.%2)")
                .arg(QLatin1String(dp), QLatin1String(account));
        };
        const auto updateYardstick = [&] {
            Transaction tx(con);
            con.exec(QStringLiteral("UPDATE SYSADM.HOLD_BULK SET CLIENTTO = %1, CLIENTCD = %2 WHERE HDATE = :D")
                         .arg(clientOf("PLEDGOR_DPID", "PLEDGOR_CLIENTID"), clientOf("PLEDGEE_DPID", "PLEDGEE_CLIENTID")),
                     onDate);
            con.exec(QStringLiteral("DELETE FROM SYSADM.LEDGER_BULK WHERE DDATE = :D"), onDate);
            con.exec(QStringLiteral("INSERT INTO SYSADM.LEDGER_BULK (SCROLLNO, DDATE, CLIENTCD, SCRIPCD, DEBIT, CREDIT, SCROLLDATE,"
                                    " DPCODE, CLIENTDP, ACNO, CLIENTTO, ISINCODE, TRXTYPE, TRX_FLAG, TRADING_CODE)"
                                    " SELECT DPM_INST_ID, HDATE, CLIENTCD, SCRIPCD, ROUND(REQUESTED_QTY / 1000.0, 3), 0, HDATE,"
                                    " PLEDGEE_CLIENTID, PLEDGOR_DPID, PLEDGOR_CLIENTID, CLIENTTO, ISIN, 'R', 'M', UCC_CP_CODE"
                                    " FROM SYSADM.HOLD_BULK WHERE HDATE = :D AND INDICATOR_FOR_MP = '02'"),
                     onDate);
            tx.commit();
        };

        // The tables replaced whole start with the rows of an earlier run, as at a firm.
        load(con, trades, tradesPath, nClients);
        con.exec(QStringLiteral("INSERT INTO SYSADM.COM_SETTLED_CLIENTS (CODE, TRADE_DATE) SELECT CODE, TRADE_DATE FROM SYSADM.SETTLED_BULK"));

        std::vector<double> uccOurs, uccBulk, tradeOurs, tradeBulk, holdOurs, holdUpdate, holdBulk, updateBulk;
        for (int i = 0; i < runs; ++i) {
            uccBulk.push_back(bulkLoad(con, ucc, uccPath, nUcc));
            ddl::truncate(con, QStringLiteral("SYSADM"), QStringLiteral("UCC_CODE"));
            uccOurs.push_back(seconds([&] { imported(UCCCODE(session, {kDateText, uccPath})); }));

            tradeBulk.push_back(bulkLoad(con, trades, tradesPath, nClients));
            tradeOurs.push_back(seconds([&] { imported(MAX_TRDATE(session, {kDateText, tradesPath})); }));

            ddl::truncate(con, QStringLiteral("SYSADM"), QStringLiteral("HOLD_BULK"));
            holdBulk.push_back(seconds(holdYardstick));
            updateBulk.push_back(seconds(updateYardstick));
            ddl::truncate(con, QStringLiteral("SYSADM"), QString::fromLatin1(kRepledgeHold.name));
            holdOurs.push_back(seconds([&] { imported(REPLEDGE_HOLD_NSDL(session, {kDateText, repledgePath})); }));
            holdUpdate.push_back(seconds([&] { imported(updateRepledgeLedger(session, kDateText, std::nullopt)); }));
        }
        const qint64 ledgerRows = count(con, QStringLiteral("DEMATLGR_REPLEDGE"));
        if (count(con, QStringLiteral("UCC_CODE")) != nUcc || count(con, QStringLiteral("COM_SETTLED_CLIENTS")) != nClients ||
            count(con, QStringLiteral("REPLEDGE_HOLD_NSDL"), QStringLiteral("SCRIPCD IS NULL")) != 0 || ledgerRows == 0)
            throw DbError(QStringLiteral("an import lost rows"));
        // Each yardstick wrote as many rows as its run.
        const QString client = QStringLiteral("SCRIPCD IS NOT NULL AND CLIENTTO IS NOT NULL AND CLIENTCD IS NOT NULL");
        const std::tuple<const char*, const char*, QString> sameRows[] = {
            {"UCC_CODE", "UCC_BULK", {}}, {"COM_SETTLED_CLIENTS", "SETTLED_BULK", {}},
            {"REPLEDGE_HOLD_NSDL_TEMP", "HOLD_TEMP_BULK", {}}, {"REPLEDGE_HOLD_NSDL", "HOLD_BULK", {}},
            {"REPLEDGE_HOLD_NSDL", "HOLD_BULK", client}, {"DEMATLGR_REPLEDGE", "LEDGER_BULK", {}},
            {"DEMATLGR_REPLEDGE", "LEDGER_BULK", client}};
        for (const auto& [run, yardstick, where] : sameRows)
            if (count(con, QLatin1String(run), where) != count(con, QLatin1String(yardstick), where))
                throw DbError(QStringLiteral("%1 and its yardstick's %2 hold different rows").arg(QLatin1String(run), QLatin1String(yardstick)));

        out(QStringLiteral("  yardstick: the run's writes by the plainest means into copies of its tables (same indexes),"
                           " committed: MAXTDATE the bulk loader emptying the table and loading the file; the repledge load"
                           " the bulk loader loading the staging table, then one INSERT ... SELECT looking up each scrip; load"
                           " and Update that, then one UPDATE of both client codes from SUBCLIENT, the date's ledger rows"
                           " deleted and one INSERT ... SELECT of them"));
        out(QStringLiteral("%1 %2 %3 %4").arg(QStringLiteral("import"), -40).arg(QStringLiteral("seconds"), 9)
                .arg(QStringLiteral("yardstick"), 11).arg(QStringLiteral("ratio"), 7));
        outcome.report(QStringLiteral("UCC-NSE (%1 lines)").arg(nUcc), median(uccOurs), median(uccBulk));
        outcome.report(QStringLiteral("MAXTDATE (%1 lines)").arg(nClients), median(tradeOurs), median(tradeBulk));
        outcome.report(QStringLiteral("REPLEDGE_HOLD_NSDL load (%1)").arg(nRepledge), median(holdOurs), median(holdBulk));
        outcome.report(QStringLiteral("  load and Update (%1 ledger rows)").arg(ledgerRows), median(holdOurs) + median(holdUpdate),
                       median(holdBulk) + median(updateBulk));
        if (outcome.over) {
            out(QStringLiteral("An import took more than %1 times its yardstick.").arg(outcome.limit));
            return 1;
        }
    } catch (const DbError& e) {
        out(QStringLiteral("Error: %1").arg(e.text()));
        return 1;
    } catch (const std::exception& e) {
        out(QStringLiteral("Error: %1").arg(QString::fromStdString(e.what())));
        return 1;
    }
    return 0;
}
