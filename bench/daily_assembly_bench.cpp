// bench_daily_assembly: times the report assembly of one capital-market Calc (staging values
// to EN_DAILY_REP, EN_DAILY_REPORT, EN_DAILY_REPORT_1 and EN_DAILY_REPORT_FINAL), without the
// collectors and the allocation, against hand-written statements that read the same staged
// values and write the date's rows of the same clients into the same four indexed tables,
// committed (handWrittenReport; target 1); counts the statements the assembly issues; and times the day's
// delete from each report table, as the assembly runs it, with the date alone and with --history
// earlier dates.
//
//   bench_daily_assembly (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                        [--clients 200000] [--ledger-rows 20000000] [--date yyyy-MM-dd]
//                        [--history 10] [--repeat 3] [--max-ratio R] [--trace] [--01sep2023]
//
// --01sep2023 times the run under those rules, whose final step also lists the codes active in
// the last twelve months. The staging tables of the date are filled with a few rows per client (set-based, not
// timed). With --max-ratio the exit status is 1 when the assembly takes longer than that many
// times the statement, or a day's delete with history longer than that many times the delete
// of the date alone.
#include <algorithm>

#include <QRegularExpression>
#include <QStringList>

#include "DemoSource.h"
#include "core/schema/import_tables/ClearingImportTables.h"
#include "core/schema/shared_tables/DailyCollateralTables.h"
#include "daily_collateral/assembly/DailyReportAssembly.h"
#include "daily_collateral/chain/ActiveClients.h"
#include "daily_collateral/chain/CalcRun.h"
#include "daily_collateral/collectors/StagingTables.h"
#include "daily_collateral/tables/BrokerTables.h"
#include "daily_collateral/tables/ReportTables.h"
#include "platform/db/CountingDb.h"
#include "platform/db/Dialect.h"
#include "platform/db/PlannerSettings.h"
#include "supervision/TableCreate.h"

using namespace tamvex;
using namespace tamvex::bench;

