// bench_auction_penalty: times the auction penalty posting with GST of a settlement's charges
// (one row per client in the work table, each a GST invoice of up to six ledger rows) and
// prints it as a ratio to one hand-written INSERT ... SELECT of six rows per client, measured
// in the same run on the demo firm.
//
//   bench_auction_penalty (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                         [--clients 200000] [--ledger-rows 20000000] [--tm-clients 9999] [--repeat 3] [--max-ratio R]
//
// The work table holds the first --tm-clients clients of the demo firm with a charge each. The
// demo firm deals from one state, and a state's GST invoice numbers of a month fit their 16
// characters with this posting's prefix up to the serial 9,999: so many invoices at most.
#include "DemoSource.h"
#include "core/schema/work_tables/SecuritiesWorkTables.h"
#include "core/schema/work_tables/TempTable.h"
#include "postings/auction/AuctionPenalty.h"

using namespace tamvex;
using namespace tamvex::bench;

int main(int argc, char** argv)
{
    const QCommandLineOption tmClients{QStringLiteral("tm-clients"), QStringLiteral("Clients charged."), QStringLiteral("N"),
                                       QStringLiteral("9999")};
    return runDemoBench(
        argc, argv, QStringLiteral("Times the auction penalty posting against one hand-written insert."), {tmClients},
        [&](const QCommandLineParser& p, const DemoBenchOptions& opts, const ConnectInfo& ci) {
            auto db = openDemo(ci, p, opts.demo);
            const QDate date = demoAsOn(*db, p, opts.demo);
            DemoSession demo(ci);
            Session& session = demo.session;
            demo.settings.setValue(QLatin1String(auction::kTradingMemberCodeKey), QStringLiteral("12345"));
            Db& con = session.db();
            const QString settNo = QStringLiteral("BNCH01");
            emptyTempTable(con, kPledgeTxn);
            const qint64 charged =
                con.exec(QStringLiteral("INSERT INTO PLEDGE_TXN (CLIENTCODE, NQ_TURN, TOT_CHRG, NARR, BILLNO, SEGMENT, GSTREGNO)"
                                        " SELECT PAR_CODE, 10000, 10 + MOD(LENGTH(PAR_CODE) * 7, 90), CONCAT('Auction Penalty for Dated ',"
                                        " CONCAT(:DT, CONCAT('-BNCH01-', PAR_CODE))), 'AUCT-', 'NSE', GSTREGNO FROM"
                                        " (SELECT PAR_CODE, GSTREGNO FROM SYSADM.PARTYMST WHERE GROUPLEVEL1 = 'Sundry Debtors/Creditors'"
                                        " ORDER BY PAR_CODE LIMIT :N) X"),
                         {{QStringLiteral("DT"), date.toString(QStringLiteral("dd-MM-yyyy"))},
                          {QStringLiteral("N"), p.value(tmClients).toLongLong()}});
            auction::PenaltyPostOptions o;
            o.inputs = {settNo, date.toString(QStringLiteral("dd-MM-yyyy")), QStringLiteral("NSE")};
            o.shown = o.inputs;
            o.postDateText = date.toString(QStringLiteral("dd-MM-yyyy"));
            const auto clear = [&] {
                Transaction tx(con);
                con.exec(QStringLiteral("DELETE FROM SYSADM.PARTYTRN WHERE VALUE_DATE = :D AND SETTNO IN ('BNCH01', 'BNCHH')"),
                         {{QStringLiteral("D"), date}});
                tx.commit();
            };
            out(QStringLiteral("%1: auction penalty posting of %2 clients on %3")
                    .arg(engineName(ci.engine))
                    .arg(charged)
                    .arg(date.toString(Qt::ISODate)));

            // Six rows per client: the charge on the control account and the client, CGST and
            // SGST of the dealing state credited and debited, numbered per dealing state.
            const QString hand = QStringLiteral(
                "INSERT INTO SYSADM.PARTYTRN (PARTY_CD, WDATE, VALUE_DATE, NARR, DEBIT, CREDIT, BILLNO, SETTNO, SEGMENT, TRN_TYPE,"
                " CONTROLNO, ETAX_CLIENT, BROK, BRCODE, CLIENT_STATECD, DEALING_STATECD, GSTNO, GSTBILLNO, GST_TAXABLE_AMT)"
                " SELECT CASE L.LEG WHEN 1 THEN 'GSTPDL' WHEN 2 THEN CONCAT('CGST-', X.DST) WHEN 3 THEN CONCAT('SGST-', X.DST)"
                " ELSE X.CLIENTCODE END, :D, :D, CONCAT(X.NARR, CONCAT('-', X.CLIENTCODE)),"
                " CASE WHEN L.LEG >= 4 THEN CASE WHEN L.LEG = 6 THEN X.TOT_CHRG ELSE ROUND(X.TOT_CHRG * 0.09, 2) END ELSE 0 END,"
                " CASE WHEN L.LEG < 4 THEN CASE WHEN L.LEG = 1 THEN X.TOT_CHRG ELSE ROUND(X.TOT_CHRG * 0.09, 2) END ELSE 0 END,"
                " CONCAT('AUCT-', X.CLIENTCODE), 'BNCHH', 'NSE', 'C', X.RN, CASE WHEN L.LEG < 4 THEN X.CLIENTCODE END,"
                " CASE WHEN L.LEG IN (2, 3) THEN X.TOT_CHRG END, X.BRANCHIND, X.CST, X.DST, X.RN,"
                " CONCAT('AUCT', CONCAT(X.DST, X.RN)), CASE WHEN L.LEG = 6 THEN X.TOT_CHRG END"
                " FROM (SELECT W.CLIENTCODE, W.TOT_CHRG, W.NARR, P.BRANCHIND, NVL(P.GSTSTATECODE, A.DEF_STCODE) AS CST,"
                " NVL(B.STCODE, A.DEF_STCODE) AS DST,"
                " ROW_NUMBER() OVER (PARTITION BY NVL(B.STCODE, A.DEF_STCODE) ORDER BY W.CLIENTCODE) AS RN"
                " FROM PLEDGE_TXN W JOIN SYSADM.PARTYMST P ON P.PAR_CODE = W.CLIENTCODE"
                " LEFT JOIN SYSADM.BRANCHMST B ON B.CODE = P.BRANCHIND"
                " LEFT JOIN (SELECT DEF_STCODE FROM SYSADM.PARA LIMIT 1) A ON 1 = 1) X"
                " CROSS JOIN (SELECT 1 AS LEG UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5"
                " UNION ALL SELECT 6) L");

            std::vector<double> ours, mine;
            qint64 rows = 0, handRows = 0;
            for (int r = 0; r < opts.runs(p); ++r) {
                clear();
                mine.push_back(seconds([&] {
                    Transaction tx(con);
                    handRows = con.exec(hand, {{QStringLiteral("D"), date}});
                    tx.commit();
                }));
                clear();
                ours.push_back(seconds([&] { auction::postPenalty(session, o, &rows); }));
            }
            clear();
            if (rows == 0) throw DbError(QStringLiteral("the posting wrote no row"));
            const double ratio = median(ours) / std::max(median(mine), 1e-6);
            out(QStringLiteral("penalty posting %1 s (%2 rows), hand-written INSERT ... SELECT of six rows per client %3 s (%4"
                               " rows), ratio %5")
                    .arg(median(ours), 0, 'f', 3)
                    .arg(rows)
                    .arg(median(mine), 0, 'f', 3)
                    .arg(handRows)
                    .arg(ratio, 0, 'f', 2));
            if (opts.limit(p) > 0 && ratio > opts.limit(p)) {
                out(QStringLiteral("The posting took more than %1 times the statement.").arg(opts.limit(p)));
                return 1;
            }
            return 0;
        });
}
