// bench_fin_bank: times the screen "Financial and Bank Book Export" on the demo firm and
// prints each part with a yardstick measured in the same run:
//   Show 14022022        the capital-market "14022022" file of a week (seven dates), against
//                        one statement that sums the same sources per client and date into
//                        an indexed copy of the table Show stores, replacing the week's rows
//                        (committed), and a read of them back
//   last settlement      CM_MAX of the week, against one indexed pass of CM_SETTLED_CLIENTS
//   CP import            a participant master of --cp-lines lines, against the bulk loader
//                        loading the same file and one delete of the codes that are the
//                        firm's active BSE clients' short names (the import keeps none)
// and the seconds and peak memory of a grid of --grid-rows rows shown and exported to CSV.
//
//   bench_fin_bank (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                  [--clients 200000] [--ledger-rows 20000000] [--date yyyy-MM-dd]
//                  [--grid-rows 1400000] [--cp-lines 50000] [--repeat 3] [--check]
//
// The demo data is made when the data source's client master is empty, and the balance
// tables of the seven dates are built first (not timed). With --check the exit status is 1
// when a target (3, 2 and 2 times; 30 s and 1.5 GB) is missed.
#include <QApplication>
#include <QFile>

#include "DemoSource.h"
#include "core/schema/import_tables/CpMasterTable.h"
#include "core/schema/shared_tables/DailyCollateralTables.h"
#include "core/schema/shared_tables/HoldingParameterTable.h"
#include "platform/db/BulkLoader.h"
#include "platform/db/PlannerSettings.h"
#include "platform/ui/ReportGrid.h"
#include "supervision/BalanceOptions.h"
#include "supervision/balances/Drcrcode.h"
#include "supervision/balances/DrcrcodeMargin.h"
#include "supervision/TableCreate.h"
#include "weekly/fin_bank/CpMasterImport.h"
#include "weekly/fin_bank/FinBankExport.h"
#include "weekly/fin_bank/FinBankParameters.h"
#include "weekly/fin_bank/FinBankSchema.h"
#include "weekly/fin_bank/LedgerBuilds.h"
#include "weekly/fin_bank/LedgerSql.h"

using namespace tamvex;
using namespace tamvex::bench;

namespace {

// The sources of the file summed per client and date by hand.
const char* const kLedgerYardstick =
    "SELECT P.PAR_CODE, P.PAR_NAME, X.WDATE, SUM(X.A), SUM(X.B), SUM(X.C) FROM ("
    "SELECT CODE, WDATE, BAL AS A, 0 AS B, 0 AS C FROM SYSADM.DRCRCODE_MARGIN WHERE WDATE >= :F AND WDATE <= :T"
    " UNION ALL SELECT CODE, WDATE, 0, BAL, 0 FROM SYSADM.DRCRCODE WHERE WDATE >= :F AND WDATE <= :T"
    " UNION ALL SELECT CODE, WDATE, BAL, 0, 0 FROM SYSADM.DRCRCODE_MARGIN_PRO WHERE WDATE >= :F AND WDATE <= :T"
    " UNION ALL SELECT CODE, WDATE, 0, BAL, 0 FROM SYSADM.DRCRCODE_PRO WHERE WDATE >= :F AND WDATE <= :T"
    " UNION ALL SELECT CODE, WDATE, BAL, 0, 0 FROM SYSADM.E_CODE WHERE WDATE >= :F AND WDATE <= :T"
    " UNION ALL SELECT CODE, WDATE, BAL, BAL, 0 FROM SYSADM.FDRBG WHERE WDATE >= :F AND WDATE <= :T"
    " UNION ALL SELECT CODE, WDATE, 0, VALUE, 0 FROM SYSADM.EN_OPTMTM WHERE WDATE >= :F AND WDATE <= :T"
    " UNION ALL SELECT CODE, WDATE, MTF, COLL, 0 FROM SYSADM.EN_MTFCOLL WHERE WDATE >= :F AND WDATE <= :T"
    " UNION ALL SELECT CLIENTCODE, VOUDATE, 0, 0, NVL(CREDIT, 0) - NVL(DEBIT, 0) FROM SYSADM.VOUFILE"
    " WHERE VOUDATE >= :F AND VOUDATE <= :T AND VOUTYPE IN ('BPV', 'BRV')"
    " UNION ALL SELECT PARTY_CD, WDATE, 0, 0, NVL(CREDIT, 0) - NVL(DEBIT, 0) FROM SYSADM.PARTYTRN"
    " WHERE WDATE >= :F AND WDATE <= :T AND SUBSTR(BILLNO, 1, 3) = 'DLV'"
    ") X JOIN SYSADM.PARTYMST P ON P.PAR_CODE = X.CODE GROUP BY P.PAR_CODE, P.PAR_NAME, X.WDATE";

const char* const kSettledYardstick =
    "SELECT CODE, MAX(TRADE_DATE) FROM SYSADM.CM_SETTLED_CLIENTS WHERE TRADE_DATE <= :T GROUP BY CODE";

qint64 readRows(Db& db, const QString& sql, const Binds& binds)
{
    Result r = db.query(sql, binds);
    qint64 n = 0;
    while (r.next()) ++n;
    return n;
}

// The process's peak resident memory, in MB.
double peakMegabytes()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').front().toDouble() / 1024;
    return 0;
}