namespace {

const QString kBenchOwner = QStringLiteral("SYSADM");

QString benchTable(const char* name) { return kBenchOwner + QLatin1Char('.') + QLatin1String(name); }

// The masters the assembly reads and the date's staging rows: every client account has a debit
// balance in CM, a ledger balance in CM and FO, an FO MTM, securities pledged (approved cash),
// pledged and retained (approved non-cash) and repledged (not approved), and its deposits
// allocated to FO; every fourth an unpaid-securities value and an early pay-in credit.
void stageTheDate(Db& db, const QDate& day)
{
    for (const OwnTable* t : daily::stagingTables()) ensureTable(db, kBenchOwner, *t);
    for (const OwnTable* t : {&daily::kSelfCc, &daily::kCashAllocate, &daily::kProBg, &daily::kStockApproved, &kEnOptMtm})
        ensureTable(db, kBenchOwner, *t);
    for (const OwnTable* t : {&daily::kEnDailyRep, &daily::kEnDailyReport, &daily::kEnDailyReport1, &daily::kEnDailyReportFinal})
        ensureTable(db, kBenchOwner, *t);

    Transaction tx(db);
    const Binds d{{QStringLiteral("D"), day}};
    for (const OwnTable* t : daily::stagingTables())
        db.exec(QStringLiteral("DELETE FROM %1 WHERE WDATE = :D").arg(benchTable(t->name)), d);
    db.exec(QStringLiteral("DELETE FROM %1").arg(benchTable("SELFCC")));
    db.exec(QStringLiteral("INSERT INTO %1 (EXCHANGE, FLAG, SEGMENTPAN, PROID) VALUES ('CM', 'N', 'AAACN1234C', 'C000001'),"
                           " ('FO', 'Y', 'AAACN1234C', 'C000002'), ('CD', 'N', 'AAACN1234C', 'C000001'),"
                           " ('MCX', 'N', 'AAACM5678M', 'C000001'), ('NCDEX', 'N', 'AAACN5678N', 'C000001')")
                .arg(benchTable("SELFCC")));
    db.exec(QStringLiteral("DELETE FROM %1 WHERE WDATE = :D").arg(benchTable("CASH_ALLOCATE")), d);
    db.exec(QStringLiteral("INSERT INTO %1 (WDATE, BANKBALANCE, CM_CASH, CM_FD, CM_NONFUNDED_BG, FO_CASH, FO_FD, FO_NONFUNDED_BG)"
                           " VALUES (:D, 50000000, 10000000, 2000000, 300000, 20000000, 4000000, 500000)")
                .arg(benchTable("CASH_ALLOCATE")),
            d);
    db.exec(QStringLiteral("DELETE FROM %1").arg(benchTable("STOCKAPPROVED")));
    db.exec(QStringLiteral("INSERT INTO %1 (SEGMENT, SCRIPCD, FLAG, FROM_DATE, TO_DATE) VALUES ('CM', 'BENCH1', 'CASH', :D, :D),"
                           " ('CM', 'BENCH2', 'NON-CASH', :D, :D)")
                .arg(benchTable("STOCKAPPROVED")),
            d);

    const QString clients = QStringLiteral(" FROM %1 P WHERE P.GROUPLEVEL1 LIKE 'Sun%'").arg(benchTable("PARTYMST"));
    const QString every4th = QStringLiteral(" AND SUBSTR(P.PAR_CODE, LENGTH(P.PAR_CODE), 1) IN ('0', '4', '8')");
    const auto value = [&](const char* table, const char* exch, const char* amount, const QString& which = {}) {
        db.exec(QStringLiteral("INSERT INTO %1 (WDATE, EXCH, CODE, VALUE) SELECT :D, '%2', P.PAR_CODE, %3%4%5")
                    .arg(benchTable(table), QLatin1String(exch), QLatin1String(amount), clients, which),
                d);
    };
    value("EN_ZRV", "CM", "-1500.25");
    value("EN_MRG_ZRV", "CM", "-1500.25");
    value("EN_MRG_ZRV", "FO", "25000");
    value("EN_MTM_ZRV", "FO", "-320.5");
    value("EN_T_ZRV", "CM", "800", every4th);
    value("EN_EARLY_ZRV", "CM", "1200", every4th);
    const auto security = [&](const char* table, const char* scrip, const char* amount) {
        db.exec(QStringLiteral("INSERT INTO %1 (WDATE, EXCH, CODE, VALUE, ACTYPE, SH_TYPE, SCRIPCD) SELECT :D, 'CM', P.PAR_CODE, %2, 'C',"
                               " 'EQ', '%3'%4")
                    .arg(benchTable(table), QLatin1String(amount), QLatin1String(scrip), clients),
                d);
    };
    security("EN_STK_ZRV", "BENCH1", "10000");
    security("EN_P_R_ZRV", "BENCH2", "6000");
    security("EN_R_ZRV", "BENCH3", "4000");
    db.exec(QStringLiteral("INSERT INTO %1 (WDATE, EXCH, CODE, CASH, FD, BG, CLEAR, BANK) SELECT :D, 'FO', P.PAR_CODE, 15000, 5000, 5000,"
                           " 25000, 0%2")
                .arg(benchTable("EN_ALLO_ZRV"), clients),
            d);
    db.exec(QStringLiteral("INSERT INTO %1 (WDATE, EXCH, CODE, CASH, FD, BG, CLEAR, BANK) VALUES (:D, 'CM', 'C000001', 100000, 50000,"
                           " 70000, 0, 0), (:D, 'FO', 'C000002', 200000, 80000, 90000, 0, 0)")
                .arg(benchTable("EN_ALLO_PRO")),
            d);
    tx.commit();
    // As the collectors leave them: described for the planner.
    if (db.engine() == Engine::Postgres)
        for (const OwnTable* t : daily::stagingTables()) db.exec(QStringLiteral("ANALYZE %1").arg(benchTable(t->name)));
}

// The yardstick: the date's staged values (as stageTheDate fills them) and the date's ledger
// and cash-book amounts that the run reads (delivery bills of the client's own and of its MTF
// funding account, net debits per client and segment; bank payments per client and settlement;
// unposted bank receipts and uncleared FDRBG receipts) summed per client and segment into
// EN_DAILY_REP, one row of every report field for each registered open client and one for each
// of the broker's own codes with an allocation (the run's pro rows), then copied on into
// EN_DAILY_REPORT, EN_DAILY_REPORT_1 and EN_DAILY_REPORT_FINAL, the date's rows of each table
// deleted first through its date index; one transaction, committed. Returns the rows written
// to EN_DAILY_REP.
qint64 handWrittenReport(Db& db, const QDate& day, const QString& tmPan, const QStringList& proCodes)
{
    struct Leg {
        QString source;                                   // X: CODE, EXCH and the staged columns
        std::vector<std::pair<int, const char*>> values;  // report field, staged column
    };
    const auto staged = [](const char* table) { return QStringLiteral("%1 X WHERE X.WDATE = :D").arg(benchTable(table)); };
    const QString debit = QStringLiteral("NVL(T.CREDIT, 0) - NVL(T.DEBIT, 0)");
    const QString segment = QStringLiteral("CASE WHEN T.SEGMENT = 'NFO' THEN 'FO' ELSE 'CM' END");
    const QString bills = QStringLiteral("T.BILLNO LIKE 'DLV%' AND SUBSTR(T.SETTNO, 1, 2) IN ('NN', 'NW', 'BR', 'BO', 'NU',"
                                         " 'NG', 'BG', 'BU')");
    const auto ledger = [&](const QString& code, const QString& join = {}, const QString& link = {}) {
        return QStringLiteral("(SELECT %1 AS CODE, %2 AS EXCH, ABS(SUM(%3)) AS AMT FROM %4 T%5 WHERE %6%7 GROUP BY %1, %2 HAVING SUM(%3) < 0) X")
            .arg(code, segment, debit, benchTable("PARTYTRN"), join, bills, link);
    };
    const QString voucher = QStringLiteral("ABS(SUM(NVL(V.CREDIT, 0) - NVL(V.DEBIT, 0)))");
    const QString unreversed = QStringLiteral("V.VOUDATE = :D AND NVL(V.NARR1, 'A') NOT LIKE '%REVERS%'");
    const std::vector<Leg> legs = {
        {staged("EN_ZRV"), {{11, "VALUE"}}},
        {staged("EN_MRG_ZRV"), {{10, "VALUE"}}},
        {staged("EN_MTM_ZRV"), {{13, "VALUE"}}},
        {staged("EN_T_ZRV"), {{14, "VALUE"}}},
        {staged("EN_EARLY_ZRV"), {{20, "VALUE"}}},
        {staged("EN_STK_ZRV"), {{25, "VALUE"}}},
        {staged("EN_P_R_ZRV"), {{26, "VALUE"}}},
        {staged("EN_R_ZRV"), {{27, "VALUE"}}},
        {staged("EN_ALLO_ZRV"), {{46, "CASH"}, {47, "BG"}, {48, "FD"}, {30, "CLEAR"}, {31, "BANK"}}},
        {ledger(QStringLiteral("T.PARTY_CD"), {}, QStringLiteral(" AND T.WDATE = :D")), {{12, "AMT"}}},
        // per funding account through the ledger's party index, as the run reads them
        {ledger(QStringLiteral("M.PAR_CODE"), QStringLiteral(" JOIN %1 M ON M.MGNCODE = T.PARTY_CD").arg(benchTable("PARTYMST")),
                QStringLiteral(" AND T.WDATE >= :D AND T.WDATE <= :D AND M.GROUPLEVEL1 LIKE 'Sun%'")),
         {{12, "AMT"}}},
        {QStringLiteral("(SELECT V.CLIENTCODE AS CODE, 'CM' AS EXCH, %1 AS AMT FROM %2 V WHERE %3 AND V.VOUTYPE = 'BPV'"
                        " GROUP BY V.CLIENTCODE, V.SETTNO) X")
             .arg(voucher, benchTable("VOUFILE"), unreversed),
         {{12, "AMT"}}},
        {QStringLiteral("(SELECT V.CLIENTCODE AS CODE, V.EXCHANGE AS EXCH, %1 AS AMT FROM %2 V WHERE %3 AND V.VOUNO = 'UnPosted'"
                        " AND V.STATUS IS NULL AND V.VOUTYPE LIKE 'BRV%' GROUP BY V.CLIENTCODE, V.EXCHANGE) X")
             .arg(voucher, benchTable("VOUFILE"), unreversed),
         {{53, "AMT"}}},
        {QStringLiteral("(SELECT F.CODE, 'CM' AS EXCH, SUM(NVL(F.BAL, 0)) AS AMT FROM %1 F WHERE F.WDATE = :D AND F.TYPE = 'UNCL'"
                        " GROUP BY F.CODE) X")
             .arg(benchTable("FDRBG")),
         {{53, "AMT"}}},
    };
    std::vector<int> fields;
    for (const Leg& leg : legs)
        for (const auto& v : leg.values)
            if (std::find(fields.begin(), fields.end(), v.first) == fields.end()) fields.push_back(v.first);
    QStringList selects;
    for (const Leg& leg : legs) {
        QStringList cols{QStringLiteral("X.CODE"), QStringLiteral("X.EXCH")};
        for (int f : fields) {
            QString value = QStringLiteral("CAST(NULL AS NUMERIC)");
            for (const auto& v : leg.values)
                if (v.first == f) value = QStringLiteral("X.") + QLatin1String(v.second);
            cols << QStringLiteral("%1 AS A%2").arg(value).arg(f);
        }
        selects << QStringLiteral("SELECT %1 FROM %2").arg(cols.join(QStringLiteral(", ")), leg.source);
    }
    QStringList sums, report;
    for (int f : fields) sums << QStringLiteral("SUM(U.A%1) AS A%1").arg(f);
    QStringList columns{QStringLiteral("WDATE"), QStringLiteral("CMPAN"), QStringLiteral("TMPAN"), QStringLiteral("UCC_CODE"),
                        QStringLiteral("PAR_CODE"), QStringLiteral("PAR_NAME"), QStringLiteral("CLPAN"), QStringLiteral("ACTYPE"),
                        QStringLiteral("EXCH")};
    for (int n = 10; n <= 65; ++n) {
        columns << daily::reportField(n);
        if (n == 52) report << QStringLiteral("'NON MTF'");
        else if (n == 64 || n == 65) report << QStringLiteral("'NA'");
        else if (std::find(fields.begin(), fields.end(), n) != fields.end()) report << QStringLiteral("ROUND(NVL(G.A%1, 0), 2)").arg(n);
        else report << QStringLiteral("0");
    }
    Binds binds{{QStringLiteral("D"), day}, {QStringLiteral("TMPAN"), tmPan}};
    QStringList pro;
    for (int i = 0; i < proCodes.size(); ++i) {
        pro << QStringLiteral(":PRO%1").arg(i);
        binds.push_back({QStringLiteral("PRO%1").arg(i), proCodes[i]});
    }
    const QString list = columns.join(QStringLiteral(", "));
    Transaction tx(db);
    const char* const tables[] = {"EN_DAILY_REP", "EN_DAILY_REPORT", "EN_DAILY_REPORT_1", "EN_DAILY_REPORT_FINAL"};
    for (const char* t : tables)
        execThroughIndex(db, QStringLiteral("DELETE FROM %1 WHERE WDATE = :D").arg(benchTable(t)), {{QStringLiteral("D"), day}});
    const QString reportRows =
        QStringLiteral("INSERT INTO %1 (%2) SELECT :D, S.SEGMENTPAN, :TMPAN, NVL(P.SHORTNM, P.PAR_CODE), P.PAR_CODE,"
                       " LTRIM(RTRIM(P.PAR_NAME)), P.ITAXNO, 'C', G.EXCH, %3 FROM (SELECT U.CODE, U.EXCH, %4 FROM (%5) U"
                       " GROUP BY U.CODE, U.EXCH) G JOIN %6 P ON P.PAR_CODE = G.CODE JOIN %7 S ON S.EXCHANGE = G.EXCH"
                       " WHERE P.PAR_CODE NOT IN (%8) AND P.GROUPLEVEL1 LIKE 'Sun%' AND NVL(P.ACSTATUS, 'Enable') <> 'Closed' AND EXISTS (SELECT 1 FROM %9 R WHERE R.TDATE = :D"
                       " AND R.CODE = NVL(P.SHORTNM, P.PAR_CODE))")
            .arg(benchTable("EN_DAILY_REP"), list, report.join(QStringLiteral(", ")), sums.join(QStringLiteral(", ")),
                 selects.join(QStringLiteral(" UNION ALL ")), benchTable("PARTYMST"), benchTable("SELFCC"), pro.join(QStringLiteral(", ")),
                 benchTable("UCC_CODE"));
    qint64 rows = db.exec(reportRows, binds);
    // The broker's own rows, as the run writes them: its allocated deposits under its codes.
    QStringList own;
    for (int n = 10; n <= 65; ++n) {
        if (n == 52) own << QStringLiteral("'NON MTF'");
        else if (n == 64 || n == 65) own << QStringLiteral("'NA'");
        else if (n == 11 || n == 13 || n == 14 || n == 22)
            own << QStringLiteral("ROUND(NVL(SUM(X.%1), 0), 2)").arg(QLatin1String(n == 11 ? "CASH" : n == 13 ? "BG" : n == 14 ? "FD" : "BANK"));
        else own << QStringLiteral("0");
    }
    rows += db.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT :D, S.SEGMENTPAN, :TMPAN, X.CODE, X.CODE, NULL, NULL, 'P', X.EXCH, %3 FROM %4 X"
                                   " JOIN %5 S ON S.EXCHANGE = X.EXCH WHERE X.WDATE = :D GROUP BY X.CODE, X.EXCH, S.SEGMENTPAN")
                        .arg(benchTable("EN_DAILY_REP"), list, own.join(QStringLiteral(", ")), benchTable("EN_ALLO_PRO"), benchTable("SELFCC")),
                    {{QStringLiteral("D"), day}, {QStringLiteral("TMPAN"), tmPan}});
    for (size_t i = 1; i < std::size(tables); ++i)
        db.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 WHERE WDATE = :D").arg(benchTable(tables[i]), list, benchTable(tables[i - 1])),
                {{QStringLiteral("D"), day}});
    tx.commit();
    return rows;
}

