// bench_zarvo_stock: the Zarvo stock screens against hand-written statements: the Stk holding
// snapshot (target 1.5), a 30-day risk range and a 30-day pledged-stock snapshot range against
// one GROUP BY of DEMATLGR_FO up to the last day (target 3 each), and the deposit and
// allocation report (trading-member view, target 1.5). The ledger is the demo's pledge ledger
// (DEMATLGR_FO) up to its last day; the allocation reads the three money ledgers.
//
//   bench_zarvo_stock (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                     [--clients 200000] [--ledger-rows 20000000] [--repeat 3] [--max-ratio R]
#include <cmath>

#include "DemoSource.h"
#include "core/rules/DateRoutines.h"
#include "firms/zarvo/allocation/Allocation.h"
#include "firms/zarvo/stock/RiskView.h"
#include "firms/zarvo/stock/SegmentCodes.h"
#include "firms/zarvo/stock/StockList.h"
#include "firms/zarvo/stock/StockListings.h"
#include "platform/db/Ddl.h"

using namespace tamvex;
using namespace tamvex::bench;

namespace {

const char* kScroll = "CASE WHEN D.TRXTYPE = 'M' THEN COALESCE(D.INSTR_ID, D.SCROLLNO) ELSE COALESCE(D.INSTR_ID, D.PURPOSE) END";

// The Stk snapshot by hand: one pass over the ledger, grouped per party.
QString handStk(Session& s)
{
    const QString seg = zarvo::stock::segmentCode(zarvo::stock::SegmentMap::Ledger);
    return QStringLiteral(
               "WITH %1, TMX AS (SELECT TMID, EXCHANGE, MIN(CLIENTID) AS CLIENTID FROM TM_MAST GROUP BY TMID, EXCHANGE),"
               " PMX AS (SELECT SHORTNM, MIN(PAR_CODE) AS PAR_CODE FROM SYSADM.PARTYMST WHERE SHORTNM IS NOT NULL GROUP BY SHORTNM),"
               " FX AS (SELECT SHORTCODE, EXCHANGE, MIN(PARTY_CD) AS PARTY_CD FROM COMM.PARTYMST_FIXES WHERE SHORTCODE IS NOT NULL"
               " GROUP BY SHORTCODE, EXCHANGE),"
               " R AS (SELECT RATE_CODE, MAX(CLOS) AS CLOS, MAX(RATE_VAR) AS RV FROM SYSADM.RATEFILE WHERE RDATE = :R GROUP BY RATE_CODE),"
               " C AS (SELECT CLG_SCRIPCD, MAX(CLG_RATE) AS CLG_RATE, MAX(RATE_VAR) AS RV FROM SYSADM.CLGRATE WHERE CDATE = :R"
               " GROUP BY CLG_SCRIPCD),"
               " L AS (SELECT CASE WHEN D.TRX_FLAG = 'N' THEN 'NSDL' ELSE 'CDSL' END AS TYPE, D.TM_ID, D.TRADING_CODE, D.SCRIPCD,"
               " SH.SH_NAME, COALESCE(SH.ISINCODE, D.ISINCODE) AS ISIN, COALESCE(R.CLOS, C.CLG_RATE, 0) AS RATE,"
               " COALESCE(R.RV, C.RV, 0) AS VAR, %2 AS SEG, %3 AS SCROLLNO, D.TRXTYPE, D.DEBIT - D.CREDIT AS Q"
               " FROM SYSADM.DEMATLGR_FO D JOIN SYSADM.SHAREMST SH ON SH.SH_CODE = D.SCRIPCD"
               " LEFT JOIN R ON R.RATE_CODE = D.SCRIPCD LEFT JOIN C ON C.CLG_SCRIPCD = D.SCRIPCD"
               " WHERE D.TRXTYPE IN ('M', 'R') AND D.DDATE <= :D),"
               " S AS (SELECT L.TYPE, COALESCE(TMX.CLIENTID, PMX.PAR_CODE, FX.PARTY_CD) AS PARTY, L.TRADING_CODE, L.SEG, L.SCROLLNO,"
               " L.SCRIPCD, L.SH_NAME, L.ISIN, L.RATE, L.VAR, SUM(CASE WHEN L.TRXTYPE = 'M' THEN L.Q ELSE 0 END) AS PQ,"
               " SUM(CASE WHEN L.TRXTYPE = 'R' THEN L.Q ELSE 0 END) AS RQ FROM L"
               " LEFT JOIN TMX ON TMX.TMID = COALESCE(L.TM_ID, L.TRADING_CODE) AND TMX.EXCHANGE = L.SEG"
               " LEFT JOIN PMX ON PMX.SHORTNM = L.TRADING_CODE LEFT JOIN FX ON FX.SHORTCODE = L.TRADING_CODE AND FX.EXCHANGE = L.SEG"
               " GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 HAVING SUM(L.Q) <> 0)"
               " SELECT S.TYPE, P.PAR_CODE, P.PAR_NAME, P.BRANCHIND, S.TRADING_CODE, S.SEG AS SEGMENT, S.SCROLLNO, S.SCRIPCD, S.SH_NAME,"
               " S.ISIN, S.PQ AS PLDG_QTY, S.RATE, S.PQ * S.RATE AS VALUE, S.VAR, S.PQ * S.RATE * S.VAR / 100.0 AS VALUE_VAR,"
               " S.PQ - S.RQ AS FREE_QTY FROM S LEFT JOIN SYSADM.PARTYMST P ON P.PAR_CODE = S.PARTY")
        .arg(zarvo::stock::tmMastCte(s), seg, QLatin1String(kScroll));
}

// One GROUP BY of the pledges up to the day, valued at one rate date: the risk view's sums.
QString handRiskDay()
{
    const QString seg = zarvo::stock::segmentCode(zarvo::stock::SegmentMap::Approval);
    return QStringLiteral(
               "SELECT SUM(H.Q * COALESCE(R.CLOS, C.CLG_RATE, 0) * COALESCE(CASE WHEN R.RATE_VAR_NEW > 0 THEN R.RATE_VAR_NEW"
               " ELSE R.RATE_VAR_NOELM END, C.RATE_VAR, 0) / 100.0), COUNT(*) FROM ("
               "SELECT D.CLIENTTO, D.TRADING_CODE, D.TM_ID, D.ISINCODE, D.SCRIPCD, %1 AS SEG, SUM(D.DEBIT - D.CREDIT) AS Q"
               " FROM SYSADM.DEMATLGR_FO D WHERE D.TRXTYPE = 'M' AND D.DDATE <= :D AND D.CLIENTTO <> 'MPLEDGE'"
               " AND D.SCRIPCD IN (SELECT SH_CODE FROM SYSADM.SHAREMST) GROUP BY 1, 2, 3, 4, 5, 6 HAVING SUM(D.DEBIT - D.CREDIT) <> 0) H"
               " LEFT JOIN (SELECT RATE_CODE, MAX(CLOS) AS CLOS, MAX(RATE_VAR_NEW) AS RATE_VAR_NEW, MAX(RATE_VAR_NOELM) AS RATE_VAR_NOELM"
               " FROM SYSADM.RATEFILE WHERE RDATE = :R GROUP BY RATE_CODE) R ON R.RATE_CODE = H.SCRIPCD"
               " LEFT JOIN (SELECT CLG_SCRIPCD, MAX(CLG_RATE) AS CLG_RATE, MAX(RATE_VAR) AS RATE_VAR FROM SYSADM.CLGRATE WHERE CDATE = :R"
               " GROUP BY CLG_SCRIPCD) C ON C.CLG_SCRIPCD = H.SCRIPCD WHERE H.CLIENTTO IS NOT NULL")
        .arg(seg);
}

// One GROUP BY of the Sundry clients' pledges up to the day: the snapshot's quantities.
const char* kHandStockDay =
    "SELECT SUM(Q), COUNT(*) FROM (SELECT D.CLIENTTO, D.SCRIPCD, D.SEGMENT, D.EXCHANGE_NEW,"
    " SUM(COALESCE(D.DEBIT, 0) - COALESCE(D.CREDIT, 0)) AS Q FROM SYSADM.DEMATLGR_FO D JOIN SYSADM.PARTYMST P ON P.PAR_CODE = D.CLIENTTO"
    " JOIN SYSADM.SHAREMST SH ON SH.SH_CODE = D.SCRIPCD WHERE D.TRXTYPE = 'M' AND D.DDATE <= :D"
    " AND (D.SCROLLNO IS NULL OR D.SCROLLNO NOT LIKE 'PP%') AND P.GROUPCODE LIKE 'Sundry%'"
    " GROUP BY 1, 2, 3, 4 HAVING SUM(COALESCE(D.DEBIT, 0) - COALESCE(D.CREDIT, 0)) <> 0) X";

// The trading-member view's balances and allocation by hand: each ledger once per account kind.
const char* kHandAllocation =
    "WITH K AS (SELECT CLIENTID FROM SYSADM.TMMASTER UNION SELECT CLIENTID FROM COMM.TMMASTER),"
    " P AS (SELECT PAR_CODE, MARGINACCOUNT FROM SYSADM.PARTYMST WHERE SHORTNM IS NOT NULL AND PAR_CODE IN (SELECT CLIENTID FROM K)),"
    " T AS (SELECT PARTY_CD, COALESCE(CREDIT, 0) - COALESCE(DEBIT, 0) AS A FROM SYSADM.PARTYTRN WHERE WDATE <= :DT AND TRN_TYPE <> 'M'"
    " UNION ALL SELECT PARTY_CD, COALESCE(CREDIT, 0) - COALESCE(DEBIT, 0) FROM CURR.PARTYTRN WHERE WDATE <= :DT AND TRN_TYPE <> 'M'"
    " UNION ALL SELECT PARTY_CD, COALESCE(CREDIT, 0) - COALESCE(DEBIT, 0) FROM COMM.PARTYTRN WHERE WDATE <= :DT AND TRN_TYPE <> 'M'),"
    " B AS (SELECT P.PAR_CODE, SUM(T.A) AS A FROM T JOIN P ON P.PAR_CODE = T.PARTY_CD GROUP BY P.PAR_CODE"
    " UNION ALL SELECT P.PAR_CODE, SUM(T.A) FROM T JOIN P ON P.MARGINACCOUNT = T.PARTY_CD GROUP BY P.PAR_CODE),"
    " AL AS (SELECT M.PAR_CODE, SUM(CASE WHEN E.SEGMENT IN ('NFO', 'NSE-SX') THEN E.CASH_ALLO WHEN E.SEGMENT = 'MCX' THEN E.TOT_COLL"
    " ELSE 0 END) AS A FROM SYSADM.EN_STOCKRPLG E JOIN SYSADM.PARTYMST M ON M.SHORTNM = E.TM WHERE E.WDATE = :RPLG AND E.LIVE IS NULL"
    " AND M.PAR_CODE IN (SELECT CLIENTID FROM K) GROUP BY M.PAR_CODE)"
    " SELECT (SELECT SUM(A) FROM B), (SELECT SUM(A) FROM AL)";

// The allocation of each client by hand (not timed): the report shows it only for the clients it
// lists, those with a balance, margin, securities or deposit row.
const char* kHandAllocationPerClient =
    "SELECT M.PAR_CODE, SUM(CASE WHEN E.SEGMENT IN ('NFO', 'NSE-SX') THEN E.CASH_ALLO WHEN E.SEGMENT = 'MCX' THEN E.TOT_COLL"
    " ELSE 0 END) FROM SYSADM.EN_STOCKRPLG E JOIN SYSADM.PARTYMST M ON M.SHORTNM = E.TM WHERE E.WDATE = :RPLG AND E.LIVE IS NULL"
    " GROUP BY M.PAR_CODE";

}  // namespace

