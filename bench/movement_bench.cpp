// bench_movement: times the F&O margin movement listing of the stock movement screen (the
// short clients of the report date, their free holdings of the holding date less the moves
// recorded, valued at the close-rate date's settlements, and the cover walked per client)
// against the yardstick of one statement that sums the short clients' holdings at their
// closing rates (target ratio 3).
//
//   bench_movement (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                  [--clients 200000] [--ledger-rows 20000000] [--repeat 3] [--max-ratio R]
#include "DemoSource.h"
#include "movement/holding_block/FoMarginMovement.h"
#include "movement/holding_block/HoldingBlock.h"

using namespace tamvex;
using namespace tamvex::bench;

int main(int argc, char** argv)
{
    return runDemoBench(argc, argv, QStringLiteral("The F&O margin movement listing against a plain statement."), {},
                        [&](const QCommandLineParser& p, const DemoBenchOptions& o, const ConnectInfo& ci) {
        auto made = openDemo(ci, p, o.demo);
        DemoSession bench(ci);
        Session& s = bench.session;
        Db& db = s.db();
        movement::FoMarginOptions options;
        options.reportDate = db.first(QStringLiteral("SELECT MAX(WDATE) FROM SYSADM.SHORT_RPT_CLIENT"))->date(0);
        options.holdingDate = db.first(QStringLiteral("SELECT MAX(HOLDINGDATE) FROM SYSADM.CDSL_HOLDINGMST"))->date(0);
        options.closeRateDate = movement::closeRateDate(s, options.holdingDate);
        out(QStringLiteral("Report date %1, holding date %2, close-rate date %3")
                .arg(options.reportDate.toString(Qt::ISODate), options.holdingDate.toString(Qt::ISODate),
                     options.closeRateDate.toString(Qt::ISODate)));
        const QString nn = db.scalar(QStringLiteral("SELECT MAX(SETTNO) FROM SYSADM.SETTFILE WHERE PERIODFROM = :D AND SETTNO LIKE 'NN%'"),
                                     {{QStringLiteral("D"), options.closeRateDate}})
                               .toString();
        std::vector<movement::MovementRow> rows;
        const bool over = !compareToYardstick(
            "F&O margin movement Show", 3, o.runs(p), [&] { rows = movement::foMarginMovement(s, options); }, [] {},
            [&] {
                readRows(db.query(
                    QStringLiteral("SELECT R.PARTY_CD, H.SCRIP, SUM(H.QTY * F.CLOS * F.RATE_VAR_NEW / 100) FROM SYSADM.SHORT_RPT_CLIENT R"
                                   " JOIN (SELECT PARTY_CODE, SCRIPCD AS SCRIP, HOLDING AS QTY FROM SYSADM.CDSL_HOLDINGMST"
                                   " WHERE HOLDINGDATE = :H UNION ALL SELECT PARTY_CODE, SCRIP_CODE, HOLDING FROM SYSADM.DPHOLDINGMST"
                                   " WHERE WDATE = :H) H ON H.PARTY_CODE = R.PARTY_CD"
                                   " LEFT JOIN SYSADM.RATEFILE F ON F.RATE_CODE = H.SCRIP AND F.RATE_SETTNO = :S"
                                   " WHERE R.WDATE = :R AND R.SURPLUS_RMS < 0 GROUP BY R.PARTY_CD, H.SCRIP ORDER BY R.PARTY_CD"),
                    {{QStringLiteral("H"), options.holdingDate}, {QStringLiteral("S"), nn}, {QStringLiteral("R"), options.reportDate}}));
            });
        out(QStringLiteral("  %1 moves listed").arg(rows.size()));
        return over && o.limit(p) > 0 ? 1 : 0;
    });
}