// The day's delete from a report table as the assembly runs it (through the date index),
// rolled back so it can be repeated.
double timedDayDelete(Db& db, const char* table, const QDate& day)
{
    Transaction tx(db);
    return seconds([&] { execThroughIndex(db, QStringLiteral("DELETE FROM %1 WHERE WDATE = :D").arg(benchTable(table)), {{QStringLiteral("D"), day}}); });
}

// The index through which the day's delete finds its rows, as the plan names it.
QString deleteIndex(Db& db, const char* table, const QDate& day)
{
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE WDATE = :D").arg(benchTable(table));
    Transaction tx(db);
    if (db.engine() == Engine::Postgres) db.exec(QStringLiteral("SET LOCAL enable_seqscan = off"));  // as execThroughIndex
    Result r = db.query((db.engine() == Engine::Sqlite ? QStringLiteral("EXPLAIN QUERY PLAN ") : QStringLiteral("EXPLAIN ")) + sql,
                        {{QStringLiteral("D"), day}});
    const QRegularExpression index(QStringLiteral("\\b(%1_IX\\d+)\\b").arg(QLatin1String(table)), QRegularExpression::CaseInsensitiveOption);
    while (r.next()) {
        const QRegularExpressionMatch m = index.match(r.row().text(r.row().size() - 1));
        if (m.hasMatch()) return QStringLiteral("through ") + m.captured(1).toUpper();
    }
    return QStringLiteral("no index");
}

}  // namespace

