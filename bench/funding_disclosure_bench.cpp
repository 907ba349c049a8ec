// bench_funding_disclosure: times the funding disclosure calculation of the month of the
// as-on date (NSE: every "NG" settlement's balances and holdings into FUNDING_DISCLOSURE)
// against the yardstick of one grouped ledger sum per client and one grouped securities
// ledger sum per client and scrip, both up to the month's last pay-in date (target ratio 3).
//
//   bench_funding_disclosure (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                   [--clients 200000] [--ledger-rows 20000000] [--date yyyy-MM-dd] [--repeat 3]
//                   [--max-ratio R]
#include "DemoSource.h"
#include "registers/funding_disclosure/FundingDisclosure.h"

using namespace tamvex;
using namespace tamvex::bench;

int main(int argc, char** argv)
{
    return runDemoBench(argc, argv, QStringLiteral("The funding disclosure calculation against plain statements."), {},
                        [&](const QCommandLineParser& p, const DemoBenchOptions& o, const ConnectInfo& ci) {
        auto made = openDemo(ci, p, o.demo);
        const QDate day = demoAsOn(*made, p, o.demo);
        DemoSession bench(ci);
        Session& s = bench.session;
        Db& db = s.db();
        registers::FundingDisclosureOptions options;
        options.from = QDate(day.year(), day.month(), 1);
        options.to = day;
        const QDate lastPayin = registers::fundingPayinRange(s, options.from, options.to).last;
        out(QStringLiteral("Month of %1, last pay-in date %2").arg(day.toString(Qt::ISODate), lastPayin.toString(Qt::ISODate)));
        registers::FundingCalculation last;
        out(QStringLiteral("  yardstick: one grouped ledger sum per client and one grouped securities ledger sum per client"
                           " and scrip, both up to the month's last pay-in date"));
        const bool over = !compareToYardstick(
            "funding disclosure Calculate", 3, o.runs(p), [&] { last = registers::calculateFundingDisclosure(s, options); },
            [] {},
            [&] {
                readRows(db.query(QStringLiteral("SELECT PARTY_CD, SUM(NVL(CREDIT, 0) - NVL(DEBIT, 0)) FROM SYSADM.PARTYTRN"
                                                 " WHERE WDATE <= :P GROUP BY PARTY_CD"),
                                  {{QStringLiteral("P"), lastPayin}}));
                readRows(db.query(QStringLiteral("SELECT CLIENTCD, SCRIPCD, SUM(NVL(CREDIT, 0) - NVL(DEBIT, 0)) FROM SYSADM.DEMATLGR"
                                                 " WHERE TRXTYPE = 'C' AND DDATE <= :P GROUP BY CLIENTCD, SCRIPCD"),
                                  {{QStringLiteral("P"), lastPayin}}));
            });
        out(QStringLiteral("  %1 settlements, %2 rows").arg(last.settlements).arg(last.rows));
        return over && o.limit(p) > 0 ? 1 : 0;
    });
}
