// bench_supervision: times the per-date client balance builders for one date and prints
// each as a ratio to a hand-written yardstick measured in the same run: the money ledger
// summed by client up to that date, a column per exchange, inserted over the date's rows of
// the builder's tables, committed.
//
//   bench_supervision (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                     [--clients 200000] [--ledger-rows 20000000] [--date yyyy-MM-dd]
//                     [--repeat 3] [--max-ratio R]
//
// --sqlite / --postgres name a data source that is kept: the demo data (as tamvex-demo
// makes it) is created there when its client master is empty. --engine makes a throwaway
// data source (PostgreSQL: a new database on the server that TAMVEX_PG names). With
// --max-ratio the exit status is 1 when a builder takes longer than that many times its
// yardstick.


#include "DemoSource.h"
#include "platform/db/Ddl.h"
#include "platform/db/Dialect.h"
#include "supervision/BalanceOptions.h"
#include "supervision/balances/DrcrCom.h"
#include "supervision/balances/Drcrcode.h"
#include "supervision/balances/DrcrcodeMargin.h"
#include "supervision/balances/DrcrcodeReal.h"
#include "supervision/TableCreate.h"

using namespace tamvex;
using namespace tamvex::bench;

int main(int argc, char** argv)
{
    const QString what = QStringLiteral("Times the client balance builders against a hand-written yardstick.");
    return runDemoBench(argc, argv, what, {}, [](const QCommandLineParser& p, const DemoBenchOptions& o, const ConnectInfo& ci) {
        auto db = openDemo(ci, p, o.demo);
        DemoSession bench(ci);
        Session& session = bench.session;
        TABLECREATE(session);

        BalanceOptions options;
        options.asOnDate = demoAsOn(*db, p, o.demo);
        options.proClient = QStringLiteral("C000001,C000002");
        options.ignDisCode = QStringLiteral("Y");
        const qint64 ledger = db->scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.PARTYTRN")).toLongLong();
        const qint64 accounts = db->scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.PARTYMST")).toLongLong();
        out(QStringLiteral("%1: %2 accounts, %3 ledger rows, as on %4")
                .arg(tamvex::engineName(ci.engine))
                .arg(accounts)
                .arg(ledger)
                .arg(options.asOnDate.toString(Qt::ISODate)));

        // The yardstick of a builder: the ledger summed by client up to the date with a column
        // per exchange, read in stored order as the builders read it (SQLite would otherwise
        // walk an index), written over the date's rows of the builder's tables, committed.
        Db& con = session.db();
        const Binds d{{QStringLiteral("D"), options.asOnDate}};
        const QString amt = QStringLiteral("NVL(B.CREDIT, 0) - NVL(B.DEBIT, 0)");
        const auto byExchange = [&](const char* when) { return QStringLiteral("SUM(CASE WHEN %1 THEN %2 ELSE 0 END)").arg(QLatin1String(when), amt); };
        const QString sums =
            QStringLiteral("SELECT A.PAR_CODE, L.BAL, L.NSEBAL, L.BSEBAL, L.MCXBAL, L.MCXCOMBAL, L.NCDEXBAL, L.NMCEBAL, L.ICEXBAL"
                           " FROM SYSADM.PARTYMST A JOIN (SELECT B.PARTY_CD, SUM(%1) AS BAL, %2 AS NSEBAL, %3 AS BSEBAL,"
                           " %4 AS MCXBAL, %5 AS MCXCOMBAL, %6 AS NCDEXBAL, %7 AS NMCEBAL, %8 AS ICEXBAL"
                           " FROM SYSADM.PARTYTRN B%9 WHERE B.WDATE <= :D GROUP BY B.PARTY_CD) L ON L.PARTY_CD = A.PAR_CODE"
                           " WHERE A.GROUPCODE = 'Sundry Debtors/Creditors' AND A.GROUPLEVEL1 = A.GROUPCODE AND A.GROUPLEVEL3 IS NULL")
                .arg(amt, byExchange("B.EXCHANGE IS NULL OR B.EXCHANGE LIKE 'N%'"), byExchange("B.EXCHANGE = 'BSE'"),
                     byExchange("B.SEGMENT IN ('MCX', 'MCX-SX')"), byExchange("B.SEGMENT LIKE 'MCXCO%'"),
                     byExchange("B.SEGMENT LIKE 'NCDEX%'"), byExchange("B.SEGMENT LIKE 'NMCE%'"), byExchange("B.SEGMENT LIKE 'ICEX%'"),
                     dialect::fullScan(con.engine()));
        const QString full = QStringLiteral("WDATE, CODE, BAL, CASHBAL, NSEBAL, BSEBAL, MCXBAL, MCXCOMBAL, NCDEXBAL, NMCEBAL, ICEXBAL");
        const QString com = QStringLiteral("WDATE, CODE, BAL, CASHBAL, MCXBAL, NCDEXBAL, NMCEBAL, ICEXBAL");
        const QString fullValues = QStringLiteral("SELECT :D, PAR_CODE, ROUND(BAL, 2), ROUND(BAL, 2), ROUND(NSEBAL, 2), ROUND(BSEBAL, 2),"
                                                  " ROUND(MCXBAL, 2), ROUND(MCXCOMBAL, 2), ROUND(NCDEXBAL, 2), ROUND(NMCEBAL, 2),"
                                                  " ROUND(ICEXBAL, 2) FROM ");
        const QString comValues = QStringLiteral("SELECT :D, PAR_CODE, ROUND(BAL, 2), ROUND(BAL, 2), ROUND(MCXCOMBAL, 2),"
                                                 " ROUND(NCDEXBAL, 2), ROUND(NMCEBAL, 2), ROUND(ICEXBAL, 2) FROM ");
        // The sums once into a work table (PostgreSQL plans CREATE TABLE AS in parallel, an
        // INSERT ... SELECT not, and the builders fill their work tables so), then inserted.
        const auto yardstick = [&](const QStringList& tables, bool commodity) {
            Transaction tx(con);
            for (const QString& t : tables) con.exec(QStringLiteral("DELETE FROM SYSADM.%1 WHERE WDATE = :D").arg(t), d);
            ddl::dropTempTable(con, QStringLiteral("YS_SUMS"));
            ddl::createTempTableAs(con, QStringLiteral("YS_SUMS"), sums, d);
            for (const QString& t : tables)
                con.exec(QStringLiteral("INSERT INTO SYSADM.%1 (%2) %3YS_SUMS")
                             .arg(t, commodity ? com : full, commodity ? comValues : fullValues),
                         d);
            ddl::dropTempTable(con, QStringLiteral("YS_SUMS"));
            tx.commit();
        };
        const auto dateRows = [&](const QString& table) {
            return con.scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.%1 WHERE WDATE = :D").arg(table), d).toLongLong();
        };

        struct Builder {
            const char* name;
            std::function<void()> run;
            QStringList tables;
            bool commodity;
        };
        const QStringList margins{QStringLiteral("DRCRCODE_MARGIN"), QStringLiteral("DRCRCODE_REAL_MARGIN")};
        const std::vector<Builder> builders = {
            {"DRCRCODE", [&] { DRCRCODE(session, options); }, {QStringLiteral("DRCRCODE")}, false},
            {"DRCRCODE_REAL", [&] { DRCRCODE_REAL(session, options); }, {QStringLiteral("DRCRCODE_REAL")}, false},
            {"DRCRCODE_MARGIN", [&] { DRCRCODE_MARGIN(session, options); }, {QStringLiteral("DRCRCODE_MARGIN")}, false},
            {"DRCRCODE_REAL_MARGIN", [&] { DRCRCODE_REAL_MARGIN(session, options); }, {QStringLiteral("DRCRCODE_REAL_MARGIN")}, false},
            {"DRCR_COM", [&] { DRCR_COM(session, options); }, margins, true},
        };
        const int runs = o.runs(p);
        const double limit = o.limit(p);
        bool over = false;
        out(QStringLiteral("  yardstick: per builder, the date's rows of its tables deleted, the ledger summed by client"
                           " (a column per exchange) up to the date into a work table and inserted into them with"
                           " INSERT ... SELECT, committed"));
        out(QStringLiteral("%1 %2 %3 %4 %5 %6").arg(QStringLiteral("builder"), -22).arg(QStringLiteral("seconds"), 9)
                .arg(QStringLiteral("rows"), 7).arg(QStringLiteral("yardstick"), 10).arg(QStringLiteral("rows"), 7)
                .arg(QStringLiteral("ratio"), 7));
        for (const Builder& b : builders) {
            std::vector<double> own, base;
            qint64 baseRows = 0, ownRows = 0;
            const auto rowsOf = [&] {
                qint64 n = 0;
                for (const QString& t : b.tables) n += dateRows(t);
                return n;
            };
            yardstick(b.tables, b.commodity);  // warm
            for (int i = 0; i < runs; ++i) {
                base.push_back(seconds([&] { yardstick(b.tables, b.commodity); }));
                baseRows = rowsOf();
                own.push_back(seconds(b.run));
                ownRows = rowsOf();
            }
            const double ratio = median(own) / std::max(median(base), 1e-6);
            if (limit > 0 && ratio > limit) over = true;
            out(QStringLiteral("%1 %2 %3 %4 %5 %6 (target 3)").arg(QLatin1String(b.name), -22).arg(median(own), 9, 'f', 3)
                    .arg(ownRows, 7).arg(median(base), 10, 'f', 3).arg(baseRows, 7).arg(ratio, 7, 'f', 2));
        }
        if (over) {
            out(QStringLiteral("A builder took more than %1 times its yardstick.").arg(limit));
            return 1;
        }
        return 0;
    });
}