int main(int argc, char** argv)
{
    return runDemoBench(argc, argv, QStringLiteral("The Zarvo stock screens against hand-written statements."), {},
                        [&](const QCommandLineParser& p, const DemoBenchOptions& o, const ConnectInfo& ci) {
        auto made = openDemo(ci, p, o.demo);
        DemoSession bench(ci);
        Session& s = bench.session;
        Db& db = s.db();
        const QDate last = db.scalar(QStringLiteral("SELECT MAX(DDATE) FROM SYSADM.DEMATLGR_FO WHERE TRXTYPE = 'M'")).toDate();
        const QDate rate = db.scalar(QStringLiteral("SELECT MAX(RDATE) FROM SYSADM.RATEFILE WHERE RDATE < :D"), {{"D", last}}).toDate();
        out(QStringLiteral("Holding date %1, rate date %2, %3 pledge ledger rows")
                .arg(last.toString(Qt::ISODate), rate.toString(Qt::ISODate))
                .arg(db.scalar(QStringLiteral("SELECT COUNT(*) FROM SYSADM.DEMATLGR_FO")).toLongLong()));
        bool over = false;
        const auto close = [](double a, double b) { return std::abs(a - b) <= 1e-4 * std::max(1.0, std::abs(b)); };

        // Stk.
        zarvo::stock::StockOptions so;
        so.date = last;
        so.rateDate = rate;
        double oursQty = 0, oursFree = 0, handQty = 0, handFree = 0;
        qint64 oursRows = 0, handRows = 0;
        over |= !compareToYardstick(
            "Stk snapshot", 1.5, o.runs(p),
            [&] {
                const zarvo::stock::Listing l = zarvo::stock::stkSnapshot(s, so);
                oursRows = readRows(db.query(l.sql, l.binds));
            },
            [] {},
            [&] {
                ddl::dropTempTable(db, QStringLiteral("BZS_HOLD"));
                ddl::createTempTableAs(db, QStringLiteral("BZS_HOLD"), handStk(s), {{"D", last}, {"R", rate}});
                handRows = readRows(db.query(QStringLiteral("SELECT * FROM BZS_HOLD")));
            });
        if (const auto r = db.first(QStringLiteral("SELECT SUM(PLDG_QTY), SUM(FREE_QTY) FROM HOLDING_ZRV"))) oursQty = r->num(0), oursFree = r->num(1);
        if (const auto r = db.first(QStringLiteral("SELECT SUM(PLDG_QTY), SUM(FREE_QTY) FROM BZS_HOLD"))) handQty = r->num(0), handFree = r->num(1);
        out(QStringLiteral("  %1 rows, pledged %2, free %3 (by hand %4 rows, %5, %6)")
                .arg(oursRows).arg(oursQty, 0, 'f', 3).arg(oursFree, 0, 'f', 3).arg(handRows).arg(handQty, 0, 'f', 3).arg(handFree, 0, 'f', 3));
        if (!close(oursQty, handQty) || !close(oursFree, handFree) || oursRows != handRows) {
            out(QStringLiteral("  MISMATCH between the snapshot and the hand-written statement"));
            return 1;
        }

        // 30-day ranges.
        const QDate from = last.addDays(-29);
        const QString f = from.toString(QStringLiteral("dd-MM-yyyy")), t = last.toString(QStringLiteral("dd-MM-yyyy"));
        const QDate riskRate = QDate::fromString(PreviousWorkingDay(s, last, 1), QStringLiteral("dd-MM-yyyy"));
        double handValue = 0;
        qint64 handGroups = 0;
        over |= !compareToYardstick(
            "Risk range (30 days)", 3.0, o.runs(p), [&] { zarvo::stock::runRisk(s, f, t); }, [] {},
            [&] {
                const auto r = db.first(handRiskDay(), {{"D", last}, {"R", riskRate}});
                handValue = r->num(0);
                handGroups = r->i64(1);
            });
        const double riskValue = db.scalar(QStringLiteral("SELECT SUM(CASH + NONCASH + UNAPPROVE) FROM SYSADM.RISK_DATA WHERE DT = :D"),
                                           {{"D", last}})
                                     .toDouble();
        out(QStringLiteral("  last day's value %1 (by hand %2 over %3 holdings)").arg(riskValue, 0, 'f', 2).arg(handValue, 0, 'f', 2).arg(handGroups));
        if (!close(riskValue, handValue)) {
            out(QStringLiteral("  MISMATCH between the risk view and the hand-written statement"));
            return 1;
        }
        zarvo::stock::StockListOptions lo;
        lo.from = f;
        lo.to = t;
        double handStock = 0;
        over |= !compareToYardstick(
            "Stock snapshot range (30 days)", 3.0, o.runs(p), [&] { zarvo::stock::runStockList(s, lo); }, [] {},
            [&] {
                const auto r = db.first(QLatin1String(kHandStockDay), {{"D", last}});
                handStock = r->num(0);
                handGroups = r->i64(1);
            });
        const auto ours = db.first(QStringLiteral("SELECT SUM(STOCK), COUNT(*) FROM SYSADM.STOCKLIST_ZRV WHERE WDATE = :D"), {{"D", last}});
        out(QStringLiteral("  last day %1 rows, stock %2 (by hand %3, %4)").arg(ours->i64(1)).arg(ours->num(0), 0, 'f', 3).arg(handGroups).arg(handStock, 0, 'f', 3));
        if (!close(ours->num(0), handStock) || ours->i64(1) != handGroups) {
            out(QStringLiteral("  MISMATCH between the stock snapshot and the hand-written statement"));
            return 1;
        }

        // Deposit and allocation.
        const zarvo::allocation::AllocationDefaults d = zarvo::allocation::allocationDefaults(s);
        const QDate asOn = db.scalar(QStringLiteral("SELECT MAX(WDATE) FROM SYSADM.PARTYTRN")).toDate();
        const zarvo::allocation::AllocationOptions ao{asOn, rate, d.rplgDate, false};
        double oursDeposit = 0, oursAllo = 0, handDeposit = 0, handAllo = 0;
        QSet<QString> listed;
        over |= !compareToYardstick(
            "Deposit and allocation", 1.5, o.runs(p),
            [&] {
                const zarvo::allocation::Report r = zarvo::allocation::allocationReport(s, ao);
                oursDeposit = oursAllo = 0;
                listed.clear();
                for (Result rs = db.query(r.sql, r.binds); rs.next();) {
                    oursDeposit += rs.row().num("DEPOSITTOTAL");
                    oursAllo += rs.row().num("ALLOCATION_TOTAL");
                    listed.insert(rs.row().text("PARTY_CD"));
                }
            },
            [] {},
            [&] {
                const auto r = db.first(QLatin1String(kHandAllocation), {{"DT", asOn}, {"RPLG", d.rplgDate}});
                handDeposit = r->num(0);
                handAllo = r->num(1);
            });
        double listedAllo = 0;
        for (Result rs = db.query(QLatin1String(kHandAllocationPerClient), {{"RPLG", d.rplgDate}}); rs.next();)
            if (listed.contains(rs.row().text(0))) listedAllo += rs.row().num(1);
        out(QStringLiteral("  deposits %1, allocated %2 (by hand %3; %4 to the listed clients, %5 to every member client)")
                .arg(oursDeposit, 0, 'f', 2).arg(oursAllo, 0, 'f', 2).arg(handDeposit, 0, 'f', 2).arg(listedAllo, 0, 'f', 2).arg(handAllo, 0, 'f', 2));
        if (!close(oursDeposit, handDeposit) || !close(oursAllo, listedAllo)) {
            out(QStringLiteral("  MISMATCH between the allocation report and the hand-written statement"));
            return 1;
        }
        return over && o.limit(p) > 0 ? 1 : 0;
    });
}
