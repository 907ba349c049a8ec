// bench_trial: times the supervision report's trial balance for one date, per query.
//
//   bench_trial (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//               [--clients 200000] [--ledger-rows 20000000] [--date yyyy-MM-dd]
//               [--repeat 3] [--max-ratio R] [--max-calc-ratio R] [--query NAME ...]
//
// For each query it prints the composing statement alone against one hand-written
// statement that sums the ledger of the grouped and bank accounts up to the date, and the
// whole "Calc" (the date's refreshes and the statement) against the sum of the balance
// builders the query runs, each measured in the same run. With --max-ratio /
// --max-calc-ratio the exit status is 1 when a ratio is above it. --query (repeatable) times
// only the queries named, e.g. "--query Group3TrialQuery_02 --query Group3_Com" at full size.
#include <algorithm>

#include "DemoSource.h"
#include "supervision/collateral/CollateralBalances.h"
#include "supervision/balances/DrcrCom.h"
#include "supervision/balances/Drcrcode.h"
#include "supervision/balances/DrcrcodeMargin.h"
#include "supervision/balances/DrcrcodeReal.h"
#include "supervision/collateral/EpiMtfBalances.h"
#include "supervision/trial/TrialBalance.h"

using namespace tamvex;
using namespace tamvex::bench;

namespace {

using Builder = std::function<void(Session&, const BalanceOptions&)>;

struct Query {
    const char* name;
    TrialQuery query;
    std::vector<Builder> builders;
};

}  // namespace

