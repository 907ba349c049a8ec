#include "firms/zarvo/stock/StockListings.h"

#include <QStringList>
#include <tuple>

#include "core/schema/OwnTable.h"
#include "core/session/Session.h"
#include "core/valuation/HoldingValuation.h"
#include "daily_collateral/tables/ReportTables.h"
#include "firms/zarvo/stock/SegmentCodes.h"
#include "platform/db/Ddl.h"
#include "platform/db/Names.h"
#include "platform/db/PlannerSettings.h"

namespace tamvex::zarvo::stock {
namespace {


valuation::ScripRates ratesOf(const StockOptions& o)
{
    return {sys("RATEFILE"), sys("CLGRATE"), valuation::RateKey::onDate(o.rateDate)};
}

QString value(const QString& qty, const QString& rate, const QString& pct) { return valuation::holdingValue(qty, rate, pct); }

// The scroll number of a ledger row: a pledge's INSTR_ID or SCROLLNO, a re-pledge's INSTR_ID
// or PURPOSE (the scroll number of the pledge it re-pledges).
const char* kScroll =
    "CASE WHEN D.TRXTYPE = 'M' THEN NVL(D.INSTR_ID, D.SCROLLNO) ELSE NVL(D.INSTR_ID, D.PURPOSE) END";

// A box's filter: `cond` on `where` and the box's trimmed text as `bind`, when it holds any.
void addFilter(QString& where, Binds& binds, const QString& box, const QString& cond, const char* bind)
{
    if (box.trimmed().isEmpty()) return;
    where += cond;
    binds.push_back({QLatin1String(bind), box.trimmed()});
}

// The screen's filters on ledger rows of both kinds (alias D, scrip master SH).
QString ledgerFilters(const StockOptions& o, Binds& binds)
{
    QString w;
    addFilter(w, binds, o.tradingCode, QStringLiteral(" AND D.TRADING_CODE = :TC"), "TC");
    addFilter(w, binds, o.tmId, QStringLiteral(" AND D.TM_ID = :TMID"), "TMID");
    addFilter(w, binds, o.scrollNo, QStringLiteral(" AND %1 = :SCROLL").arg(QLatin1String(kScroll)), "SCROLL");
    addFilter(w, binds, o.isin, QStringLiteral(" AND NVL(SH.ISINCODE, D.ISINCODE) = :ISIN"), "ISIN");
    return w;
}

// The rate rows of the rate date, one per scrip, joined to the ledger rows (alias D). SQLite
// reads them from this connection's ZRV_STK_R and ZRV_STK_C (indexed by scrip), so that each
// ledger row finds its scrip's rates by the index. PostgreSQL joins them as subqueries its
// parallel workers can read (they cannot read a temporary table), their binds added to `binds`.
QString rateJoins(Session& s, const StockOptions& o, Binds& binds)
{
    Db& db = s.db();
    const valuation::ScripRates rates = ratesOf(o);
    if (db.engine() == Engine::Postgres) {
        valuation::addRateBinds(rates, binds);
        return valuation::rateJoinsDistinctOn(rates, QStringLiteral("D.SCRIPCD"));
    }
    Binds staged;
    valuation::addRateBinds(rates, staged);
    for (const auto& [table, alias, key] : {std::tuple{"ZRV_STK_R", "R", "RATE_CODE"}, std::tuple{"ZRV_STK_C", "C", "CLG_SCRIPCD"}}) {
        ddl::dropTempTable(db, QLatin1String(table));
        ddl::createTempTableAs(db, QLatin1String(table),
                               QStringLiteral("WITH %1 SELECT * FROM %2").arg(valuation::rateCtes(rates), QLatin1String(alias)), staged);
        db.exec(QStringLiteral("CREATE INDEX %1_IX1 ON %1 (%2)").arg(QLatin1String(table), QLatin1String(key)));
    }
    return QStringLiteral(" LEFT JOIN ZRV_STK_R R ON R.RATE_CODE = D.SCRIPCD LEFT JOIN ZRV_STK_C C ON C.CLG_SCRIPCD = D.SCRIPCD");
}

// Pledge and re-pledge rows up to the date with the scrip master and rates: CTE L.
QString ledgerRows(Session& s, const StockOptions& o, const QString& haircut, const QString& more, Binds& binds)
{
    const valuation::ScripRates rates = ratesOf(o);
    const QString joins = rateJoins(s, o, binds);
    binds.push_back({QStringLiteral("DT"), o.date});
    return QStringLiteral(
               "L AS (SELECT D.TRXTYPE AS TRXTYPE, CASE WHEN D.TRX_FLAG = 'N' THEN 'NSDL' ELSE 'CDSL' END AS TYPE,"
               " D.TM_ID AS TM_ID, D.TRADING_CODE AS TRADING_CODE, D.SCRIPCD AS SCRIPCD, SH.SH_NAME AS SH_NAME,"
               " NVL(SH.ISINCODE, D.ISINCODE) AS ISIN, %1 AS RATE, %2 AS VAR, D.SEGMENT AS SEGMENT,"
               " D.EXCHANGE_NEW AS EXCHANGE_NEW, %3 AS SCROLLNO, D.DEBIT - D.CREDIT AS Q%4"
               " FROM %5 D JOIN %6 SH ON SH.SH_CODE = D.SCRIPCD%7"
               " WHERE D.TRXTYPE IN ('M', 'R') AND D.DDATE <= :DT%8)")
        .arg(valuation::price(rates), haircut, QLatin1String(kScroll), more, sys("DEMATLGR_FO"), sys("SHAREMST"), joins,
             ledgerFilters(o, binds));
}

// One party per member id, short name and exchange code, so that a code found twice in a
// master never counts a holding twice.
QString partyCtes(Session& s)
{
    return QStringLiteral(
               "%1, TMX AS (SELECT TMID, EXCHANGE, MIN(CLIENTID) AS CLIENTID FROM TM_MAST GROUP BY TMID, EXCHANGE),"
               " PMX AS (SELECT SHORTNM, MIN(PAR_CODE) AS PAR_CODE FROM %2 WHERE SHORTNM IS NOT NULL GROUP BY SHORTNM),"
               " FX AS (SELECT SHORTCODE, EXCHANGE, MIN(PARTY_CD) AS PARTY_CD FROM %3 WHERE SHORTCODE IS NOT NULL"
               " GROUP BY SHORTCODE, EXCHANGE)")
        .arg(tmMastCte(s), sys("PARTYMST"), fixedTable("COMM", "PARTYMST_FIXES"));
}

// The party of a row of `alias` with TM_ID, TRADING_CODE and SEG.
QString partyJoins(const QString& alias)
{
    return QStringLiteral(" LEFT JOIN TMX ON TMX.TMID = NVL(%1.TM_ID, %1.TRADING_CODE) AND TMX.EXCHANGE = %1.SEG"
                          " LEFT JOIN PMX ON PMX.SHORTNM = %1.TRADING_CODE"
                          " LEFT JOIN FX ON FX.SHORTCODE = %1.TRADING_CODE AND FX.EXCHANGE = %1.SEG")
        .arg(alias);
}
const char* kParty = "COALESCE(TMX.CLIENTID, PMX.PAR_CODE, FX.PARTY_CD)";

QString typeAndCode(const StockOptions& o, const QString& code, Binds& binds)
{
    QString w;
    const QString type = o.type.trimmed().toUpper();
    if (!type.isEmpty() && type != QLatin1String("BOTH")) {
        w += QStringLiteral(" AND S.TYPE = :TYPE");
        binds.push_back({QStringLiteral("TYPE"), type});
    }
    if (!o.code.trimmed().isEmpty()) {
        w += QStringLiteral(" AND %1 = :CODE").arg(code);
        binds.push_back({QStringLiteral("CODE"), o.code.trimmed()});
    }
    return w;
}

Listing rebuild(Session& s, const QString& select, const Binds& binds, const QString& order)
{
    Db& db = s.db();
    // The grouping of every holding's ledger rows sorts in memory on PostgreSQL.
    Transaction tx(db);
    ddl::dropTempTable(db, QLatin1String(kHoldingTable));
    execSortedGrouping(db, QStringLiteral("CREATE TEMP TABLE %1 AS %2").arg(QLatin1String(kHoldingTable), select), binds, 256);
    tx.commit();
    return {QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(QLatin1String(kHoldingTable), order), {}};
}

QString approvalJoin(const QString& isin, const QString& segment)
{
    return QStringLiteral(" LEFT JOIN %1 A ON A.SEGMENT = %2 AND A.ISIN = %3 AND A.FROM_DATE <= :DT AND A.TO_DATE >= :DT")
        .arg(QStringLiteral("SYSADM.STOCKAPPROVED"), segment, isin);
}

// The approved-stock rows (UCC, EXCHANGE, ISIN, quantities, values, approval) before the
// listing's filters and order; `filtered` applies the screen's boxes.
QString approvedSelect(const StockOptions& o, bool filtered, Binds& binds)
{
    const valuation::ScripRates rates = ratesOf(o);
    const QString exch = segmentCode(SegmentMap::Approval);
    QString tm, where;
    if (filtered) {
        addFilter(tm, binds, o.tmId, QStringLiteral(" AND D.TM_ID = :TMID"), "TMID");
        addFilter(where, binds, o.tradingCode, QStringLiteral(" AND P.TRADING_CODE = :TC"), "TC");
        addFilter(where, binds, o.isin, QStringLiteral(" AND P.ISINCODE = :ISIN"), "ISIN");
        addFilter(where, binds, o.code, QStringLiteral(" AND P.CLIENTTO = :CODE"), "CODE");
    }
    const QString pq = QStringLiteral("P.PQ"), rq = QStringLiteral("NVL(RP.RQ, 0)"), fq = QStringLiteral("(P.PQ - NVL(RP.RQ, 0))");
    return QStringLiteral(
               "SELECT P.CLIENTTO AS CLIENTTO, P.CLIENTTYPE AS CLIENTTYPE, P.EXCH AS EXCHANGE, P.TRADING_CODE AS UCC,"
               " P.SCRIPCD AS SCRIPCODE, SH.ISINCODE AS ISIN, %1 AS PLEDGEQTY, %2 AS REPLEDGEQTY, %3 AS FREEQTY,"
               " P.CLOSEPRICE AS CLOSEPRICE, P.VARIANCE AS VARIANCE, %4 AS PLEDGEVALUEAHC, %5 AS REPLEDGEVALUEAHC,"
               " %6 AS FREEVALUEAHC, NVL(A.FLAG, 'UNAPP') AS FLAG, NVL(A.APPROVED, 'N') AS APPROVALSTATU, A.FLAG AS FLAG"
               " FROM (SELECT D.CLIENTTO AS CLIENTTO, CASE WHEN D.TRADING_CODE = D.TM_ID THEN 'P' ELSE 'C' END AS CLIENTTYPE,"
               " %7 AS EXCH, D.TRADING_CODE AS TRADING_CODE, D.SCRIPCD AS SCRIPCD, D.ISINCODE AS ISINCODE,"
               " SUM(D.DEBIT - D.CREDIT) AS PQ, %8 AS CLOSEPRICE, %9 AS VARIANCE"
               " FROM %10 D%11 WHERE D.TRXTYPE = 'M' AND D.DDATE <= :DT AND D.CLIENTTO <> 'MPLEDGE'%12"
               " GROUP BY D.CLIENTTO, D.TRADING_CODE, D.TM_ID, D.ISINCODE, %8, %9, D.SCRIPCD, %7"
               " HAVING SUM(D.DEBIT - D.CREDIT) <> 0) P"
               " LEFT JOIN (SELECT D.TRADING_CODE AS TRADING_CODE, D.ISINCODE AS ISINCODE, D.SCRIPCD AS SCRIPCD,"
               " %7 AS EXCH, SUM(D.DEBIT - D.CREDIT) AS RQ FROM %10 D WHERE D.TRXTYPE = 'R' AND D.DDATE <= :DT"
               " GROUP BY D.TRADING_CODE, D.ISINCODE, D.SCRIPCD, %7 HAVING SUM(D.DEBIT - D.CREDIT) <> 0) RP"
               " ON RP.EXCH = P.EXCH AND RP.TRADING_CODE = P.TRADING_CODE AND RP.SCRIPCD = P.SCRIPCD AND RP.ISINCODE = P.ISINCODE"
               " JOIN %13 SH ON SH.SH_CODE = P.SCRIPCD%14 WHERE 1 = 1%15")
        .arg(pq, rq, fq, value(pq, QStringLiteral("P.CLOSEPRICE"), QStringLiteral("P.VARIANCE")),
             value(rq, QStringLiteral("P.CLOSEPRICE"), QStringLiteral("P.VARIANCE")),
             value(fq, QStringLiteral("P.CLOSEPRICE"), QStringLiteral("P.VARIANCE")), exch, valuation::price(rates),
             valuation::haircut(rates, valuation::Haircut::PositiveVarNew))
        .arg(sys("DEMATLGR_FO"), valuation::rateJoins(rates, QStringLiteral("D.SCRIPCD")), tm, sys("SHAREMST"),
             approvalJoin(QStringLiteral("P.ISINCODE"), QStringLiteral("P.EXCH")), where);
}

void approvalsReady(Session& s) { ensureTable(s.db(), QStringLiteral("SYSADM"), daily::kStockApproved); }

}  // namespace

QString tmMastCte(Session& s)
{
    return QStringLiteral(
               "TM_MAST AS (SELECT TMID, CLIENTID, EXCHANGE FROM %1 WHERE ACTIVE = 'Y' OR ACTIVE IS NULL"
               " UNION ALL SELECT TMID, CLIENTID, CASE EXCHANGE WHEN 'NFO' THEN 'FO' WHEN 'B' THEN 'CM' ELSE EXCHANGE END"
               " FROM %2 WHERE UCCODE IS NULL"
               " UNION ALL SELECT TMID, CLIENTID, 'CD' FROM %3 WHERE EXCHANGE = 'NSE')")
        .arg(fixedTable("COMM", "TMMASTER"), s.table(QStringLiteral("TMMASTER")), qualified(QStringLiteral("CURR"), QStringLiteral("TMMASTER")));
}

Listing stkSnapshot(Session& s, const StockOptions& o)
{
    Binds binds;
    const valuation::ScripRates rates = ratesOf(o);
    const QString L = ledgerRows(s, o, valuation::haircut(rates, valuation::Haircut::RateVar), QString(), binds);
    const QString tm = o.includeTmId ? QStringLiteral("TM_ID, ") : QString();
    const QString sTm = o.includeTmId ? QStringLiteral("S.TM_ID, ") : QString();
    QString cols = QStringLiteral("S.TYPE AS TYPE, P.PAR_CODE AS PAR_CODE, P.PAR_NAME AS PAR_NAME, P.BRANCHIND AS BRANCHIND, %1"
                                  "S.TRADING_CODE AS TRADING_CODE, S.SEG AS SEGMENT, S.SCROLLNO AS SCROLLNO, S.SCRIPCD AS SCRIPCD,"
                                  " S.SH_NAME AS SH_NAME, S.ISIN AS ISIN, S.PQ AS PLDG_QTY, S.RATE AS RATE, ROUND(S.PQ * S.RATE, 2) AS VALUE,"
                                  " S.VAR AS VAR, ROUND(%2, 2) AS VALUE_VAR")
                       .arg(sTm, value(QStringLiteral("S.PQ"), QStringLiteral("S.RATE"), QStringLiteral("S.VAR")));
    if (!o.onlyPledge)
        cols += QStringLiteral(
            ", S.FQ AS NCL_RPLG_QTY, ROUND(S.FQ * S.RATE, 2) AS NCL_VALUE, S.CQ AS CM_RPLG_QTY, ROUND(S.CQ * S.RATE, 2) AS CM_VALUE,"
            " S.MQ AS MCX_RPLG_QTY, ROUND(S.MQ * S.RATE, 2) AS MCX_VALUE, S.NQ AS NCDEX_RPLG_QTY, ROUND(S.NQ * S.RATE, 2) AS NCDEX_VALUE,"
            " S.PQ - (S.FQ + S.CQ + S.MQ + S.NQ) AS FREE_QTY, ROUND((S.PQ - (S.FQ + S.CQ + S.MQ + S.NQ)) * S.RATE, 2) AS FREE_VALUE");
    const QString sql =
        QStringLiteral(
            "WITH %1, %2,"
            // Groups whose pledges or re-pledges sum to 0 add nothing to a party's row, so one
            // grouping after the party is known gives the rows of the two-step grouping.
            " T AS (SELECT L.*, %3 AS SEG FROM L),"
            " S AS (SELECT T.TYPE AS TYPE, %4 AS PARTY, %6T.TRADING_CODE AS TRADING_CODE, T.SEG AS SEG, T.SCROLLNO AS SCROLLNO,"
            " T.SCRIPCD AS SCRIPCD, T.SH_NAME AS SH_NAME, T.ISIN AS ISIN, T.RATE AS RATE, T.VAR AS VAR,"
            " SUM(CASE WHEN T.TRXTYPE = 'M' THEN T.Q ELSE 0 END) AS PQ,"
            " SUM(CASE WHEN T.TRXTYPE = 'R' AND T.SEG IN ('FO', 'CD') THEN T.Q ELSE 0 END) AS FQ,"
            " SUM(CASE WHEN T.TRXTYPE = 'R' AND T.SEG = 'CM' THEN T.Q ELSE 0 END) AS CQ,"
            " SUM(CASE WHEN T.TRXTYPE = 'R' AND T.SEG = 'MCX' THEN T.Q ELSE 0 END) AS MQ,"
            " SUM(CASE WHEN T.TRXTYPE = 'R' AND T.SEG = 'NCDEX' THEN T.Q ELSE 0 END) AS NQ FROM T%5"
            " GROUP BY T.TYPE, %4, @TMGROUP@T.TRADING_CODE, T.SCRIPCD, T.SH_NAME, T.ISIN, T.RATE, T.VAR, T.SEG, T.SCROLLNO"
            " HAVING SUM(CASE WHEN T.TRXTYPE = 'M' THEN T.Q ELSE 0 END)"
            " + SUM(CASE WHEN T.TRXTYPE = 'R' AND T.SEG IN ('FO', 'CD', 'CM', 'MCX', 'NCDEX') THEN T.Q ELSE 0 END) <> 0)"
            " SELECT %7 FROM S LEFT JOIN %8 P ON P.PAR_CODE = S.PARTY WHERE 1 = 1%9")
            .arg(L, partyCtes(s), segmentCode(SegmentMap::Ledger, QStringLiteral("L")), QLatin1String(kParty),
                 partyJoins(QStringLiteral("T")), o.includeTmId ? QStringLiteral("T.TM_ID AS TM_ID, ") : QString(), cols,
                 sys("PARTYMST"), typeAndCode(o, QStringLiteral("P.PAR_CODE"), binds))
            .replace(QStringLiteral("@TMGROUP@"), o.includeTmId ? QStringLiteral("T.TM_ID, ") : QString());
    return rebuild(s, sql, binds,
                   QStringLiteral("TYPE, PAR_CODE NULLS LAST, %1TRADING_CODE, SEGMENT, SCRIPCD, SCROLLNO").arg(tm));
}

const char* const kMailOrder = "TYPE, PAR_CODE, TRADING_CODE, EXCHANGE, SCRIPCD, SCROLLNO";

Listing mailSnapshot(Session& s, const StockOptions& o)
{
    Binds binds;
    const valuation::ScripRates rates = ratesOf(o);
    const QString more = QStringLiteral(
        ", CASE WHEN D.CLIENTCD IN ('NCLNSDL', 'NCLCDSL') THEN D.DEBIT - D.CREDIT ELSE 0 END AS NCL,"
        " CASE WHEN D.CLIENTCD IN ('MCLNSDL', 'MCLCDSL') THEN D.DEBIT - D.CREDIT ELSE 0 END AS MCL,"
        " CASE WHEN D.CLIENTCD IN ('NCDEXPLG', 'NCDEXCDSL') THEN D.DEBIT - D.CREDIT ELSE 0 END AS NCDX");
    const QString L = ledgerRows(s, o, valuation::haircut(rates, valuation::Haircut::RateVar), more, binds);
    QString opt;
    if (o.includeTmId) opt += QStringLiteral("TM_ID, ");
    opt += QStringLiteral("TRADING_CODE, ");
    if (o.includeSegment) opt += QStringLiteral("SEGMENT, ");
    QString sOpt = opt;
    sOpt.replace(QStringLiteral("TM_ID"), QStringLiteral("S.TM_ID"))
        .replace(QStringLiteral("TRADING_CODE"), QStringLiteral("S.TRADING_CODE"))
        .replace(QStringLiteral("SEGMENT,"), QStringLiteral("S.SEGMENT AS SEGMENT,"));
    QString cols = QStringLiteral("S.TYPE AS TYPE, S.PAR_CODE AS PAR_CODE, S.PAR_NAME AS PAR_NAME, S.BRANCHIND AS BRANCHIND, %1"
                                  "%2 AS EXCHANGE, S.SCROLLNO AS SCROLLNO, S.SCRIPCD AS SCRIPCD, S.SH_NAME AS SH_NAME, S.ISIN AS ISIN,"
                                  " S.PQ AS PLDG_QTY, S.RATE AS RATE, ROUND(S.PQ * S.RATE, 2) AS VALUE, S.VAR AS VAR, ROUND(%3, 2) AS VALUE_VAR")
                       .arg(sOpt, segmentCode(SegmentMap::Ledger, QStringLiteral("S")),
                            value(QStringLiteral("S.PQ"), QStringLiteral("S.RATE"), QStringLiteral("S.VAR")));
    if (!o.onlyPledge)
        cols += QStringLiteral(
            ", S.NQ AS NCL_REPLDG_QTY, ROUND(S.NQ * S.RATE, 2) AS NCL_VALUE, S.MQ AS MCX_REPLDG_QTY, ROUND(S.MQ * S.RATE, 2) AS MCX_VALUE,"
            " S.XQ AS NCDEX_REPLDG_QTY, ROUND(S.XQ * S.RATE, 2) AS NCDEX_VALUE, S.PQ - (S.NQ + S.MQ + S.XQ) AS FREE_QTY,"
            " ROUND((S.PQ - (S.NQ + S.MQ + S.XQ)) * S.RATE, 2) AS FREE_VALUE");
    const QString keys = QStringLiteral("TYPE, TM_ID, TRADING_CODE, SCRIPCD, SH_NAME, ISIN, RATE, VAR, SEGMENT, EXCHANGE_NEW, SCROLLNO");
    const QString sql =
        QStringLiteral(
            "WITH %1,"
            " G AS (SELECT %2, CASE WHEN TRXTYPE = 'M' THEN SUM(Q) ELSE 0 END AS PQ,"
            " CASE WHEN TRXTYPE = 'R' THEN SUM(NCL) ELSE 0 END AS NQ, CASE WHEN TRXTYPE = 'R' THEN SUM(MCL) ELSE 0 END AS MQ,"
            " CASE WHEN TRXTYPE = 'R' THEN SUM(NCDX) ELSE 0 END AS XQ FROM L GROUP BY TRXTYPE, %2 HAVING SUM(Q) <> 0),"
            " PMX AS (SELECT SHORTNM, MIN(PAR_CODE) AS PAR_CODE FROM %3 WHERE SHORTNM IS NOT NULL GROUP BY SHORTNM),"
            " CT AS (SELECT TMID, MIN(CLIENTID) AS CLIENTID, MIN(TMNAME) AS TMNAME FROM %4 WHERE EXCHANGE = 'MCX' GROUP BY TMID),"
            " T AS (SELECT G.*, NVL(PM.PAR_CODE, CT.CLIENTID) AS PAR_CODE, NVL(PM.PAR_NAME, CT.TMNAME) AS PAR_NAME,"
            " PM.BRANCHIND AS BRANCHIND FROM G LEFT JOIN PMX ON PMX.SHORTNM = NVL(G.TM_ID, G.TRADING_CODE)"
            " LEFT JOIN %3 PM ON PM.PAR_CODE = PMX.PAR_CODE LEFT JOIN CT ON CT.TMID = NVL(G.TM_ID, G.TRADING_CODE)),"
            " S AS (SELECT TYPE, PAR_CODE, PAR_NAME, BRANCHIND, %5SCRIPCD, SH_NAME, ISIN, RATE, VAR, EXCHANGE_NEW,"
            " %6SCROLLNO, SUM(PQ) AS PQ, SUM(NQ) AS NQ, SUM(MQ) AS MQ, SUM(XQ) AS XQ FROM T GROUP BY TYPE, PAR_CODE, PAR_NAME,"
            " BRANCHIND, %5SCRIPCD, SH_NAME, ISIN, RATE, VAR, EXCHANGE_NEW, SEGMENT, SCROLLNO"
            " HAVING SUM(PQ) + SUM(NQ) + SUM(MQ) + SUM(XQ) <> 0)"
            " SELECT %7 FROM S WHERE S.PAR_CODE IS NOT NULL%8")
            .arg(L, keys, sys("PARTYMST"), fixedTable("COMM", "TMMASTER"), opt, o.includeSegment ? QString() : QStringLiteral("SEGMENT, "),
                 cols, typeAndCode(o, QStringLiteral("S.PAR_CODE"), binds));
    return rebuild(s, sql, binds, QLatin1String(kMailOrder));
}

Listing mailSlice(const QString& code)
{
    return {QStringLiteral("SELECT * FROM %1 WHERE PAR_CODE = :CODE ORDER BY %2").arg(QLatin1String(kHoldingTable), QLatin1String(kMailOrder)),
            {{QStringLiteral("CODE"), code}}};
}

Listing approvedListing(Session& s, const StockOptions& o)
{
    approvalsReady(s);
    Binds binds{{"DT", o.date}};
    valuation::addRateBinds(ratesOf(o), binds);
    return {approvedSelect(o, true, binds) + QStringLiteral(" ORDER BY 1, 3, 5"), binds};
}

Listing mismatchListing(Session& s, const StockOptions& o)
{
    approvalsReady(s);
    const valuation::ScripRates rates = ratesOf(o);
    Binds binds{{"DT", o.date}};
    valuation::addRateBinds(rates, binds);
    const QString seg = segmentCode(SegmentMap::Ledger);
    const QString hc = valuation::haircutOrNull(rates, valuation::Haircut::PositiveVarNew);
    const QString sql =
        QStringLiteral(
            "SELECT DISTINCT X.TRADING_CODE, X.SEGMENT, X.ISINCODE, X.P, X.R, NVL(X.PVALUE, 0) AS \"NVL(PVALUE,0)\","
            " NVL(X.RVALUE, 0) AS \"NVL(RVALUE,0)\" FROM (SELECT P.TRADING_CODE AS TRADING_CODE, P.EXCH AS SEGMENT,"
            " P.ISINCODE AS ISINCODE, P.PQ AS P, NVL(RP.RQ, 0) AS R, %1 AS PVALUE, %2 AS RVALUE"
            " FROM (SELECT D.CLIENTTO, D.ISINCODE AS ISINCODE, D.SCRIPCD AS SCRIPCD, D.TRADING_CODE AS TRADING_CODE,"
            " %3 AS EXCH, D.TM_ID, SUM(D.DEBIT - D.CREDIT) AS PQ, %4 AS CLOSEPRICE, %5 AS HC FROM %6 D%7"
            " WHERE D.TRXTYPE = 'M' AND D.DDATE <= :DT GROUP BY D.CLIENTTO, D.ISINCODE, D.SCRIPCD, D.TRADING_CODE, %3,"
            " D.TM_ID, %4, %5 HAVING SUM(D.DEBIT - D.CREDIT) <> 0) P"
            " JOIN %8 SH ON SH.SH_CODE = P.SCRIPCD"
            " LEFT JOIN (SELECT D.ISINCODE, D.SCRIPCD AS SCRIPCD, D.TRADING_CODE AS TRADING_CODE, %3 AS EXCH,"
            " SUM(D.DEBIT - D.CREDIT) AS RQ FROM %6 D WHERE D.TRXTYPE = 'R' AND D.DDATE <= :DT"
            " GROUP BY D.ISINCODE, D.SCRIPCD, D.TRADING_CODE, %3 HAVING SUM(D.DEBIT - D.CREDIT) <> 0) RP"
            " ON RP.TRADING_CODE = P.TRADING_CODE AND RP.SCRIPCD = P.SCRIPCD AND RP.EXCH = P.EXCH) X"
            " EXCEPT SELECT Y.UCC, Y.EXCHANGE, Y.ISIN, Y.PLEDGEQTY, Y.REPLEDGEQTY, Y.PLEDGEVALUEAHC, Y.REPLEDGEVALUEAHC"
            " FROM (%9) Y")
            .arg(value(QStringLiteral("P.PQ"), QStringLiteral("P.CLOSEPRICE"), QStringLiteral("P.HC")),
                 value(QStringLiteral("NVL(RP.RQ, 0)"), QStringLiteral("P.CLOSEPRICE"), QStringLiteral("P.HC")), seg,
                 valuation::price(rates), hc, sys("DEMATLGR_FO"), valuation::rateJoins(rates, QStringLiteral("D.SCRIPCD")),
                 sys("SHAREMST"), approvedSelect(o, false, binds));
    return {sql, binds};
}

Listing stockDetail(Session& s, const StockOptions& o)
{
    approvalsReady(s);
    const valuation::ScripRates rates = ratesOf(o);
    Binds binds{{"DT", o.date}};
    valuation::addRateBinds(rates, binds);
    const QString sql =
        QStringLiteral(
            "WITH %1,"
            " G AS (SELECT CASE WHEN D.TRX_FLAG = 'N' THEN 'NSDL' ELSE 'CDSL' END AS TYPE, D.TM_ID AS TM_ID,"
            " D.TRADING_CODE AS TRADING_CODE, D.SCRIPCD AS SCRIPCD, NVL(SH.ISINCODE, D.ISINCODE) AS ISIN, SH.SH_NAME AS SH_NAME,"
            " SUM(D.DEBIT - D.CREDIT) AS QTY, %2 AS RATE, %3 AS VAR, %4 AS SEG FROM %5 D JOIN %6 SH ON SH.SH_CODE = D.SCRIPCD%7"
            " WHERE D.TRXTYPE = 'M' AND D.DDATE <= :DT GROUP BY D.TM_ID, D.TRADING_CODE, D.SCRIPCD, SH.SH_NAME,"
            " NVL(SH.ISINCODE, D.ISINCODE), D.TRX_FLAG, %2, %3, D.SEGMENT, D.EXCHANGE_NEW HAVING SUM(D.DEBIT - D.CREDIT) <> 0),"
            " S AS (SELECT G.TYPE, %8 AS PARTY, G.TRADING_CODE, G.SCRIPCD, G.SH_NAME, G.ISIN, G.RATE, G.VAR, G.SEG,"
            " SUM(G.QTY) AS TOTAL_QTY FROM G%9 GROUP BY G.TYPE, %8, G.TRADING_CODE, G.SCRIPCD, G.SH_NAME, G.ISIN, G.RATE,"
            " G.VAR, G.SEG HAVING SUM(G.QTY) <> 0)"
            " SELECT S.TYPE AS TYPE, P.PAR_CODE AS PAR_CODE, P.PAR_NAME AS PAR_NAME, P.BRANCHIND AS BRANCHIND,"
            " S.TRADING_CODE AS TRADING_CODE, S.SEG AS SEGMENT, S.SCRIPCD AS SCRIPCD, S.SH_NAME AS SH_NAME, S.ISIN AS ISIN,"
            " S.TOTAL_QTY AS TOTAL_QTY, S.RATE AS RATE, ROUND(S.TOTAL_QTY * S.RATE, 2) AS VALUE, S.VAR AS VAR, ROUND(%10, 2) AS VALUE_VAR,"
            " NVL(A.APPROVED, 'N') AS APPROVED FROM S LEFT JOIN %11 P ON P.PAR_CODE = S.PARTY%12"
            " ORDER BY 1, 2 NULLS LAST, 6, 5, 7")
            .arg(partyCtes(s), valuation::price(rates), valuation::haircut(rates, valuation::Haircut::NoElm),
                 segmentCode(SegmentMap::Ledger), sys("DEMATLGR_FO"), sys("SHAREMST"),
                 valuation::rateJoins(rates, QStringLiteral("D.SCRIPCD")), QLatin1String(kParty), partyJoins(QStringLiteral("G")))
            .arg(value(QStringLiteral("S.TOTAL_QTY"), QStringLiteral("S.RATE"), QStringLiteral("S.VAR")), sys("PARTYMST"),
                 approvalJoin(QStringLiteral("S.ISIN"), QStringLiteral("S.SEG")));
    return {sql, binds};
}

Listing cdslRepledgeMismatch(Session& s, const StockOptions& o)
{
    const QDate latest = s.db().scalar(QStringLiteral("SELECT MAX(HOLDINGDATE) FROM %1").arg(sys("CDSL_HOLDINGMST"))).toDate();
    const QDate day = latest.isValid() ? latest : o.date;
    const QString sql =
        QStringLiteral("SELECT ISINCODE, SCRIPCD, SUM(LQ) AS BALL, SUM(FQ) AS REPLEDGE, SUM(LQ) - SUM(FQ) AS DIFF FROM ("
                       "SELECT ISINCODE, SCRIPCD, DEBIT - CREDIT AS LQ, 0 AS FQ FROM %1 WHERE TRXTYPE = 'R' AND DDATE <= :HD"
                       " AND CLIENTDP LIKE '120%' UNION ALL SELECT ISINCODE, SCRIPCD, 0, REPLEDGE FROM %2 WHERE HOLDINGDATE = :HD) X"
                       " GROUP BY ISINCODE, SCRIPCD HAVING SUM(LQ) - SUM(FQ) <> 0 ORDER BY ISINCODE, SCRIPCD")
            .arg(sys("DEMATLGR_FO"), sys("CDSL_HOLDINGMST"));
    return {sql, {{"HD", day}}};
}

}  // namespace tamvex::zarvo::stock
