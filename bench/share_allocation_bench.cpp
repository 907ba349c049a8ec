// bench_share_allocation: times the share allocation's Allocate of a settlement of the
// benchmark's own, in which every client of the demo firm owes a scrip and holds margin and
// re-pledge entries of it, and prints it as a ratio to two hand-written INSERT ... SELECT
// statements (the obligations, then the entries with their running spread) giving the same
// allocation, measured in the same run on the demo firm.
//
//   bench_share_allocation (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                          [--clients 200000] [--ledger-rows 20000000] [--repeat 3] [--max-ratio R]
//                          [--entries 3]
//
// The holding date is a year after the last ledger date; the benchmark's ledger rows carry its
// own settlement and are deleted at the end.
#include "DemoSource.h"
#include "core/schema/work_tables/SecuritiesWorkTables.h"
#include "core/schema/work_tables/TempTable.h"
#include "platform/db/Ddl.h"
#include "postings/share_allocation/ShareAllocation.h"

using namespace tamvex;
using namespace tamvex::bench;

namespace {

const char* const kSett = "BNCHSA";

const TempTable kHandObligations{"BENCH_SA_OBL", kMPledgeFo.layout, {{"BENCH_SA_OBL_IX1", "CLIENTTO, SCRIPCD"}}};
const TempTable kHandEntries{"BENCH_SA_DATA", kMPledgeDataFo.layout, {}};

// What a check compares: rows, quantities and the entries given a re-pledge quantity.
QString summary(Db& db, const QString& obligations, const QString& entries)
{
    const auto o = db.first(QStringLiteral("SELECT COUNT(*), ROUND(SUM(OBLIGATION_PAYIN), 3), ROUND(SUM(M_QTY), 3), ROUND(SUM(R_QTY), 3)"
                                           " FROM %1")
                                .arg(obligations));
    const auto e = db.first(QStringLiteral("SELECT COUNT(*), ROUND(SUM(M_PLEDGE_REL), 3), ROUND(SUM(R_PLEDGE_REL), 3),"
                                           " SUM(CASE WHEN R_PLEDGE_REL > 0 THEN 1 ELSE 0 END),"
                                           " SUM(CASE WHEN R_PLEDGE_REL > 0 THEN ROW_ID * R_PLEDGE_REL ELSE 0 END) FROM %1")
                                .arg(entries));
    return QStringLiteral("%1 obligations (%2 left, %3 M, %4 R), %5 entries (%6 M, %7 R released, %8 given R, %9)")
        .arg(o->text(0), QString::number(o->num(1), 'f', 3), QString::number(o->num(2), 'f', 3), QString::number(o->num(3), 'f', 3),
             e->text(0), QString::number(e->num(1), 'f', 3), QString::number(e->num(2), 'f', 3), e->text(3))
        .arg(QString::number(e->num(4), 'f', 3));
}

}  // namespace