int main(int argc, char** argv)
{
    const QCommandLineOption maxCalc(QStringLiteral("max-calc-ratio"), QStringLiteral("Fail when a Calc exceeds this ratio."),
                                     QStringLiteral("R"));
    const QCommandLineOption only(QStringLiteral("query"), QStringLiteral("Time only this query (repeatable)."),
                                  QStringLiteral("NAME"));
    const QString what = QStringLiteral("Times the trial balance queries against their yardsticks.");
    return runDemoBench(argc, argv, what, {maxCalc, only}, [&](const QCommandLineParser& p, const DemoBenchOptions& opts, const ConnectInfo& ci) {
        openDemo(ci, p, opts.demo);
        DemoSession bench(ci);
        Session& session = bench.session;
        Db& db = session.db();
        session.gBusiPostingDate = QStringLiteral("Y");
        for (QString* no : {&session.gEnhMtmLoss, &session.gBseInitElm, &session.gEnRplgFile, &session.gInclDp,
                            &session.gEnVarNew, &session.gComplianceLogFile})
            *no = QStringLiteral("N");
        ensureTrialTables(session);

        TrialOptions o;
        o.balance.asOnDate = demoAsOn(db, p, opts.demo);
        const Binds asOn = {{QStringLiteral("D"), o.balance.asOnDate}};
        o.balance.marginDate = db.first(QStringLiteral("SELECT MAX(WDATE) FROM SYSADM.FOMARGIN WHERE WDATE <= :D"), asOn)->date(0);
        o.balance.proClient = QStringLiteral("C000001,C000002");
        o.balance.ignDisCode = QStringLiteral("Y");
        const auto para = db.first(QStringLiteral("SELECT SECCODE_CC, SECCODE_CM FROM SYSADM.PARA"));
        o.secCodeCc = para ? para->text(0) : QString();
        o.secCodeCm = para ? para->text(1) : QString();
        o.bankPostingDate = QStringLiteral("N");
        out(QStringLiteral("%1: %2 accounts, %3 ledger rows, as on %4, margin date %5")
                .arg(tamvex::engineName(db.engine()))
                .arg(db.scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.PARTYMST")).toLongLong())
                .arg(db.scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.PARTYTRN")).toLongLong())
                .arg(o.balance.asOnDate.toString(Qt::ISODate), o.balance.marginDate.toString(Qt::ISODate)));

        // The yardstick: the ledger of the grouped and bank accounts summed up to the date,
        // the accounts read first as the trial reads them (SQLite would otherwise scan the
        // whole ledger and look each row's account up).
        const QString sum = QStringLiteral(
            "SELECT A.PAR_CODE, SUM(NVL(B.CREDIT, 0) - NVL(B.DEBIT, 0)) AS BAL FROM SYSADM.PARTYMST A"
            " CROSS JOIN SYSADM.PARTYTRN B WHERE B.PARTY_CD = A.PAR_CODE AND B.WDATE <= :D"
            " AND (A.GROUPLEVEL3 IS NOT NULL OR A.GROUPLEVEL1 LIKE 'Bank A%') GROUP BY A.PAR_CODE");
        auto yardstick = [&] {
            Result r = db.query(sum, asOn);
            while (r.next()) {
            }
        };
        yardstick();  // warm the cache

        const std::vector<Builder> balances = {DRCRCODE, DRCRCODE_REAL, DRCRCODE_MARGIN, DRCRCODE_REAL_MARGIN};
        auto plus = [](std::vector<Builder> v, std::initializer_list<Builder> more) {
            v.insert(v.end(), more);
            return v;
        };
        const std::vector<Query> queries = {
            {"Group3TrialQuery", TrialQuery::Group3TrialQuery, balances},
            {"Group3TrialQuery_01", TrialQuery::Group3TrialQuery_01, plus(balances, {ECODEBAL, FDRBGBAL_ALL})},
            {"Group3TrialQuery_02", TrialQuery::Group3TrialQuery_02, plus(balances, {ECODEBAL, FDRBGBAL_ALL, MTFBAL})},
            {"Group3TrialQuery_03", TrialQuery::Group3TrialQuery_03, plus(balances, {ECODEBAL, FDRBGBAL_ALL, MTFBAL})},
            {"Group3_Com", TrialQuery::Group3_Com, {FDRBGBAL_com, DRCR_COM}},
        };
        const int runs = opts.runs(p);
        const double limit = opts.limit(p);
        const double calcLimit = p.isSet(maxCalc) ? p.value(maxCalc).toDouble() : 0;
        bool over = false;
        out(QStringLiteral("  yardstick: one hand-written statement summing the ledger of the grouped and bank accounts up to"
                           " the date; builders: the balance builders the query runs, beside its whole Calc"));
        out(QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
                .arg(QStringLiteral("query"), -20)
                .arg(QStringLiteral("lines"), 6)
                .arg(QStringLiteral("statement"), 10)
                .arg(QStringLiteral("yardstick"), 10)
                .arg(QStringLiteral("ratio"), 6)
                .arg(QStringLiteral("calc"), 9)
                .arg(QStringLiteral("builders"), 9)
                .arg(QStringLiteral("ratio"), 6));
        const QStringList chosen = p.values(only);
        for (const Query& q : queries) {
            if (!chosen.isEmpty() && !chosen.contains(QLatin1String(q.name))) continue;
            session.gDbMode = q.query == TrialQuery::Group3_Com ? QStringLiteral("COM") : QStringLiteral("CAP");
            session.gEnRplgFile = q.query == TrialQuery::Group3TrialQuery_03 ? QStringLiteral("Y") : QStringLiteral("N");
            std::vector<double> statement, base, calc, builders;
            size_t lines = 0;
            for (int i = 0; i < runs; ++i) {
                builders.push_back(0);
                for (const Builder& b : q.builders) builders.back() += seconds([&] { b(session, o.balance); });
                calc.push_back(seconds([&] { lines = readTrialLines(session, buildTrialQuery(session, o, q.query)).size(); }));
                base.push_back(seconds(yardstick));
                statement.push_back(seconds([&] { readTrialLines(session, composeTrialStatement(session, o, q.query)); }));
            }
            const double ratio = median(statement) / std::max(median(base), 1e-6);
            const double calcRatio = median(calc) / std::max(median(builders), 1e-6);
            if ((limit > 0 && ratio > limit) || (calcLimit > 0 && calcRatio > calcLimit)) over = true;
            out(QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
                    .arg(QLatin1String(q.name), -20)
                    .arg(qint64(lines), 6)
                    .arg(median(statement), 10, 'f', 3)
                    .arg(median(base), 10, 'f', 3)
                    .arg(ratio, 6, 'f', 2)
                    .arg(median(calc), 9, 'f', 3)
                    .arg(median(builders), 9, 'f', 3)
                    .arg(calcRatio, 6, 'f', 2));
        }
        if (over) {
            out(QStringLiteral("A query took longer than its limit."));
            return 1;
        }
        return 0;
    });
}