int main(int argc, char** argv)
{
    const QCommandLineOption trace{QStringLiteral("trace"), QStringLiteral("Print each statement of the assembly with its time.")};
    const QCommandLineOption sep{QStringLiteral("01sep2023"), QStringLiteral("Time the run under the 01SEP2023 rules.")};
    const QCommandLineOption history{QStringLiteral("history"), QStringLiteral("Earlier dates in the report tables for the delete."),
                                     QStringLiteral("N"), QStringLiteral("10")};
    const QString what = QStringLiteral("Times the daily collateral report assembly against one summing statement.");
    return runDemoBench(argc, argv, what, {history, trace, sep}, [&](const QCommandLineParser& p, const DemoBenchOptions& o, const ConnectInfo& ci) {
        auto db = openDemo(ci, p, o.demo);
        DemoSession bench(ci);
        Session& session = bench.session;
        auto counting = std::make_unique<CountingDb>(std::move(session.con1));
        CountingDb& con = *counting;
        session.con1 = std::move(counting);
        TABLECREATE(session);
        if (p.isSet(trace))
            con.watchExec = [&con](const QString& sql, const Binds& binds, const std::function<qint64()>& run) {
                qint64 n = 0;
                const double s = seconds([&] { n = run(); });
                out(QStringLiteral("  %1 s %2 rows  %3").arg(s, 7, 'f', 3).arg(n, 8).arg(sql.left(150)));
                // and its plan: only a query or a row change has one (ANALYZE, SET and the
                // like are no statements EXPLAIN takes on PostgreSQL)
                static const QRegularExpression planned(QStringLiteral("^\\s*(SELECT|INSERT|UPDATE|DELETE|WITH)\\b"),
                                                        QRegularExpression::CaseInsensitiveOption);
                if (s > 0.2 && planned.match(sql).hasMatch()) {
                    Db& db = con.inner();
                    Result r = db.query((db.engine() == Engine::Sqlite ? QStringLiteral("EXPLAIN QUERY PLAN ") : QStringLiteral("EXPLAIN ")) + sql,
                                        binds);
                    while (r.next()) out(QStringLiteral("      ") + r.row().text(r.row().size() - 1));
                }
                return n;
            };

        const QDate day = demoAsOn(*db, p, o.demo);
        stageTheDate(*db, day);
        ensureTable(*db, kBenchOwner, kUccCode);
        const qint64 registered =
            db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE TDATE = :D").arg(benchTable("UCC_CODE")), {{QStringLiteral("D"), day}})
                .toLongLong();
        const qint64 ledger = db->scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.PARTYTRN")).toLongLong();
        const qint64 accounts = db->scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.PARTYMST")).toLongLong();
        out(QStringLiteral("%1: %2 accounts, %3 ledger rows, %4 registrations, as on %5")
                .arg(tamvex::engineName(ci.engine))
                .arg(accounts)
                .arg(ledger)
                .arg(registered)
                .arg(day.toString(Qt::ISODate)));

        daily::CalcInputs in;
        in.screen = daily::ReportScreen::Daily65;
        in.reportDate = in.toDate = day;
        in.proClient = QStringLiteral("C000001,C000002");
        in.tmPan = QStringLiteral("AAACM1234K");
        daily::ChainSteps steps(std::make_unique<daily::StagingCollectors>(), std::make_unique<daily::DailyReportAssembly>(),
                                std::make_unique<daily::SegmentAllocation>());
        daily::CalcRun run(session, in, steps);
        run.builder = p.isSet(sep) ? daily::Builder::Fin01Sep : daily::Builder::Fin;
        steps.assembly().prepare(run);
        daily::buildPeriodActiveClients(run);

        // The yardstick: the staged values written as the date's report rows by hand.
        const QStringList proCodes = in.proClient.split(QLatin1Char(','));
        qint64 written = handWrittenReport(*db, day, in.tmPan, proCodes);  // warm the cache
        const auto statement = [&] { written = handWrittenReport(*db, day, in.tmPan, proCodes); };

        daily::ReportAssembly& assembly = steps.assembly();
        std::vector<double> own, base, stage(4, 0.0);
        qint64 statements = 0;
        for (int i = 0; i < o.runs(p); ++i) {
            base.push_back(seconds([&] { statement(); }));
            const qint64 before = con.statements;
            Transaction tx(session.db());
            std::vector<double> parts;
            for (auto step : {&daily::ReportAssembly::reportRows, &daily::ReportAssembly::allocatedRows,
                              &daily::ReportAssembly::nettedRows, &daily::ReportAssembly::finalRows})
                parts.push_back(seconds([&] { (assembly.*step)(run); }));
            tx.commit();
            statements = con.statements - before;
            double whole = 0;
            for (size_t k = 0; k < parts.size(); ++k) {
                whole += parts[k];
                stage[k] = parts[k];
            }
            own.push_back(whole);
        }
        const double limit = o.limit(p);
        bool over = false;
        const double ratio = median(own) / std::max(median(base), 1e-6);
        if (limit > 0 && ratio > limit) over = true;
        QStringList rows;
        for (const char* t : {"EN_DAILY_REP", "EN_DAILY_REPORT", "EN_DAILY_REPORT_1", "EN_DAILY_REPORT_FINAL"})
            rows << QStringLiteral("%1 %2").arg(QLatin1String(t)).arg(
                        db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE WDATE = :D").arg(benchTable(t)), {{QStringLiteral("D"), day}})
                            .toLongLong());
        out(QStringLiteral("rows of the date: %1").arg(rows.join(QStringLiteral(", "))));
        out(QStringLiteral("yardstick: the date's staged values, delivery bills, bank payments and receipts summed per client and segment into %1 rows of EN_DAILY_REP, copied on"
                           " into EN_DAILY_REPORT, EN_DAILY_REPORT_1 and EN_DAILY_REPORT_FINAL, the date's rows deleted first,"
                           " committed")
                .arg(written));
        out(QStringLiteral("assembly %1 s (report rows %2, allocated %3, netted %4, final %5; last run), statement %6 s, ratio %7"
                           " (target 1), %8 statements")
                .arg(median(own), 0, 'f', 3)
                .arg(stage[0], 0, 'f', 3)
                .arg(stage[1], 0, 'f', 3)
                .arg(stage[2], 0, 'f', 3)
                .arg(stage[3], 0, 'f', 3)
                .arg(median(base), 0, 'f', 3)
                .arg(ratio, 0, 'f', 2)
                .arg(statements));

        // The day's delete: the date alone, then with earlier dates copied from it.
        const int earlier = std::max(0, p.value(history).toInt());
        const char* const tables[] = {"EN_DAILY_REP", "EN_DAILY_REPORT", "EN_DAILY_REPORT_1", "EN_DAILY_REPORT_FINAL"};
        std::vector<double> alone;
        for (const char* t : tables) {
            std::vector<double> v;
            for (int i = 0; i < o.runs(p); ++i) v.push_back(timedDayDelete(*db, t, day));
            alone.push_back(median(v));
        }
        {
            Transaction tx(*db);
            QStringList columns{"CMPAN", "TMPAN", "CPCODE", "UCC_CODE", "PAR_CODE", "PAR_NAME", "CPPAN", "CLPAN", "ACTYPE", "EXCH"};
            for (int n = 10; n <= 65; ++n) columns << daily::reportField(n);
            const QString rest = columns.join(QStringLiteral(", "));
            for (const char* t : tables) {
                db->exec(QStringLiteral("DELETE FROM %1 WHERE WDATE < :D").arg(benchTable(t)), {{QStringLiteral("D"), day}});
                for (int k = 1; k <= earlier; ++k)
                    db->exec(QStringLiteral("INSERT INTO %1 (WDATE, %2) SELECT :K, %2 FROM %1 WHERE WDATE = :D").arg(benchTable(t), rest),
                             {{QStringLiteral("K"), day.addDays(-k)}, {QStringLiteral("D"), day}});
            }
            tx.commit();
        }
        if (db->engine() == Engine::Postgres)
            for (const char* t : tables) db->exec(QStringLiteral("ANALYZE %1").arg(benchTable(t)));
        out(QStringLiteral("%1 %2 %3 %4  plan").arg(QStringLiteral("day's delete"), -24).arg(QStringLiteral("alone"), 8)
                .arg(QStringLiteral("+%1 days").arg(earlier), 9).arg(QStringLiteral("ratio"), 6));
        for (size_t i = 0; i < std::size(tables); ++i) {
            std::vector<double> v;
            for (int r = 0; r < o.runs(p); ++r) v.push_back(timedDayDelete(*db, tables[i], day));
            const double withHistory = median(v);
            const double flat = withHistory / std::max(alone[i], 1e-6);
            if (limit > 0 && flat > limit) over = true;
            out(QStringLiteral("%1 %2 %3 %4  %5").arg(QLatin1String(tables[i]), -24).arg(alone[i], 8, 'f', 3).arg(withHistory, 9, 'f', 3)
                    .arg(flat, 6, 'f', 2).arg(deleteIndex(*db, tables[i], day)));
        }
        if (over) {
            out(QStringLiteral("A measurement exceeded %1 times its yardstick.").arg(limit));
            return 1;
        }
        return 0;
    });
}
