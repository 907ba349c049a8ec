// bench_registers: times the inspection registers' heavy runs at a chosen size and prints
// each against its yardstick:
//   funding        the client funding report's Calculation and Show queries over the month
//                  of the as-on date, every exchange, against one grouped sum of the ledger
//                  up to that date (target ratio 3);
//   client detail  the client detail list of the clients who did not trade on NSE cash in
//                  the 31 days up to the as-on date against the distinct traders of those
//                  days (target ratio 2), and against the list of every client plus that
//                  yardstick (the set test's own cost, target 1.5).
//
//   bench_registers (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                   [--clients 200000] [--ledger-rows 20000000] [--date yyyy-MM-dd] [--repeat 3]
//                   [--max-ratio R]
#include "DemoSource.h"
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
                readRows(db.query(QStringLiteral("SELECT PARTY_CD, WDATE, SUM(CREDIT - DEBIT) FROM SYSADM.PARTYTRN"
                                                 " WHERE WDATE <= :T GROUP BY PARTY_CD, WDATE"),
                                  {{QStringLiteral("T"), day}}));
            });

        registers::ClientDetailOptions detail;
        detail.from = day.addDays(-30);
        detail.to = day;
        detail.kind = registers::ClientKind::Enabled;
        over |= !compareToYardstick(
            "client detail, not traded", 2, runs, [&] { registers::clientDetailRows(s, detail); }, [] {},
            [&] {
                readRows(db.query(QStringLiteral("SELECT DISTINCT TRN_CLIENTCD FROM SYSADM.TRNMAST WHERE TRN_DATE BETWEEN :F AND :T"),
                                  {{QStringLiteral("F"), detail.from}, {QStringLiteral("T"), detail.to}}));
            });
        // The list reads every client's 25 columns, which the yardstick does not: against the
        // same list without the set test plus the yardstick, the set test's own cost shows.
        registers::ClientDetailOptions all = detail;
        all.kind = registers::ClientKind::All;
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
