// bench_zarvo_stock: the Zarvo stock screens against hand-written statements: the Stk holding
// snapshot (target 1.5); a 30-day risk range and a 30-day pledged-stock snapshot range (target 3
// each) against deleting the range from a copy of the run's table and writing the same rows with
// one INSERT ... SELECT (the ledger grouped once by holding and day, running sums over the days),
// committed, every stored row of the range then compared; and the deposit and allocation report
// (trading-member view, target 1.5). The ledger is the demo's pledge ledger (DEMATLGR_FO) up to
// its last day; the allocation reads the three money ledgers.
//
//   bench_zarvo_stock (--sqlite DIR | --postgres KEYWORDS | --engine sqlite|postgres)
//                     [--clients 200000] [--ledger-rows 20000000] [--repeat 3] [--max-ratio R]
#include <cmath>

#include "DemoSource.h"
#include "core/rules/DateRoutines.h"
#include "core/valuation/HoldingValuation.h"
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

// The days of a range as the rows of DR (DT, and RD its rate date), each bound: :D0, :R0,
// :D1, :R1...; with `rateDates` empty, the rate date is the latest NG settlement's start
// before the day.
QString dayRows(const std::vector<QDate>& days, const std::vector<QDate>& rateDates, Binds& binds)
{
    QStringList rows;
    for (size_t i = 0; i < days.size(); ++i) {
        binds.push_back({QStringLiteral("D%1").arg(i), days[i]});
        if (rateDates.empty()) {
            rows << QStringLiteral("SELECT :D%1 AS DT").arg(i);
            continue;
        }
        binds.push_back({QStringLiteral("R%1").arg(i), rateDates[i].isValid() ? QVariant(rateDates[i]) : QVariant(QMetaType(QMetaType::QDate))});
        rows << QStringLiteral("SELECT :D%1 AS DT, :R%1 AS RD").arg(i);
    }
    if (!rateDates.empty()) return QStringLiteral("DR AS (%1)").arg(rows.join(QStringLiteral(" UNION ALL ")));
    return QStringLiteral("DS AS (%1), DR AS (SELECT DS.DT, MAX(S.PERIODFROM) AS RD FROM DS LEFT JOIN SYSADM.SETTFILE S"
                          " ON S.SETTNO LIKE 'NG%' AND S.PERIODFROM < DS.DT GROUP BY DS.DT)")
        .arg(rows.join(QStringLiteral(" UNION ALL ")));
}

// The rate row of each scrip and rate date of DR, both rate tables' rows folded to the highest.
const char* kRates =
    " SELECT SC, RD, MAX(CLOS) AS CLOS, MAX(RV) AS RV, MAX(VN) AS VN, MAX(VE) AS VE, MAX(CR) AS CR, MAX(CV) AS CV FROM ("
    "SELECT RATE_CODE AS SC, RDATE AS RD, CLOS, RATE_VAR AS RV, RATE_VAR_NEW AS VN, RATE_VAR_NOELM AS VE, NULL AS CR, NULL AS CV"
    " FROM SYSADM.RATEFILE WHERE RDATE IN (SELECT RD FROM DR)"
    " UNION ALL SELECT CLG_SCRIPCD, CDATE, NULL, NULL, NULL, NULL, CLG_RATE, RATE_VAR FROM SYSADM.CLGRATE"
    " WHERE CDATE IN (SELECT RD FROM DR)) U GROUP BY SC, RD";

// Each holding's position from the counting day D0 of its change until the day before its
// next change (D1), on each day of DR it stands on with a position (X): `keys` the holding,
// `grouped` the statement of its changes by D0 (columns `keys`, D0, Q).
QString positionsOnDays(const QString& keys, const QString& grouped)
{
    return QStringLiteral(
               "H AS (%2), P AS (SELECT H.*, SUM(H.Q) OVER (PARTITION BY %1 ORDER BY H.D0) AS POS,"
               " LEAD(H.D0) OVER (PARTITION BY %1 ORDER BY H.D0) AS D1 FROM H),"
               " X AS (SELECT DR.DT, DR.RD, P.* FROM P JOIN DR ON DR.DT >= P.D0 AND (P.D1 IS NULL OR DR.DT < P.D1) WHERE P.POS <> 0)")
        .arg(keys, grouped);
}

