// bench_movement: times the F&O margin movement listing of the stock movement screen (the
// short clients of the report date, their free holdings of the holding date less the moves
// recorded, valued at the close-rate date's settlements, and the cover walked per client)
// against the yardstick of one statement returning the same valued holdings, ranked per
// client (target ratio 2); then the MTF movement (its short clients' ledger balances, open
// positions, POA holdings and fund rows) against one statement returning the same valued
// holdings with the ledger balance of each client (target ratio 2); the MTF reverse movement
// against one statement returning the surplus clients' MTF ledger balances and their valued
// holdings in the MTF account (target 2); then the MTF fund-move
// builder against one INSERT ... SELECT of the same fund moves (target 1.5) and "Vou Post" of
// those moves against one INSERT ... SELECT of their voucher legs (target 2).
//
//   bench_movement (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                  [--clients 200000] [--ledger-rows 20000000] [--repeat 3] [--max-ratio R]
#include "DemoSource.h"
#include "movement/holding_block/FoMarginMovement.h"
#include "movement/holding_block/HoldingBlock.h"
#include "movement/holding_block/MtfFundMoves.h"
#include "movement/holding_block/MtfMovement.h"
#include "movement/holding_block/MtfReverse.h"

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
        out(QStringLiteral("  yardstick: one statement returning the same valued holdings, ranked per client"));
        const bool over = !compareToYardstick(
            "F&O margin movement Show", 2, o.runs(p), [&] { rows = movement::foMarginMovement(s, options); }, [] {},
            [&] {
                readRows(db.query(
                    QStringLiteral(
                        "SELECT G.CLIENT, G.SCRIP, G.DPID, G.CLIENTID, G.QTY, S.SH_NAME, S.ISINCODE,"
                        " ROUND(G.QTY * COALESCE(F.CLOS, C.CLG_RATE, 0) * COALESCE(F.RATE_VAR_NEW, C.RATE_VAR, 0) / 100, 2) AS BAL"
                        " FROM (SELECT H.CLIENT, H.SCRIP, H.DPID, H.CLIENTID, SUM(H.QTY) AS QTY FROM"
                        " (SELECT PARTY_CODE AS CLIENT, DPID, CLIENTID, SCRIPCD AS SCRIP, HOLDING AS QTY FROM SYSADM.CDSL_HOLDINGMST"
                        " WHERE HOLDINGDATE = :H UNION ALL SELECT PARTY_CODE, DPID, CLIENTID, SCRIP_CODE, HOLDING FROM SYSADM.DPHOLDINGMST"
                        " WHERE WDATE = :H AND BFACTYPE_NEW IN ('21', '22') AND BLOCKLOCKFLAG = 'F'"
                        " UNION ALL SELECT CLIENTTO, CLIENTDP, ACNO, SCRIPCD, -DEBIT FROM SYSADM.DEMATLGR_POA WHERE DDATE = :H) H"
                        " JOIN SYSADM.SHORT_RPT_CLIENT R ON R.PARTY_CD = H.CLIENT AND R.WDATE = :R AND R.SURPLUS_RMS < 0"
                        " AND R.REQ > ABS(R.CM_VAR + R.CM_ELM + R.CM_ADLM + R.CM_MTMLOSS)"
                        " JOIN SYSADM.PARTYMST P ON P.PAR_CODE = H.CLIENT"
                        " JOIN SYSADM.BRANCHMST B ON B.CODE = COALESCE(P.BRANCHIND, 'HO')"
                        " WHERE COALESCE(P.MTF_MOVE_ALLOW, 'Y') IN ('Y', 'F') AND COALESCE(B.MTF_MOVE_ALLOW, 'Y') IN ('Y', 'F')"
                        " GROUP BY H.CLIENT, H.SCRIP, H.DPID, H.CLIENTID HAVING SUM(H.QTY) >= 1) G"
                        " JOIN SYSADM.SHAREMST S ON S.SH_CODE = G.SCRIP AND S.PLEDGEABLE = 'Y'"
                        " LEFT JOIN SYSADM.RATEFILE F ON F.RATE_CODE = G.SCRIP AND F.RATE_SETTNO = :S"
                        " LEFT JOIN SYSADM.CLGRATE C ON C.CLG_SCRIPCD = G.SCRIP AND C.CLG_SETTNO = :B"
                        " ORDER BY G.CLIENT, BAL DESC"),
                    {{QStringLiteral("H"), options.holdingDate},
                     {QStringLiteral("S"), nn},
                     {QStringLiteral("B"), QString(nn).replace(0, 2, QStringLiteral("BR"))},
                     {QStringLiteral("R"), options.reportDate}}));
            });
        out(QStringLiteral("  %1 moves listed").arg(rows.size()));

        movement::MtfOptions mtf;
        mtf.holdingDate = options.holdingDate;
        mtf.closeRateDate = options.closeRateDate;
        mtf.exchange = QStringLiteral("NSE");
        mtf.poaInclude = true;
        mtf.targetCode = QStringLiteral("MTF-NSE");
        movement::MtfMovementResult mtfRun;
        out(QStringLiteral("  yardstick: one statement returning the same valued holdings with each client's ledger balance"));
        const bool mtfOver = !compareToYardstick(
            "MTF movement Show", 2, o.runs(p), [&] { mtfRun = movement::mtfMovement(s, mtf); }, [] {},
            [&] {
                readRows(db.query(
                    QStringLiteral(
                        "WITH C AS (SELECT R.PARTY_CD, ABS(R.MTF_NSE_NET) AS AMT, L.BAL FROM SYSADM.RMS_PCR R"
                        " JOIN SYSADM.PARTYMST P ON P.PAR_CODE = R.PARTY_CD"
                        " JOIN SYSADM.BRANCHMST B ON B.CODE = COALESCE(P.BRANCHIND, 'HO')"
                        " JOIN (SELECT PARTY_CD, SUM(COALESCE(CREDIT, 0) - COALESCE(DEBIT, 0)) AS BAL FROM SYSADM.PARTYTRN"
                        " WHERE PARTY_CD IN (SELECT PARTY_CD FROM SYSADM.RMS_PCR WHERE MTF_NSE_NET < 0)"
                        " AND COALESCE(CHQNO, ' ') <> 'EPI' GROUP BY PARTY_CD) L ON L.PARTY_CD = R.PARTY_CD"
                        " WHERE R.MTF_NSE_NET < 0 AND COALESCE(P.MTF_MOVE_ALLOW, 'Y') IN ('Y', 'M')"
                        " AND COALESCE(B.MTF_MOVE_ALLOW, 'Y') IN ('Y', 'M'))"
                        " SELECT C.PARTY_CD, C.AMT, C.BAL, G.SCRIP, G.DPID, G.CLIENTID, G.QTY,"
                        " ROUND(G.QTY * COALESCE(F.CLOS, K.CLG_RATE, 0) * COALESCE(F.RATE_VAR, K.RATE_VAR, 0) / 100, 2) AS VAL"
                        " FROM C LEFT JOIN (SELECT H.CLIENT, H.SCRIP, H.DPID, H.CLIENTID, SUM(H.QTY) AS QTY FROM"
                        " (SELECT PARTY_CODE AS CLIENT, DPID, CLIENTID, SCRIPCD AS SCRIP, HOLDING AS QTY FROM SYSADM.CDSL_HOLDINGMST"
                        " WHERE HOLDINGDATE = :H UNION ALL SELECT PARTY_CODE, DPID, CLIENTID, SCRIP_CODE, HOLDING FROM SYSADM.DPHOLDINGMST"
                        " WHERE WDATE = :H AND BFACTYPE_NEW IN ('21', '22') AND BLOCKLOCKFLAG = 'F'"
                        " UNION ALL SELECT CLIENTTO, CLIENTDP, ACNO, SCRIPCD, -DEBIT FROM SYSADM.DEMATLGR_POA WHERE DDATE = :H) H"
                        " GROUP BY H.CLIENT, H.SCRIP, H.DPID, H.CLIENTID HAVING SUM(H.QTY) >= 1) G ON G.CLIENT = C.PARTY_CD"
                        " LEFT JOIN SYSADM.SHAREMST S ON S.SH_CODE = G.SCRIP AND S.PLEDGEABLE = 'Y'"
                        " LEFT JOIN SYSADM.RATEFILE F ON F.RATE_CODE = G.SCRIP AND F.RATE_SETTNO = :S"
                        " LEFT JOIN SYSADM.CLGRATE K ON K.CLG_SCRIPCD = G.SCRIP AND K.CLG_SETTNO = :B"
                        " ORDER BY C.PARTY_CD, VAL DESC"),
                    {{QStringLiteral("H"), options.holdingDate},
                     {QStringLiteral("S"), nn},
                     {QStringLiteral("B"), QString(nn).replace(0, 2, QStringLiteral("BR"))}}));
            });
        out(QStringLiteral("  %1 moves listed, %2 fund moves").arg(mtfRun.rows.size()).arg(mtfRun.funds.size()));

        movement::ReverseOptions rev;
        rev.holdingDate = options.holdingDate;
        rev.closeRateDate = options.closeRateDate;
        rev.exchange = QStringLiteral("NSE");
        rev.sourceCode = QStringLiteral("MTF-NSE");
        rev.targetCode = QStringLiteral("BEN01");
        movement::ReverseResult revRun;
        out(QStringLiteral("  yardstick: one statement returning the surplus clients' MTF ledger balances and their valued"
                           " holdings in the MTF account"));
        const bool revOver = !compareToYardstick(
            "MTF reverse movement Show", 2, o.runs(p), [&] { revRun = movement::mtfReverseMovement(s, rev); }, [] {},
            [&] {
                readRows(db.query(
                    QStringLiteral(
                        "WITH C AS (SELECT R.PARTY_CD, R.MTF_NSE_NET AS AMT,"
                        " SUM(CASE WHEN T.WDATE <= :H THEN COALESCE(T.CREDIT, 0) - COALESCE(T.DEBIT, 0) ELSE 0 END) AS ASON,"
                        " SUM(COALESCE(T.CREDIT, 0) - COALESCE(T.DEBIT, 0)) AS FUT FROM SYSADM.RMS_PCR R"
                        " JOIN SYSADM.PARTYTRN T ON T.PARTY_CD = 'M-' || R.PARTY_CD AND T.SEGMENT = 'NSE'"
                        " WHERE R.MTF_NSE_NET > 0 GROUP BY R.PARTY_CD, R.MTF_NSE_NET),"
                        " H AS (SELECT CLIENTTO, SCRIPCD, SUM(COALESCE(DEBIT, 0) - COALESCE(CREDIT, 0)) AS QTY FROM SYSADM.DEMATLGR"
                        " WHERE DDATE <= :H AND TRXTYPE = 'B' AND CLIENTCD = 'MTF-NSE' AND CLIENTTO IN (SELECT PARTY_CD FROM C)"
                        " GROUP BY CLIENTTO, SCRIPCD HAVING SUM(COALESCE(DEBIT, 0) - COALESCE(CREDIT, 0)) > 0)"
                        " SELECT C.PARTY_CD, C.AMT, C.ASON, C.FUT, P.PAR_NAME, P.DPCODE, P.DPACCOUNTNO, H.SCRIPCD, H.QTY,"
                        " ROUND(H.QTY * COALESCE(F.CLOS, K.CLG_RATE, 0) * COALESCE(F.RATE_VAR, K.RATE_VAR, 0) / 100, 2) AS VAL"
                        " FROM C JOIN SYSADM.PARTYMST P ON P.PAR_CODE = C.PARTY_CD LEFT JOIN H ON H.CLIENTTO = C.PARTY_CD"
                        " LEFT JOIN SYSADM.SHAREMST S ON S.SH_CODE = H.SCRIPCD AND S.PLEDGEABLE = 'Y'"
                        " LEFT JOIN SYSADM.RATEFILE F ON F.RATE_CODE = H.SCRIPCD AND F.RATE_SETTNO = :S"
                        " LEFT JOIN SYSADM.CLGRATE K ON K.CLG_SCRIPCD = H.SCRIPCD AND K.CLG_SETTNO = :B"
                        " ORDER BY C.PARTY_CD, VAL DESC"),
                    {{QStringLiteral("H"), options.holdingDate},
                     {QStringLiteral("S"), nn},
                     {QStringLiteral("B"), QString(nn).replace(0, 2, QStringLiteral("BR"))}}));
            });
        out(QStringLiteral("  %1 moves listed, %2 reverse fund moves").arg(revRun.rows.size()).arg(revRun.funds.size()));

        // The fund-move builder: the short clients' ledger balances up to the holding date and
        // the next working day, in one grouped pass. The yardstick writes the same moves under
        // the exchange "YARD".
        movement::FundBuildOptions build;
        build.holdingDate = options.holdingDate;
        build.nextWorkingDay = options.holdingDate.addDays(1);
        build.exchange = QStringLiteral("NSE");
        const Binds days{{QStringLiteral("HD"), build.holdingDate}, {QStringLiteral("NWD"), build.nextWorkingDay}};
        qint64 built = 0;
        out(QStringLiteral("  yardstick: one INSERT ... SELECT of the same fund moves"));
        const bool buildOver = !compareToYardstick(
            "MTF fund-move builder", 1.5, o.runs(p), [&] { built = movement::buildMtfFundMoves(s, build).written; },
            [&] { db.exec(QStringLiteral("DELETE FROM SYSADM.MTF_STOCK_VOUCHER WHERE EXCHANGE = 'YARD'")); },
            [&] {
                db.exec(QStringLiteral(
                            "INSERT INTO SYSADM.MTF_STOCK_VOUCHER (WDATE, CLIENTCD, AMOUNT, EXCHANGE, MTF_NET_SHORT)"
                            " SELECT :HD, C.PARTY_CD, CASE WHEN B.BAL < ROUND(C.AMT * 1.05, 2) THEN B.BAL ELSE ROUND(C.AMT * 1.05, 2) END,"
                            " 'YARD', C.AMT FROM (SELECT PARTY_CD, ABS(MTF_NSE_NET) AS AMT FROM SYSADM.RMS_PCR WHERE MTF_NSE_NET < 0) C"
                            " JOIN (SELECT PARTY_CD, CASE WHEN SUM(CASE WHEN WDATE <= :HD THEN CREDIT - DEBIT END)"
                            " > SUM(CREDIT - DEBIT) THEN SUM(CASE WHEN WDATE <= :HD THEN CREDIT - DEBIT END) ELSE SUM(CREDIT - DEBIT) END AS BAL"
                            " FROM SYSADM.PARTYTRN WHERE PARTY_CD IN (SELECT PARTY_CD FROM SYSADM.RMS_PCR WHERE MTF_NSE_NET < 0)"
                            " AND WDATE <= :NWD AND (TRN_TYPE IS NULL OR TRN_TYPE <> 'M') GROUP BY PARTY_CD) B ON B.PARTY_CD = C.PARTY_CD"
                            " WHERE B.BAL > 0"),
                        days);
            });
        db.exec(QStringLiteral("DELETE FROM SYSADM.MTF_STOCK_VOUCHER WHERE EXCHANGE = 'YARD'"));
        out(QStringLiteral("  %1 fund moves built").arg(built));

        // "Vou Post" of the day's unposted fund moves; between the runs they are made unposted
        // again and their vouchers removed. The yardstick writes the two legs of each move.
        movement::VouPostOptions post;
        post.holdingDate = options.holdingDate;
        post.postingDate = options.holdingDate;
        post.userId = QStringLiteral("BENCH");
        const auto unpost = [&] {
            db.exec(QStringLiteral("DELETE FROM SYSADM.PARTYTRN WHERE WDATE = :HD AND (BILLNO LIKE 'MTF-%' OR BILLNO = 'YARD')"), days);
            db.exec(QStringLiteral("UPDATE SYSADM.MTF_STOCK_VOUCHER SET POST_FLAG = NULL WHERE WDATE = :HD"), days);
        };
        unpost();
        movement::VouPostResult posted;
        out(QStringLiteral("  yardstick: one INSERT ... SELECT of the moves' voucher legs"));
        const bool postOver = !compareToYardstick(
            "Vou Post", 2, o.runs(p), [&] { posted = movement::postMtfFundMoves(s, post); }, unpost,
            [&] {
                db.exec(QStringLiteral(
                            "INSERT INTO SYSADM.PARTYTRN (PARTY_CD, WDATE, VALUE_DATE, TR_DATE, NARR, DEBIT, CREDIT, BILLNO, SETTNO,"
                            " SEGMENT, TRN_TYPE, CHQNO, POSTED, USERID, CONTROLNO)"
                            " SELECT CASE WHEN L.N = 1 THEN V.CLIENTCD ELSE 'M-' || V.CLIENTCD END, :HD, :HD, :HD,"
                            " 'Fund Moved Against Mtf Stock Shortage (' || V.EXCHANGE || ')',"
                            " CASE WHEN L.N = 1 THEN ABS(V.AMOUNT) ELSE 0 END, CASE WHEN L.N = 1 THEN 0 ELSE ABS(V.AMOUNT) END, 'YARD',"
                            " SUBSTR(V.EXCHANGE, 1, 1), V.EXCHANGE, 'V', '0', 'Y', 'BENCH', 0"
                            " FROM SYSADM.MTF_STOCK_VOUCHER V CROSS JOIN (SELECT 1 AS N UNION ALL SELECT 2) L"
                            " WHERE V.WDATE = :HD AND COALESCE(V.POST_FLAG, 'N') = 'N'"),
                        days);
            });
        out(QStringLiteral("  %1 fund moves posted, %2 vouchers").arg(posted.rows).arg(posted.pairs));
        return (over || mtfOver || revOver || buildOver || postOver) && o.limit(p) > 0 ? 1 : 0;
    });
}