int main(int argc, char** argv)
{
    const QCommandLineOption entriesOpt{QStringLiteral("entries"), QStringLiteral("Pledge entries per client (every second a margin pledge)."),
                                        QStringLiteral("N"), QStringLiteral("3")};
    return runDemoBench(
        argc, argv, QStringLiteral("Times the share allocation's Allocate against two hand-written inserts."), {entriesOpt},
        [&](const QCommandLineParser& p, const DemoBenchOptions& opts, const ConnectInfo& ci) {
            auto db = openDemo(ci, p, opts.demo);
            const QDate date = demoAsOn(*db, p, opts.demo).addYears(1);
            const int perClient = std::max(1, p.value(entriesOpt).toInt());
            DemoSession demo(ci);
            Session& session = demo.session;
            Db& con = session.db();
            const Binds sett{{QStringLiteral("S"), QString::fromLatin1(kSett)}};
            const auto clear = [&] {
                Transaction tx(con);
                con.exec(QStringLiteral("DELETE FROM SYSADM.DEMATLGR WHERE SETTNO = :S"), sett);
                tx.commit();
            };
            clear();
            // Every client owes one of four scrips; its entries are on its UCC as trading code.
            qint64 owed = 0, pledged = 0;
            {
                Transaction tx(con);
                const QString clients = QStringLiteral(
                    "WITH C AS (SELECT PAR_CODE, SHORTNM, ROW_NUMBER() OVER (ORDER BY PAR_CODE) AS RN FROM SYSADM.PARTYMST"
                    " WHERE GROUPLEVEL1 = 'Sundry Debtors/Creditors' AND SHORTNM IS NOT NULL),"
                    " S AS (SELECT SH_CODE, ROW_NUMBER() OVER (ORDER BY SH_CODE) - 1 AS SN FROM"
                    " (SELECT SH_CODE FROM SYSADM.SHAREMST ORDER BY SH_CODE LIMIT 4) X)");
                owed = con.exec(QStringLiteral("INSERT INTO SYSADM.DEMATLGR (SETTNO, TRXTYPE, CLIENTCD, CLIENTTO, SCRIPCD, DEBIT, CREDIT, DDATE)")
                                    + clients
                                    + QStringLiteral(" SELECT :S, 'C', C.PAR_CODE, C.PAR_CODE, S.SH_CODE, 100 + MOD(C.RN * 7, 90), 0, :D"
                                                     " FROM C JOIN S ON S.SN = MOD(C.RN, 4)"),
                                {{QStringLiteral("S"), QString::fromLatin1(kSett)}, {QStringLiteral("D"), date}});
                QStringList ks;
                for (int k = 1; k <= perClient; ++k) ks << QStringLiteral("SELECT %1 AS K").arg(k);
                pledged = con.exec(QStringLiteral("INSERT INTO SYSADM.DEMATLGR (SETTNO, TRXTYPE, CLIENTCD, CLIENTTO, SCRIPCD, DEBIT, CREDIT,"
                                                  " TRADING_CODE, DPM_ID, CLIENTDP, ACNO, DDATE)")
                                       + clients
                                       + QStringLiteral(" SELECT :S, CASE WHEN MOD(K.K, 2) = 0 THEN 'M' ELSE 'R' END, C.PAR_CODE, C.PAR_CODE,"
                                                        " S.SH_CODE, 20 + MOD(C.RN * K.K * 13, 60), 0, C.SHORTNM, CONCAT('BP', K.K),"
                                                        " 'IN300001', '10000001', :D FROM C JOIN S ON S.SN = MOD(C.RN, 4) CROSS JOIN (")
                                       + ks.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(") K"),
                                   {{QStringLiteral("S"), QString::fromLatin1(kSett)}, {QStringLiteral("D"), date}});
                tx.commit();
            }
            ddl::analyze(con, QStringLiteral("SYSADM"), QStringLiteral("DEMATLGR"));
            out(QStringLiteral("%1: share allocation of %2 obligations and %3 pledge entries, holding date %4")
                    .arg(engineName(ci.engine))
                    .arg(owed)
                    .arg(pledged)
                    .arg(date.toString(Qt::ISODate)));

            const QString union_ = QStringLiteral(
                "SELECT CLIENTTO AS CL, SCRIPCD AS SC, 0 AS OB, SUM(CREDIT) AS BENI, 0 AS DIR, 0 AS POA, 0 AS MP, 0 AS RP"
                " FROM SYSADM.DEMATLGR WHERE SETTNO = :S AND TRXTYPE = 'B' AND SCROLLNO IS NOT NULL AND CREDIT > 0 GROUP BY CLIENTTO, SCRIPCD"
                " UNION ALL SELECT CLIENTTO, SCRIPCD, 0, SUM(NVL(DEBIT, 0) - NVL(CREDIT, 0)), 0, 0, 0, 0"
                " FROM SYSADM.DEMATLGR WHERE TRXTYPE = 'B' GROUP BY CLIENTTO, SCRIPCD"
                " UNION ALL SELECT CLIENTCD, SCRIPCD, DEBIT, 0, 0, 0, 0, 0"
                " FROM SYSADM.DEMATLGR WHERE SETTNO = :S AND TRXTYPE = 'C' AND SCROLLDATE IS NULL AND DEBIT > 0"
                " UNION ALL SELECT CLIENTCD, SCRIPCD, 0, 0, SUM(CREDIT), 0, 0, 0"
                " FROM SYSADM.DEMATLGR WHERE SETTNO = :S AND TRXTYPE = 'C' AND SCROLLNO IS NOT NULL AND CREDIT > 0 GROUP BY CLIENTCD, SCRIPCD"
                " UNION ALL SELECT PARTY_CODE, SCRIP_CODE, 0, 0, 0, SUM(HOLDING), 0, 0 FROM SYSADM.DPHOLDINGMST"
                " WHERE PARTY_CODE IS NOT NULL AND WDATE = :D AND CONCAT(BFACTYPE_NEW, BLOCKLOCKFLAG) IN ('21F', '22F')"
                " GROUP BY PARTY_CODE, SCRIP_CODE"
                " UNION ALL SELECT PARTY_CODE, SCRIPCD, 0, 0, 0, SUM(HOLDING), 0, 0 FROM SYSADM.CDSL_HOLDINGMST"
                " WHERE PARTY_CODE IS NOT NULL AND HOLDINGDATE = :D AND BLOCKLOCKFLAG = 'F' GROUP BY PARTY_CODE, SCRIPCD"
                " UNION ALL SELECT P.PAR_CODE, L.SCRIPCD, 0, 0, 0, 0,"
                " CASE WHEN L.TRXTYPE = 'M' THEN NVL(L.DEBIT, 0) - NVL(L.CREDIT, 0) ELSE 0 END,"
                " CASE WHEN L.TRXTYPE = 'R' THEN NVL(L.DEBIT, 0) - NVL(L.CREDIT, 0) ELSE 0 END"
                " FROM SYSADM.DEMATLGR L JOIN SYSADM.PARTYMST P ON P.SHORTNM = L.TRADING_CODE WHERE L.TRXTYPE IN ('M', 'R')");
            const QString handObligations =
                QStringLiteral(
                    "INSERT INTO BENCH_SA_OBL (CLIENTTO, SCRIPCD, OBLIGATION, BENI, DIRECT, POA, OBLIGATION_PAYIN, M_PLEDGE, R_PLEDGE,"
                    " M_QTY, R_QTY) SELECT CL, SC, OB, BENI, DIR, POA, LFT, MP, RP, LEAST(LFT, MP), LEAST(LFT, RP) FROM ("
                    "SELECT CL, SC, ROUND(SUM(OB), 3) AS OB, ROUND(SUM(BENI), 3) AS BENI, ROUND(SUM(DIR), 3) AS DIR,"
                    " ROUND(SUM(POA), 3) AS POA, ROUND(SUM(MP), 3) AS MP, ROUND(SUM(RP), 3) AS RP,"
                    " ROUND(SUM(OB) - SUM(BENI) - SUM(DIR) - SUM(POA), 3) AS LFT FROM (%1) X"
                    " WHERE CL IS NOT NULL AND SC IS NOT NULL GROUP BY CL, SC) Y WHERE LFT > 0")
                    .arg(union_);
            const QString account = QStringLiteral(
                "SELECT CLIENTCD, MIN(CONCAT(DPCODE, DPACNO)) AS DPCD FROM SYSADM.%1"
                " WHERE CLIENTCD IS NOT NULL AND (DPCODE IS NOT NULL OR DPACNO IS NOT NULL) GROUP BY CLIENTCD");
            const QString keys = QStringLiteral("DPCD, CLIENTCD, %1 AS REF, CLIENTID, TRX_FLAG, CLIENTTO, SCRIPCD, TRXTYPE");
            const QString order = QStringLiteral("REF NULLS LAST, CLIENTCD NULLS LAST, CLIENTID NULLS LAST, DPCD NULLS LAST, TRX_FLAG NULLS LAST");
            const QString handEntries =
                QStringLiteral(
                    "INSERT INTO BENCH_SA_DATA (DPCD, CLIENTCD, SCROLLNO, CLIENTID, TRX_FLAG, CLIENTTO, SCRIPCD, M_PLEDGE, R_PLEDGE,"
                    " M_PLEDGE_REL, R_PLEDGE_REL, ROW_ID)"
                    " WITH A AS (%1), B AS (%2), E AS (SELECT L.CLIENTCD, L.SCRIPCD, L.TRXTYPE, NVL(L.DEBIT, 0) AS DR,"
                    " NVL(L.CREDIT, 0) AS CR, L.DPM_ID, L.SCROLLNO, L.CLIENTDP, CONCAT(L.CLIENTDP, L.ACNO) AS CLIENTID, L.TRX_FLAG,"
                    " P.PAR_CODE AS CLIENTTO, NVL(A.DPCD, B.DPCD) AS DPCD FROM SYSADM.DEMATLGR L JOIN SYSADM.PARTYMST P"
                    " ON P.SHORTNM = L.TRADING_CODE LEFT JOIN A ON A.CLIENTCD = L.CLIENTCD LEFT JOIN B ON B.CLIENTCD = L.CLIENTCD"
                    " WHERE L.TRXTYPE IN ('M', 'R')),"
                    " G AS (SELECT DPCD, CLIENTCD, REF, CLIENTID, TRX_FLAG, CLIENTTO, SCRIPCD, TRXTYPE, ROUND(SUM(Q), 3) AS Q FROM ("
                    "SELECT %3, DR - CR AS Q FROM E WHERE TRXTYPE = 'M'"
                    " UNION ALL SELECT %4, DR FROM E WHERE TRXTYPE = 'R' AND DR > 0"
                    " UNION ALL SELECT %3, -CR FROM E WHERE TRXTYPE = 'R' AND CR > 0"
                    ") X GROUP BY TRXTYPE, DPCD, CLIENTCD, REF, CLIENTID, TRX_FLAG, CLIENTTO, SCRIPCD"
                    " HAVING TRXTYPE = 'R' OR SUM(Q) <> 0),"
                    " W AS (SELECT G.*, CASE WHEN G.TRXTYPE = 'M' THEN O.M_QTY ELSE O.R_QTY END AS QTY,"
                    " ROUND(NVL(SUM(G.Q) OVER (PARTITION BY G.CLIENTTO, G.SCRIPCD, G.TRXTYPE ORDER BY %5"
                    " ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0), 3) AS BEFORE,"
                    " ROW_NUMBER() OVER (ORDER BY G.CLIENTTO, G.SCRIPCD, G.TRXTYPE, %5) AS RID"
                    " FROM G LEFT JOIN BENCH_SA_OBL O ON O.CLIENTTO = G.CLIENTTO AND O.SCRIPCD = G.SCRIPCD),"
                    // An entry gives all it holds until the running sum reaches the quantity; that
                    // entry gives the rest, the later ones nothing.
                    " V AS (SELECT W.*, MAX(CASE WHEN ROUND(BEFORE + Q, 3) >= QTY THEN 1 ELSE 0 END) OVER (PARTITION BY CLIENTTO,"
                    " SCRIPCD, TRXTYPE ORDER BY %5 ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING) AS STOPPED FROM W),"
                    " R AS (SELECT V.*, CASE WHEN QTY IS NULL OR QTY = 0 OR STOPPED = 1 THEN 0"
                    " ELSE ROUND(LEAST(Q, QTY - BEFORE), 3) END AS REL FROM V)"
                    " SELECT DPCD, CLIENTCD, REF, CLIENTID, TRX_FLAG, CLIENTTO, SCRIPCD,"
                    " CASE WHEN TRXTYPE = 'M' THEN Q ELSE 0 END, CASE WHEN TRXTYPE = 'R' THEN Q ELSE 0 END,"
                    " CASE WHEN TRXTYPE = 'M' THEN REL ELSE 0 END, CASE WHEN TRXTYPE = 'R' THEN REL ELSE 0 END, RID FROM R")
                    .arg(account.arg(QStringLiteral("SUBCLIENT")), account.arg(QStringLiteral("SUBCLIENT_FO")),
                         keys.arg(QStringLiteral("NVL(DPM_ID, SCROLLNO)")),
                         keys.arg(QStringLiteral("CASE WHEN CLIENTDP LIKE 'IN%' THEN DPM_ID ELSE SCROLLNO END")), order);
            const Binds binds{{QStringLiteral("S"), QString::fromLatin1(kSett)}, {QStringLiteral("D"), date}};
            ensureTempTable(con, kHandObligations);
            ensureTempTable(con, kHandEntries);
            indexTempTable(con, kHandObligations);
            const auto hand = [&] {
                Transaction tx(con);
                emptyTempTable(con, kHandObligations);
                emptyTempTable(con, kHandEntries);
                con.exec(handObligations, binds);
                con.exec(handEntries, binds);
                tx.commit();
            };
            const shalo::ShareAllocationOptions options{QString::fromLatin1(kSett), date.toString(QStringLiteral("dd-MM-yyyy"))};
            const auto ours = [&] {
                if (!shalo::allocateShares(session, options)) throw DbError(QStringLiteral("Allocate refused: ") + demo.ui.messageTexts().join(QStringLiteral("; ")));
            };

            // The same allocation first.
            ours();
            hand();
            const QString mine = summary(con, QString::fromLatin1(kMPledgeFo.name), QString::fromLatin1(kMPledgeDataFo.name));
            const QString theirs = summary(con, QString::fromLatin1(kHandObligations.name), QString::fromLatin1(kHandEntries.name));
            out(QStringLiteral("  Allocate: %1").arg(mine));
            if (mine != theirs) {
                out(QStringLiteral("  statements: %1").arg(theirs));
                clear();
                throw DbError(QStringLiteral("Allocate and the statements disagree"));
            }
            out(QStringLiteral("  yardstick: two hand-written INSERT ... SELECT statements (the obligations, then the entries"
                               " with their running spread) giving the same allocation"));
            const bool ok = compareToYardstick("Allocate", opts.limit(p) > 0 ? opts.limit(p) : 1.5, opts.runs(p), ours, [] {}, hand);
            clear();
            return ok || opts.limit(p) <= 0 ? 0 : 1;
        });
}