// The risk view's rows of the days by hand into BZR_RISK: the pledges grouped once by holding
// and counting day, each day's value at its rate date (BZR_RATE) summed per client, client
// type and segment into the approved list's categories (BZR_APPROVED).
QString handRisk(const QString& days)
{
    const QString seg = zarvo::stock::segmentCode(zarvo::stock::SegmentMap::Approval);
    return QStringLiteral(
               "INSERT INTO SYSADM.BZR_RISK (DT, CODE, CLIENT_TYPE, EXCH, CASH, NONCASH, UNAPPROVE)"
               " WITH %1, %2,"
               " V AS (SELECT X.DT, X.CLIENTTO, CASE WHEN X.TRADING_CODE = X.TM_ID THEN 'P' ELSE 'C' END AS CT, COALESCE(X.SEG, '*') AS EXCH,"
               " X.SEG, X.ISINCODE, X.POS * COALESCE(Z.CLOS, Z.CR, 0) * COALESCE(CASE WHEN Z.VN > 0 THEN Z.VN ELSE Z.VE END, Z.CV, 0)"
               " / 100.0 AS VAL FROM X LEFT JOIN BZR_RATE Z ON Z.SC = X.SCRIPCD AND Z.RD = X.RD)"
               " SELECT V.DT, V.CLIENTTO, V.CT, V.EXCH, SUM(CASE WHEN A.FLAG = 'CASH' THEN V.VAL ELSE 0 END),"
               " SUM(CASE WHEN A.FLAG = 'NONCASH' THEN V.VAL ELSE 0 END),"
               " SUM(CASE WHEN A.ISIN IS NULL OR A.FLAG = 'UNAPPROVE' THEN V.VAL ELSE 0 END) FROM V"
               " LEFT JOIN BZR_APPROVED A ON A.SEGMENT = V.SEG AND A.ISIN = V.ISINCODE AND A.FROM_DATE <= V.DT AND A.TO_DATE >= V.DT"
               " GROUP BY V.DT, V.CLIENTTO, V.CT, V.EXCH")
        .arg(days,
             positionsOnDays(QStringLiteral("H.CLIENTTO, H.TRADING_CODE, H.TM_ID, H.ISINCODE, H.SCRIPCD, H.SEG"),
                             QStringLiteral("SELECT D.CLIENTTO, D.TRADING_CODE, D.TM_ID, D.ISINCODE, D.SCRIPCD, %1 AS SEG,"
                                            " CASE WHEN D.DDATE <= :F THEN :F ELSE D.DDATE END AS D0, SUM(D.DEBIT - D.CREDIT) AS Q"
                                            " FROM SYSADM.DEMATLGR_FO D WHERE D.TRXTYPE = 'M' AND D.DDATE <= :T AND D.CLIENTTO <> 'MPLEDGE'"
                                            " AND D.SCRIPCD IN (SELECT SH_CODE FROM SYSADM.SHAREMST) GROUP BY 1, 2, 3, 4, 5, 6, 7")
                                 .arg(seg)));
}

// The pledged-stock snapshot's rows of the days by hand into BZR_STOCK: the Sundry clients'
// pledges grouped once by holding and counting day, each day's row valued at its rate date.
QString handStock(const QString& days)
{
    return QStringLiteral(
               "INSERT INTO SYSADM.BZR_STOCK (WDATE, CODE, SCRIPCD, SH_NAME, RATE, VAR, STOCK, STOCKVAL, TYPE, ISIN)"
               " WITH %1, %2 SELECT X.DT, X.CODE, X.SCRIPCD, SH.SH_NAME, COALESCE(Z.CLOS, Z.CR, 0), COALESCE(Z.RV, Z.CV, 100), X.POS,"
               " ROUND(X.POS * COALESCE(Z.CLOS, Z.CR, 0) * COALESCE(Z.RV, Z.CV, 100) / 100.0, 2), %3, SH.ISINCODE"
               " FROM X JOIN SYSADM.SHAREMST SH ON SH.SH_CODE = X.SCRIPCD LEFT JOIN BZR_RATE Z ON Z.SC = X.SCRIPCD AND Z.RD = X.RD")
        .arg(days,
             positionsOnDays(QStringLiteral("H.CODE, H.SCRIPCD, H.SEGMENT, H.EXCHANGE_NEW"),
                             QStringLiteral("SELECT D.CLIENTTO AS CODE, D.SCRIPCD, D.SEGMENT, D.EXCHANGE_NEW,"
                                            " CASE WHEN D.DDATE <= :F THEN :F ELSE D.DDATE END AS D0,"
                                            " SUM(COALESCE(D.DEBIT, 0) - COALESCE(D.CREDIT, 0)) AS Q FROM SYSADM.DEMATLGR_FO D"
                                            " JOIN SYSADM.PARTYMST P ON P.PAR_CODE = D.CLIENTTO WHERE D.TRXTYPE = 'M' AND D.DDATE <= :T"
                                            " AND (D.SCROLLNO IS NULL OR D.SCROLLNO NOT LIKE 'PP%') AND P.GROUPCODE LIKE 'Sundry%'"
                                            " GROUP BY 1, 2, 3, 4, 5")),
             zarvo::stock::segmentCode(zarvo::stock::SegmentMap::StockList, QStringLiteral("X")));
}

