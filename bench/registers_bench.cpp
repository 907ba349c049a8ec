// bench_registers: times the inspection registers' heavy runs at a chosen size and prints
// each against its yardstick:
//   funding        the client funding report's Calculation and Show queries over the month
//                  of the as-on date, every exchange, against one grouped sum of the ledger
//                  up to that date (target ratio 3);
//   client detail  the client detail list of the clients who did not trade on NSE cash in
//                  the 31 days up to the as-on date against one statement listing the same
//                  25 columns of the same clients (target ratio 2), and against the list of
//                  every client plus the distinct traders of those days (the set test's own
//                  cost, target 1.5).
//
//   bench_registers (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                   [--clients 200000] [--ledger-rows 20000000] [--date yyyy-MM-dd] [--repeat 3]
//                   [--max-ratio R]
#include "DemoSource.h"
#include "platform/db/Dialect.h"
#include "registers/clients/ClientDetailList.h"
#include "registers/funding/ClientFunding.h"

using namespace tamvex;
using namespace tamvex::bench;

int main(int argc, char** argv)
{
    return runDemoBench(argc, argv, QStringLiteral("The inspection registers' heavy runs against plain statements."), {},
                        [&](const QCommandLineParser& p, const DemoBenchOptions& o, const ConnectInfo& ci) {
        auto made = openDemo(ci, p, o.demo);
        const QDate day = demoAsOn(*made, p, o.demo);
        DemoSession bench(ci);
        Session& s = bench.session;
        Db& db = s.db();
        const int runs = o.runs(p);
        bool over = false;
        out(QStringLiteral("As on %1").arg(day.toString(Qt::ISODate)));

        const registers::FundingOptions funding{QDate(day.year(), day.month(), 1), day, QStringLiteral("ALL")};
        const QStringList pro = registers::proClientCodes(s);
        out(QStringLiteral("  yardstick: one grouped sum of the ledger up to the date"));
        over |= !compareToYardstick(
            "funding Calculation and Show", 3, runs,
            [&] {
                registers::calculateClientFunding(s, funding);
                for (const registers::FundingQuery& q : {registers::fundingSummaryQuery(pro), registers::fundingDetailsQuery(pro),
                                                         registers::mtfRunningBalanceQuery(s, funding)})
                    readRows(db.query(q.sql, q.binds));
                registers::fundingTotals(s, pro);
            },
            [] {},
            [&] {
                // Read whole: on SQLite the walk of the (PARTY_CD, WDATE) index costs more.
                readRows(db.query(QStringLiteral("SELECT PARTY_CD, WDATE, SUM(CREDIT - DEBIT) FROM SYSADM.PARTYTRN%1"
                                                 " WHERE WDATE <= :T GROUP BY PARTY_CD, WDATE")
                                      .arg(dialect::fullScan(ci.engine)),
                                  {{QStringLiteral("T"), day}}));
            });

        registers::ClientDetailOptions detail;
        detail.from = day.addDays(-30);
        detail.to = day;
        detail.kind = registers::ClientKind::Enabled;
        // The yardstick lists the same 25 columns of the same clients by hand: the enabled
        // clients without an NSE cash trade in the period, by code, in one statement.
        const QString notTraded = QStringLiteral(
            "SELECT P.SHORTNM, P.PAR_CODE, P.PAR_NAME, P.PAR_ADD1, P.PAR_ADD2, P.PAR_ADD3, P.PAR_ADD4, P.DPCODE, P.DPACCOUNTNO,"
            " D.DPNAME, P.BANKACNO1, P.BANKNAME1, P.BANKADD11, P.BANKADD12, P.IFSCCODE, P.ITAXNO, P.BRANCHIND, P.MOBILENOS,"
            " P.PHNOS, P.EMAILNO, P.ACTIVEFLAG, P.ACSTATUS, P.CONTRACT_TYPE, P.POAFLAG, P.INTRODATE FROM SYSADM.PARTYMST P"
            " LEFT JOIN (SELECT DPCODE, MAX(DPNAME) AS DPNAME FROM SYSADM.DPMASTER GROUP BY DPCODE) D ON D.DPCODE = P.DPCODE"
            " WHERE P.GROUPCODE LIKE 'Sun%' AND (P.ACSTATUS = 'Enabled' OR P.ACSTATUS IS NULL) AND NOT EXISTS (SELECT 1"
            " FROM SYSADM.TRNMAST T WHERE T.TRN_CLIENTCD = P.PAR_CODE AND T.TRN_DATE BETWEEN :F AND :T"
            " AND T.TRN_DELVSETTNO LIKE 'N%') ORDER BY P.PAR_CODE");
        out(QStringLiteral("client detail yardstick: one statement listing the 25 columns of the enabled clients with no NSE cash"
                           " trade in the period, by code, read to the end"));
        qint64 listed = 0, yardstickListed = 0;
        over |= !compareToYardstick(
            "client detail, not traded", 2, runs, [&] { listed = qint64(registers::clientDetailRows(s, detail).size()); }, [] {},
            [&] {
                yardstickListed = readRows(db.query(notTraded, {{QStringLiteral("F"), detail.from}, {QStringLiteral("T"), detail.to}}));
            });
        out(QStringLiteral("client detail, not traded: %1 clients listed (yardstick %2)").arg(listed).arg(yardstickListed));
        if (listed != yardstickListed) throw DbError(QStringLiteral("the client detail list and its yardstick list different clients"));
        // Against the same list without the set test plus the distinct traders of the period,
        // the set test's own cost shows.
        registers::ClientDetailOptions all = detail;
        all.kind = registers::ClientKind::All;
        out(QStringLiteral("  yardstick: the list of every client plus the distinct traders of those days"));
        over |= !compareToYardstick(
            "client detail, set test", 1.5, runs, [&] { registers::clientDetailRows(s, detail); }, [] {},
            [&] {
                registers::clientDetailRows(s, all);
                readRows(db.query(QStringLiteral("SELECT DISTINCT TRN_CLIENTCD FROM SYSADM.TRNMAST WHERE TRN_DATE BETWEEN :F AND :T"),
                                  {{QStringLiteral("F"), detail.from}, {QStringLiteral("T"), detail.to}}));
            });
        return over && o.limit(p) > 0 ? 1 : 0;
    });
}