// Medians of `runs` alternating runs of the part and its yardstick; prints them and answers
// whether the ratio stays within `limit`.
bool compare(const QString& part, const std::function<void()>& own, const std::function<void()>& yardstick, int runs,
             double limit)
{
    std::vector<double> mine, theirs;
    for (int i = 0; i < runs; ++i) {
        theirs.push_back(seconds(yardstick));
        mine.push_back(seconds(own));
    }
    const double ratio = median(mine) / std::max(median(theirs), 1e-6);
    out(QStringLiteral("%1 %2 s, yardstick %3 s, ratio %4 (target %5)")
            .arg(part, -22)
            .arg(median(mine), 0, 'f', 3)
            .arg(median(theirs), 0, 'f', 3)
            .arg(ratio, 0, 'f', 2)
            .arg(limit));
    return ratio <= limit;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const QCommandLineOption gridRows(QStringLiteral("grid-rows"), QStringLiteral("Rows of the grid shown and exported."),
                                      QStringLiteral("N"), QStringLiteral("1400000"));
    const QCommandLineOption cpLines(QStringLiteral("cp-lines"), QStringLiteral("Lines of the participant master."),
                                     QStringLiteral("N"), QStringLiteral("50000"));
    const QCommandLineOption check(QStringLiteral("check"), QStringLiteral("Fail when a target is missed."));
    const QString what = QStringLiteral("Times the client ledger file, the last settlement dates, the grid export and the"
                                        " participant import against yardsticks.");
    return runDemoBench<QApplication>(argc, argv, what, {gridRows, cpLines, check}, [&](const QCommandLineParser& p,
                                                                                       const DemoBenchOptions& o,
                                                                                       const ConnectInfo& ci) {
        auto db = openDemo(ci, p, o.demo);
        DemoSession bench(ci);
        Session& session = bench.session;
        bench.settings.setValue(QStringLiteral("Paths/ProgramFolder"), bench.dir.filePath(QStringLiteral("program")));
        session.gIgnCustCode = QStringLiteral("N");
        TABLECREATE(session);
        finbank::ensureFinBankSchema(session);
        ensureTable(session, kEnOptMtm);
        ensureTable(session, kHoldPara);  // the member PAN stays empty
        const finbank::FinBankParameters parameters = finbank::loadFinBankParameters(session);

        // The week that ends on the as-on date, its balances built (not timed).
        const QDate to = demoAsOn(*db, p, o.demo);
        finbank::FinBankRequest r;
        r.from = to.addDays(-6);
        r.to = to;
        r.fromText = r.from.toString(QStringLiteral("dd-MM-yyyy"));
        r.toText = to.toString(QStringLiteral("dd-MM-yyyy"));
        r.exchange = QStringLiteral("NSE");
        out(QStringLiteral("%1: %2 accounts, %3 ledger rows, week %4 to %5")
                .arg(engineName(ci.engine))
                .arg(db->scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.PARTYMST")).toLongLong())
                .arg(db->scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.PARTYTRN")).toLongLong())
                .arg(r.fromText, r.toText));
        const double built = seconds([&] {
            BalanceOptions b;
            for (QDate d = r.from; d <= to; d = d.addDays(1)) {
                if (db->first(QStringLiteral("SELECT 1 FROM SYSADM.DRCRCODE_MARGIN WHERE WDATE = :D LIMIT 1"), {{QStringLiteral("D"), d}}))
                    continue;
                b.asOnDate = b.marginDate = d;
                DRCRCODE(session, b);
                DRCRCODE_MARGIN(session, b);
            }
        });
        out(QStringLiteral("  balances of the week built in %1 s").arg(built, 0, 'f', 1));

        const int runs = o.runs(p);
        const bool checking = p.isSet(check);
        bool ok = true;
        const Binds period{{QStringLiteral("F"), r.from}, {QStringLiteral("T"), r.to}};
        // Show stores the file's client rows of the week, replacing the earlier ones: the
        // yardstick does the same into a copy of that table, indexed alike.
        OwnTable stored = finbank::kVevevedFinCode;
        stored.name = "VEVEVED_FIN_BENCH";
        stored.indexes = {{"VEVEVED_FIN_BENCH_IX1", "TDATE, PAR_CODE"}};
        ensureTable(session.db(), session.USER, stored);
        const QString copy = session.table(QStringLiteral("VEVEVED_FIN_BENCH"));
        const QString storeSums = QStringLiteral("INSERT INTO %1 (PAR_CODE, PAR_NAME, TDATE, BAL, BAL1, PEAKBAL) %2").arg(copy, QLatin1String(kLedgerYardstick));
        const QString readStored = QStringLiteral("SELECT * FROM %1 WHERE TDATE >= :F AND TDATE <= :T ORDER BY PAR_CODE, TDATE").arg(copy);
        const auto ledgerYardstick = [&] {
            Db& con = session.db();
            Transaction t(con);
            con.exec(QStringLiteral("DELETE FROM %1 WHERE TDATE >= :F AND TDATE <= :T").arg(copy), period);
            execWithWorkMemory(con, storeSums, period, finbank::kLedgerWorkMemory);  // the run's memory
            t.commit();
            readRows(con, readStored, period);
        };
        out(QStringLiteral("  Show yardstick: the sources summed per client and date by one statement, the week's rows of an"
                           " indexed copy of the stored table replaced by them (committed), then read back"));
        std::optional<finbank::LedgerFile> file;
        // The last file goes before the next is made: two are never held at once.
        const auto show = [&] {
            file.reset();
            file = finbank::showNewLayout(session, r, parameters, true);
        };
        ok &= compare(QStringLiteral("Show 14022022"), show, ledgerYardstick, runs, 3);
        ok &= compare(QStringLiteral("last settlement"), [&] { finbank::fillLastSettlementDays(session, r); },
                      [&] { readRows(session.db(), QLatin1String(kSettledYardstick), period); }, runs, 2);
        if (!file || file->rows.empty()) {
            out(QStringLiteral("Show made no rows: %1").arg(bench.ui.messageTexts().join(QLatin1Char(' '))));
            return 1;
        }

        // A participant master of the size asked for.
        const QString cpFile = bench.dir.filePath(QStringLiteral("cp.csv"));
        {
            QFile f(cpFile);
            f.open(QIODevice::WriteOnly);
            f.write("Category,Code,Name,RegNo,PAN,Catg,Margin,Main\r\n");
            for (int i = 0; i < p.value(cpLines).toInt(); ++i)
                f.write(QStringLiteral("FPI,CP%1,PARTICIPANT FUND %1,REG%1,AAAPF%2F,I,Y,CP%1\r\n")
                            .arg(i)
                            .arg(i % 10000, 4, 10, QLatin1Char('0'))
                            .toLatin1());
        }
        BulkLoadOptions plain;
        plain.owner = session.USER;
        plain.table = QStringLiteral("EN_CPMASTER");
        for (const char* c : {"CATEGORY", "CPCODE", "CLIENTNAME", "REGPASSPORTNO", "PAN", "FPIINVESTCATG", "MARGININDICATOR", "MAINCPCODE"})
            plain.fields.emplace_back(QLatin1String(c));
        plain.skip = 1;
        plain.truncate = true;
        ok &= compare(QStringLiteral("CP import"),
                      [&] { finbank::importCpMaster(session, {r.fromText, QStringLiteral("BSE"), cpFile, false}); },
                      [&] {
                          Transaction tx(session.db());
                          BulkLoader(session.db(), plain).load(cpFile);
                          session.db().exec(QStringLiteral("DELETE FROM SYSADM.EN_CPMASTER WHERE CPCODE IN (SELECT SHORTNM FROM"
                                                           " SYSADM.PARTYMST WHERE ACTIVEFLAG LIKE '1%' OR ACTIVEFLAG LIKE '_1%')"));
                          tx.commit();
                      },
                      runs, 2);

        // The grid: the file's rows repeated up to the size asked for, shown and exported.
        const size_t wanted = size_t(p.value(gridRows).toLongLong());
        const size_t made = file->rows.size();
        for (size_t i = 0; file->rows.size() < wanted; ++i) file->rows.push_back(file->rows[i % made]);
        ReportGrid grid;
        const double shown = seconds([&] { finbank::showInGrid(grid, *file); });
        std::optional<QString> path;
        const double written = seconds([&] { path = finbank::exportShown(session, r, r, parameters, grid); });
        if (!path) {
            out(QStringLiteral("Export wrote nothing: %1").arg(bench.ui.messageTexts().join(QLatin1Char(' '))));
            return 1;
        }
        const double peak = peakMegabytes();
        out(QStringLiteral("grid of %1 rows shown in %2 s, exported to CSV in %3 s (target 30 s); peak memory %4 MB (target 1536)")
                .arg(grid.rows() - 1)
                .arg(shown, 0, 'f', 2)
                .arg(written, 0, 'f', 2)
                .arg(peak, 0, 'f', 0));
        ok &= shown + written <= 30 && peak <= 1536;
        if (checking && !ok) {
            out(QStringLiteral("A target was missed."));
            return 1;
        }
        return 0;
    });
}