// A yardstick's whole write in one transaction: the rates of the days (and the approvals of
// the range) into indexed work tables, the range deleted from `copy`, `insert`; the rows written.
qint64 writeByHand(Db& db, const QString& copy, const char* date, const QString& days, const QString& insert, const Binds& binds,
                   bool approvals)
{
    Transaction tx(db);
    ddl::dropTempTable(db, QStringLiteral("BZR_RATE"));
    ddl::createTempTableAs(db, QStringLiteral("BZR_RATE"), QStringLiteral("WITH %1%2").arg(days, QLatin1String(kRates)), binds);
    ddl::createTempIndex(db, QStringLiteral("BZR_RATE_IX1"), QStringLiteral("BZR_RATE"), {QStringLiteral("SC"), QStringLiteral("RD")});
    if (approvals) {
        ddl::dropTempTable(db, QStringLiteral("BZR_APPROVED"));
        ddl::createTempTableAs(db, QStringLiteral("BZR_APPROVED"),
                               QStringLiteral("SELECT SEGMENT, ISIN, FLAG, FROM_DATE, TO_DATE FROM SYSADM.STOCKAPPROVED WHERE FROM_DATE <= :T"
                                              " AND TO_DATE >= :F AND SEGMENT IS NOT NULL AND ISIN IS NOT NULL"),
                               binds);
        ddl::createTempIndex(db, QStringLiteral("BZR_APPROVED_IX1"), QStringLiteral("BZR_APPROVED"),
                             {QStringLiteral("SEGMENT"), QStringLiteral("ISIN")});
    }
    db.exec(QStringLiteral("DELETE FROM SYSADM.%1 WHERE %2 >= :F AND %2 <= :T").arg(copy, QLatin1String(date)), binds);
    const qint64 n = db.exec(insert, binds);
    tx.commit();
    return n;
}

// A copy of a stored table's layout and index in SYSADM for a yardstick to write.
void makeCopy(Db& db, const QString& name, const OwnTable& like, const QStringList& indexColumns)
{
    ddl::dropTable(db, QStringLiteral("SYSADM"), name);
    ddl::createTable(db, QStringLiteral("SYSADM"), name, QLatin1String(like.layout));
    ddl::createIndex(db, QStringLiteral("SYSADM"), name + QStringLiteral("_IX1"), name, indexColumns);
}

// The rows of the range in both tables grouped by day and `keys`, with the sums of `amounts`:
// the groups of `ours`, of `hand`, and of both that agree (as many rows, sums within a paisa).
struct Agreement {
    qint64 ours = 0, hand = 0, same = 0;
    bool ok() const { return ours == hand && same == ours; }
};
Agreement agree(Db& db, const QString& ours, const QString& hand, const QString& date, const QStringList& keys, const QStringList& amounts,
                const Binds& range)
{
    QStringList cols{date}, group{date}, on{QStringLiteral("A.%1 = B.%1").arg(date)}, diff;
    for (const QString& k : keys) {
        cols << QStringLiteral("COALESCE(%1, '-') AS %1").arg(k);
        group << QStringLiteral("COALESCE(%1, '-')").arg(k);
        on << QStringLiteral("A.%1 = B.%1").arg(k);
    }
    for (const QString& a : amounts) {
        cols << QStringLiteral("SUM(%1) AS %1").arg(a);
        diff << QStringLiteral("ABS(COALESCE(A.%1, 0) - COALESCE(B.%1, 0)) <= 0.011").arg(a);
    }
    const auto grouped = [&](const QString& table) {
        return QStringLiteral("SELECT %1, COUNT(*) AS N FROM %2 WHERE %3 >= :F AND %3 <= :T GROUP BY %4")
            .arg(cols.join(QStringLiteral(", ")), table, date, group.join(QStringLiteral(", ")));
    };
    Agreement a;
    a.ours = db.scalar(QStringLiteral("SELECT COUNT(*) FROM (%1) X").arg(grouped(ours)), range).toLongLong();
    a.hand = db.scalar(QStringLiteral("SELECT COUNT(*) FROM (%1) X").arg(grouped(hand)), range).toLongLong();
    a.same = db.scalar(QStringLiteral("SELECT COUNT(*) FROM (%1) A JOIN (%2) B ON %3 WHERE A.N = B.N AND %4")
                           .arg(grouped(ours), grouped(hand), on.join(QStringLiteral(" AND ")), diff.join(QStringLiteral(" AND "))),
                       range)
                 .toLongLong();
    return a;
}

// The trading-member view by hand: its balances and allocation, each ledger once per account
// kind, only the members' own and margin accounts' rows read (as the run reads them, by party),
// and the count of the clients it lists.
QString handAllocation(const valuation::ScripRates& rates)
{
    QString margin, held;
    for (const char* l : {"SYSADM.PARTYTRN", "CURR.PARTYTRN", "COMM.PARTYTRN"})
        margin += QStringLiteral("%1SELECT PARTY_CD FROM %2 WHERE TRN_TYPE = 'M' AND WDATE <= :DT AND PARTY_CD IN (SELECT PAR_CODE FROM P)")
                      .arg(margin.isEmpty() ? QString() : QStringLiteral(" UNION "), QLatin1String(l));
    for (const char* l : {"SYSADM.DEMATLGR_FO", "SYSADM.DEMATLGR"})
        held += QStringLiteral(" UNION SELECT D.CLIENTTO FROM %1 D JOIN PR ON PR.SH_CODE = D.SCRIPCD WHERE D.TRXTYPE = 'M' AND D.DDATE <= :DT"
                               " AND (D.SCROLLNO IS NULL OR D.SCROLLNO NOT LIKE 'PP%') AND D.CLIENTTO IN (SELECT PAR_CODE FROM S)"
                               " GROUP BY D.CLIENTTO, D.SCRIPCD%2 HAVING SUM(D.DEBIT - D.CREDIT) <> 0")
                    .arg(QLatin1String(l), qstrcmp(l, "SYSADM.DEMATLGR_FO") == 0 ? QStringLiteral(", D.SEGMENT, D.EXCHANGE_NEW") : QString());
    return QStringLiteral(
        "WITH K AS (SELECT CLIENTID FROM SYSADM.TMMASTER UNION SELECT CLIENTID FROM COMM.TMMASTER),"
        " P AS (SELECT PAR_CODE, MARGINACCOUNT FROM SYSADM.PARTYMST WHERE SHORTNM IS NOT NULL AND PAR_CODE IN (SELECT CLIENTID FROM K)),"
        " Q AS (SELECT PAR_CODE AS C FROM P UNION SELECT MARGINACCOUNT FROM P),"
        " T AS (SELECT PARTY_CD, COALESCE(CREDIT, 0) - COALESCE(DEBIT, 0) AS A FROM SYSADM.PARTYTRN WHERE WDATE <= :DT AND TRN_TYPE <> 'M'"
        " AND PARTY_CD IN (SELECT C FROM Q)"
        " UNION ALL SELECT PARTY_CD, COALESCE(CREDIT, 0) - COALESCE(DEBIT, 0) FROM CURR.PARTYTRN WHERE WDATE <= :DT AND TRN_TYPE <> 'M'"
        " AND PARTY_CD IN (SELECT C FROM Q)"
        " UNION ALL SELECT PARTY_CD, COALESCE(CREDIT, 0) - COALESCE(DEBIT, 0) FROM COMM.PARTYTRN WHERE WDATE <= :DT AND TRN_TYPE <> 'M'"
        " AND PARTY_CD IN (SELECT C FROM Q)),"
        " B AS (SELECT P.PAR_CODE, SUM(T.A) AS A FROM T JOIN P ON P.PAR_CODE = T.PARTY_CD GROUP BY P.PAR_CODE"
        " UNION ALL SELECT P.PAR_CODE, SUM(T.A) FROM T JOIN P ON P.MARGINACCOUNT = T.PARTY_CD GROUP BY P.PAR_CODE),"
        " AL AS (SELECT M.PAR_CODE, SUM(CASE WHEN E.SEGMENT IN ('NFO', 'NSE-SX') THEN E.CASH_ALLO WHEN E.SEGMENT = 'MCX' THEN E.TOT_COLL"
        " ELSE 0 END) AS A FROM SYSADM.EN_STOCKRPLG E JOIN SYSADM.PARTYMST M ON M.SHORTNM = E.TM WHERE E.WDATE = :RPLG AND E.LIVE IS NULL"
        " AND M.PAR_CODE IN (SELECT CLIENTID FROM K) GROUP BY M.PAR_CODE),"
        // The clients listed: a balance, a margin row, a Sundry member's priced pledged
        // holding or a live FDR.
        " S AS (SELECT PAR_CODE FROM SYSADM.PARTYMST WHERE GROUPCODE LIKE 'Sundry%' AND PAR_CODE IN (SELECT CLIENTID FROM K)),"
        " PR AS (SELECT M.SH_CODE FROM SYSADM.SHAREMST M%1 WHERE %2 <> 0),"
        " L AS (SELECT PAR_CODE AS C FROM B UNION %3%4 UNION SELECT SUBSTR(HEAD, 2, 12) FROM SYSADM.FDR WHERE MATUREDATE > :TODAY)"
        " SELECT (SELECT SUM(A) FROM B), (SELECT SUM(A) FROM AL), (SELECT COUNT(*) FROM L WHERE C IN (SELECT CLIENTID FROM K))")
        .arg(valuation::rateJoins(rates, QStringLiteral("M.SH_CODE")), valuation::price(rates), margin, held);
}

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
        out(QStringLiteral("  yardstick: one CREATE TEMP TABLE ... AS of the ledger up to the day grouped per party and holding, valued,"
                           " read back"));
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

        // 30-day ranges: each yardstick deletes the range from a copy of the run's table (same
        // layout and index) and writes the same rows with one INSERT ... SELECT, committed.
        const QDate from = last.addDays(-29);
        const QString f = from.toString(QStringLiteral("dd-MM-yyyy")), t = last.toString(QStringLiteral("dd-MM-yyyy"));
        const Binds range{{"F", from}, {"T", last}};
        std::vector<QDate> days;
        for (QDate d = from; d <= last; d = d.addDays(1)) days.push_back(d);
        const auto report = [&](const char* what, const Agreement& a) {
            out(QStringLiteral("  %1 groups of day and key, by hand %2, %3 alike").arg(a.ours).arg(a.hand).arg(a.same));
            if (!a.ok()) out(QStringLiteral("  MISMATCH between the %1 and the hand-written statement").arg(QLatin1String(what)));
            return a.ok();
        };
        makeCopy(db, QStringLiteral("BZR_RISK"), zarvo::stock::kRiskData, {QStringLiteral("DT"), QStringLiteral("CODE")});
        makeCopy(db, QStringLiteral("BZR_STOCK"), zarvo::stock::kStockList, {QStringLiteral("WDATE"), QStringLiteral("CODE")});
        out(QStringLiteral("  yardstick: in one transaction the days' rates and the range's approvals into indexed work tables, the range"
                           " deleted from a copy of RISK_DATA with its index, one INSERT ... SELECT of the days' rows (the ledger grouped"
                           " once by holding and day, running sums over the days), committed"));
        handRows = 0;
        over |= !compareToYardstick(
            "Risk range (30 days)", 3.0, o.runs(p), [&] { zarvo::stock::runRisk(s, f, t); }, [] {},
            [&] {
                std::vector<QDate> rateDates;
                for (const QDate& d : days) rateDates.push_back(QDate::fromString(PreviousWorkingDay(s, d, 1), QStringLiteral("dd-MM-yyyy")));
                Binds b = range;
                const QString dr = dayRows(days, rateDates, b);
                handRows = writeByHand(db, QStringLiteral("BZR_RISK"), "DT", dr, handRisk(dr), b, true);
            });
        out(QStringLiteral("  %1 rows written").arg(handRows));
        if (!report("risk view", agree(db, QStringLiteral("SYSADM.RISK_DATA"), QStringLiteral("SYSADM.BZR_RISK"), QStringLiteral("DT"),
                                       {QStringLiteral("CODE"), QStringLiteral("CLIENT_TYPE"), QStringLiteral("EXCH")},
                                       {QStringLiteral("CASH"), QStringLiteral("NONCASH"), QStringLiteral("UNAPPROVE")}, range)))
            return 1;
        out(QStringLiteral("  yardstick: in one transaction the days' rates into an indexed work table, the range deleted from a copy"
                           " of STOCKLIST_ZRV with its index, one INSERT ... SELECT of the days' rows (the ledger grouped once by holding"
                           " and day, running sums over the days), committed"));
        zarvo::stock::StockListOptions lo;
        lo.from = f;
        lo.to = t;
        over |= !compareToYardstick(
            "Stock snapshot range (30 days)", 3.0, o.runs(p), [&] { zarvo::stock::runStockList(s, lo); }, [] {},
            [&] {
                Binds b = range;
                const QString dr = dayRows(days, {}, b);
                handRows = writeByHand(db, QStringLiteral("BZR_STOCK"), "WDATE", dr, handStock(dr), b, false);
            });
        out(QStringLiteral("  %1 rows written").arg(handRows));
        if (!report("stock snapshot",
                    agree(db, QStringLiteral("SYSADM.STOCKLIST_ZRV"), QStringLiteral("SYSADM.BZR_STOCK"), QStringLiteral("WDATE"),
                          {QStringLiteral("CODE"), QStringLiteral("SCRIPCD"), QStringLiteral("SH_NAME"), QStringLiteral("TYPE"), QStringLiteral("ISIN")},
                          {QStringLiteral("STOCK"), QStringLiteral("STOCKVAL"), QStringLiteral("RATE"), QStringLiteral("VAR")}, range)))
            return 1;
        for (const char* copy : {"BZR_RISK", "BZR_STOCK"}) ddl::dropTable(db, QStringLiteral("SYSADM"), QLatin1String(copy));

        // Deposit and allocation.
        const zarvo::allocation::AllocationDefaults d = zarvo::allocation::allocationDefaults(s);
        const QDate asOn = db.scalar(QStringLiteral("SELECT MAX(WDATE) FROM SYSADM.PARTYTRN")).toDate();
        const zarvo::allocation::AllocationOptions ao{asOn, rate, d.rplgDate, false};
        double oursDeposit = 0, oursAllo = 0, handDeposit = 0, handAllo = 0;
        QSet<QString> listed;
        valuation::ScripRates rates{QStringLiteral("SYSADM.RATEFILE"), QStringLiteral("SYSADM.CLGRATE"), valuation::RateKey::onDate(rate)};
        Binds handBinds{{"DT", asOn}, {"RPLG", d.rplgDate}, {"TODAY", s.today()}};
        valuation::addRateBinds(rates, handBinds);
        const QString hand = handAllocation(rates);
        qint64 handListed = 0;
        out(QStringLiteral("  yardstick: one statement of the members' balances over their rows of the three money ledgers, their allocation"
                           " and the clients listed (a balance, a margin row, a priced pledged holding or a live FDR; the report writes"
                           " nothing)"));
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
                const auto r = db.first(hand, handBinds);
                handDeposit = r->num(0);
                handAllo = r->num(1);
                handListed = r->i64(2);
            });
        double listedAllo = 0;
        for (Result rs = db.query(QLatin1String(kHandAllocationPerClient), {{"RPLG", d.rplgDate}}); rs.next();)
            if (listed.contains(rs.row().text(0))) listedAllo += rs.row().num(1);
        out(QStringLiteral("  deposits %1, allocated %2 (by hand %3; %4 to the listed clients, %5 to every member client)")
                .arg(oursDeposit, 0, 'f', 2).arg(oursAllo, 0, 'f', 2).arg(handDeposit, 0, 'f', 2).arg(listedAllo, 0, 'f', 2).arg(handAllo, 0, 'f', 2));
        out(QStringLiteral("  %1 clients listed (by hand %2)").arg(listed.size()).arg(handListed));
        if (!close(oursDeposit, handDeposit) || !close(oursAllo, listedAllo) || listed.size() != handListed) {
            out(QStringLiteral("  MISMATCH between the allocation report and the hand-written statement"));
            return 1;
        }
        return over && o.limit(p) > 0 ? 1 : 0;
    });
}
