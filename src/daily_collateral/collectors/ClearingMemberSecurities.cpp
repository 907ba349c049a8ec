// The clearing-member collector's securities side: the F&O securities ledger of the period
// moved into this connection's work table once, each day's holdings from it, valued at the
// day's rate date; and the pledged warehouse receipts.
#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "daily_collateral/chain/CalcRun.h"
#include "daily_collateral/collectors/ClearingMember.h"
#include "daily_collateral/collectors/SecuritiesWork.h"
#include "daily_collateral/collectors/StagingParts.h"
#include "daily_collateral/collectors/StagingRun.h"
#include "daily_collateral/collectors/StagingTables.h"
#include "platform/db/Dialect.h"

namespace tamvex::daily::staging {

namespace {

// The period's movements up to its last day, summed per holding and DAY (the report date for
// the movements up to it, else their own date).
const char* const kCmbMoves = "DC_CMB_MOVES";
// The holdings up to the day.
const char* const kCmbHoldings = "DC_CMB_HOLDINGS";
const char* const kCmbHoldingKeys =
    "TRXTYPE, CLIENTTO, SCRIPCD, ISINCODE, SEGMENT, EXCHANGE_NEW, SHARE_TYPE, TRADING_CODE, TM_ID, LANTO";
const char* const kCmbHoldingLayout =
    "TRXTYPE VARCHAR2(2), CLIENTTO VARCHAR2(25), SCRIPCD VARCHAR2(25), ISINCODE VARCHAR2(25), SEGMENT VARCHAR2(30),"
    " EXCHANGE_NEW VARCHAR2(10), SHARE_TYPE VARCHAR2(10), TRADING_CODE VARCHAR2(25), TM_ID VARCHAR2(25), LANTO NUMBER";

enum class CmbMap { S1, S2, S3 };

// The segment code of a holding from its ledger segment (first two letters in upper case).
QString cmbSegment(CmbMap map, const QString& a)
{
    const QString two = QStringLiteral("UPPER(SUBSTR(%1.SEGMENT, 1, 2))").arg(a);
    const QString empty = map == CmbMap::S3 ? QStringLiteral("NULL") : QStringLiteral("'FO'");
    const QString commodity = map == CmbMap::S1 ? QStringLiteral("'MCX'") : QStringLiteral("NVL(%1.EXCHANGE_NEW, 'MCX')").arg(a);
    return QStringLiteral("CASE WHEN %1.SEGMENT IS NULL THEN %2 WHEN %1.SEGMENT = 'FO' OR %3 IN ('AL', 'FU') THEN 'FO'"
                          " WHEN %1.SEGMENT = 'CD' OR %3 = 'CU' THEN 'CD' WHEN %3 = 'CO' THEN %4 ELSE %1.SEGMENT END")
        .arg(a, empty, two, commodity);
}

// "P" for the member's own holdings: trading code equal to the member id (an empty code as
// "1", an empty id as "A"), or "OWN" or "PRO" in any letter case.
const QString kCmbProprietary =
    QStringLiteral("CASE WHEN NVL(F.TRADING_CODE, '1') = NVL(F.TM_ID, 'A') OR UPPER(F.TRADING_CODE) IN ('OWN', 'PRO') THEN 'P' ELSE 'C' END");

// One part of a valued holding: the rows of F that `from` selects, grouped per party, scrip,
// ledger segment (and under S2 its exchange), share type, account type (and trading code);
// groups whose quantity x price is 0 dropped. Yields CODE, EXCH, SH_TYPE, ACTYPE, TCODE,
// SCRIPCD, VALUE.
struct CmbPart {
    QString code;     // over the joined party
    QString from;     // " FROM DC_CMB_HOLDINGS F JOIN ... WHERE ..."
    QString actype;   // over F
    CmbMap map = CmbMap::S1;
    QString exch;     // a fixed segment instead of the map
    bool tradingCode = false;
};

QString cmbPart(const CmbPart& p)
{
    const QString exchangeNew = p.map == CmbMap::S2 ? QStringLiteral("F.EXCHANGE_NEW") : QStringLiteral("NULL");
    const QString tcode = p.tradingCode ? QStringLiteral("NVL(F.TRADING_CODE, F.TM_ID)") : QStringLiteral("NULL");
    return QStringLiteral(
               "SELECT G.CODE AS CODE, %1 AS EXCH, G.SH_TYPE AS SH_TYPE, G.ACTYPE AS ACTYPE, G.TCODE AS TCODE, G.SCRIPCD AS SCRIPCD,"
               " G.QTY * P.PRICE * P.PCT / 100.0 AS VALUE"
               " FROM (SELECT A.CODE, A.SCRIPCD, A.SEGMENT, A.EXCHANGE_NEW, A.SH_TYPE, A.ACTYPE, A.TCODE, SUM(A.QTY) AS QTY FROM ("
               "SELECT %2 AS CODE, F.SCRIPCD AS SCRIPCD, F.SEGMENT AS SEGMENT, %3 AS EXCHANGE_NEW, NVL(F.SHARE_TYPE, 'EQ') AS SH_TYPE,"
               " %4 AS ACTYPE, %5 AS TCODE, F.QTY AS QTY%6) A"
               " GROUP BY A.CODE, A.SCRIPCD, A.SEGMENT, A.EXCHANGE_NEW, A.SH_TYPE, A.ACTYPE, A.TCODE) G"
               " JOIN %7 P ON P.SCRIPCD = G.SCRIPCD WHERE G.QTY * P.PRICE <> 0")
        .arg(p.exch.isEmpty() ? cmbSegment(p.map, QStringLiteral("G")) : p.exch, p.code, exchangeNew, p.actype, tcode, p.from,
             QLatin1String(kPrices));
}

// Writes the parts' values summed per party, segment, share type, account type (trading
// code) and scrip.
void cmbInsertValued(StagingRun& r, const OwnTable& target, const QStringList& parts, bool tradingCode)
{
    const QString tcode = tradingCode ? QStringLiteral(", TRADING_CODE") : QString();
    const QString tcodeOut = tradingCode ? QStringLiteral(", V.TCODE") : QString();
    r.insert(target, QStringLiteral("WDATE, CODE, EXCH, SH_TYPE, VALUE, ACTYPE, SCRIPCD") + tcode,
             QStringLiteral("SELECT :D, V.CODE, V.EXCH, V.SH_TYPE, ROUND(SUM(V.VALUE), 2), V.ACTYPE, V.SCRIPCD%1 FROM (%2) V"
                            " GROUP BY V.CODE, V.EXCH, V.SH_TYPE, V.ACTYPE, V.SCRIPCD%1")
                 .arg(tcodeOut, parts.join(QStringLiteral(" UNION ALL "))));
}

// EN_PR_ZRV: per client, trading code, segment (S3) and scrip the pledged quantity against
// the trading code's repledged quantity, outside the Lanto account; `percentage` over P.
void cmbPledgedAgainstRepledged(StagingRun& r, const QString& percentage)
{
    const QString holdings = QLatin1String(kCmbHoldings);
    const QString seg = cmbSegment(CmbMap::S3, QStringLiteral("F"));
    const QString rows = QStringLiteral("SELECT F.CLIENTTO, F.ISINCODE, F.SCRIPCD, F.TRADING_CODE, F.TM_ID, %1 AS SEG, F.QTY_STRICT"
                                        " FROM %2 F WHERE F.TRXTYPE = '%3' AND F.LANTO = 0");
    r.insert(kEnPrZrv, QStringLiteral("WDATE, CODE, TRADING_CODE, EXCH, ACTYPE, SCRIPCD, PVALUE, RVALUE"),
             QStringLiteral(
                 "SELECT :D, Q.CLIENTTO, Q.TRADING_CODE, Q.SEG,"
                 " CASE WHEN Q.TRADING_CODE IN ('OWN', 'PRO') OR Q.TRADING_CODE = Q.TM_ID THEN 'P' ELSE 'C' END, Q.SCRIPCD,"
                 " ROUND(Q.PQ * P.PRICE * %3 / 100.0, 2), ROUND(NVL(R.RQ, 0) * P.PRICE * %3 / 100.0, 2)"
                 " FROM (SELECT A.CLIENTTO, A.ISINCODE, A.SCRIPCD, A.TRADING_CODE, A.SEG, A.TM_ID, SUM(A.QTY_STRICT) AS PQ FROM (%1) A"
                 " GROUP BY A.CLIENTTO, A.ISINCODE, A.SCRIPCD, A.TRADING_CODE, A.SEG, A.TM_ID HAVING SUM(A.QTY_STRICT) <> 0) Q"
                 " LEFT JOIN (SELECT B.SCRIPCD, B.TRADING_CODE, B.SEG, SUM(B.RQ) AS RQ FROM (SELECT A.ISINCODE, A.SCRIPCD,"
                 " A.TRADING_CODE, A.SEG, SUM(A.QTY_STRICT) AS RQ FROM (%2) A GROUP BY A.ISINCODE, A.SCRIPCD, A.TRADING_CODE, A.SEG"
                 " HAVING SUM(A.QTY_STRICT) <> 0) B GROUP BY B.SCRIPCD, B.TRADING_CODE, B.SEG) R"
                 " ON R.TRADING_CODE = Q.TRADING_CODE AND R.SCRIPCD = Q.SCRIPCD AND R.SEG = Q.SEG"
                 " JOIN %4 P ON P.SCRIPCD = Q.SCRIPCD WHERE Q.PQ >= NVL(R.RQ, 0) AND Q.PQ + NVL(R.RQ, 0) <> 0")
                 .arg(rows.arg(seg, holdings, QStringLiteral("M")), rows.arg(seg, holdings, QStringLiteral("R")), percentage,
                      QLatin1String(kPrices)));
}

// The pledged warehouse receipts of the day (EN_COMM_ZRV).
void warehouseTable(StagingRun& r)
{
    r.insert(kEnCommZrv, QStringLiteral("WDATE, CODE, EXCH, SH_TYPE, VALUE, ACTYPE, UCC"),
             QStringLiteral("SELECT :D, W.CODE, W.EXCH, 'WH', ROUND(W.VALUE, 2), 'C', W.UCC FROM (%1) W")
                 .arg(warehouseReceipts(StagingRun::fixed("COMM", "STOCKPLEDGE"), StagingRun::fixed("COMM", "STOCKPLEDGERATE"), true)));
}

// The valued holdings of the day :PREV written again for :D (65-field screen: with the Lanto tables).
void copyValuedRows(StagingRun& r, bool full)
{
    const QString valued = QStringLiteral("CODE, EXCH, SH_TYPE, VALUE, ACTYPE, SCRIPCD");
    std::vector<std::pair<const OwnTable*, QString>> tables{{&kEnStkZrv, valued},
                                                            {&kEnPZrv, valued + QStringLiteral(", TRADING_CODE")},
                                                            {&kEnPrZrv, QStringLiteral("CODE, TRADING_CODE, EXCH, ACTYPE, SCRIPCD, PVALUE, RVALUE")}};
    if (full) {
        tables.emplace_back(&kEnPLanto, valued + QStringLiteral(", TRADING_CODE"));
        tables.emplace_back(&kEnRLanto, valued + QStringLiteral(", TRADING_CODE"));
    }
    for (const auto& [table, columns] : tables)
        r.insert(*table, QStringLiteral("WDATE, ") + columns,
                 QStringLiteral("SELECT :D, %1 FROM %2 WHERE WDATE = :PREV").arg(columns, r.t(table->name)));
}

}  // namespace

void ClearingMemberPeriod::securitiesTables(StagingRun& r, const QDate& previous)
{
    const bool firstDay = !previous.isValid();
    const bool full = run_.fields65();
    const QString master = r.t("PARTYMST");
    r.bind(QStringLiteral("LANTO"), full ? r.session.settings().value(QLatin1String(kLantoAccountKey)).trimmed() : QString());
    if (firstDay) {
        r.workTable(kCmbMoves, QLatin1String(kCmbHoldingLayout) + QStringLiteral(", DAY DATE, QTY NUMBER, QTY_STRICT NUMBER"),
                    QStringLiteral("SELECT %1, X.DAY, SUM(X.QTY), SUM(X.QTY_STRICT) FROM (SELECT D.TRXTYPE, D.CLIENTTO, D.SCRIPCD,"
                                   " D.ISINCODE, D.SEGMENT, D.EXCHANGE_NEW, D.SHARE_TYPE, D.TRADING_CODE, D.TM_ID,"
                                   " CASE WHEN D.ACNO = :LANTO THEN 1 ELSE 0 END AS LANTO,"
                                   " CASE WHEN D.DDATE <= :D THEN :D ELSE D.DDATE END AS DAY,"
                                   " NVL(D.DEBIT, 0) - NVL(D.CREDIT, 0) AS QTY, D.DEBIT - D.CREDIT AS QTY_STRICT"
                                   " FROM %2 D%3 WHERE D.DDATE <= :E AND D.TRXTYPE IN ('M', 'R', 'B')) X GROUP BY %1, X.DAY")
                        .arg(QLatin1String(kCmbHoldingKeys), r.t("DEMATLGR_FO"), dialect::fullScan(r.db.engine())));
        buildTradingCodes(r, master);
        pricesAt_ = QDate();
    }
    r.bind(QStringLiteral("PREV"), previous);
    const bool moved = firstDay || r.db.first(QStringLiteral("SELECT 1 FROM %1 WHERE DAY > :PREV AND DAY <= :D LIMIT 1")
                                                  .arg(QLatin1String(kCmbMoves)),
                                              r.binds);
    if (!moved && pricesAt_ == r.rateDate()) {
        // Neither the holdings nor their prices changed since the previous day: its valued rows stand again.
        copyValuedRows(r, full);
        warehouseTable(r);
        return;
    }
    if (moved)
        r.workTable(kCmbHoldings, QLatin1String(kCmbHoldingLayout) + QStringLiteral(", QTY NUMBER, QTY_STRICT NUMBER"),
                    QStringLiteral("SELECT %1, SUM(M.QTY), SUM(M.QTY_STRICT) FROM %2 M WHERE M.DAY <= :D GROUP BY %1")
                        .arg(QLatin1String(kCmbHoldingKeys), QLatin1String(kCmbMoves)));
    if (pricesAt_ != r.rateDate()) {
        const QString repledgePct =
            full ? QString() : QStringLiteral("CASE WHEN R.RATE_VAR_NEW > 0 THEN R.RATE_VAR_NEW ELSE NVL(R.RATE_VAR_NOELM, C.RATE_VAR) END");
        buildPrices(r, {r.t("SHAREMST"), {r.t("RATEFILE"), r.t("CLGRATE")},
                        run_.valuePctExpr(), repledgePct});
        pricesAt_ = r.rateDate();
    }

    const QString holdings = QStringLiteral(" FROM %1 F").arg(QLatin1String(kCmbHoldings));
    const QString sundry = QStringLiteral(" JOIN %1 M ON M.PAR_CODE = F.CLIENTTO AND M.GROUPCODE LIKE 'Sundry%'").arg(master);
    const QString pledged = holdings + sundry + QStringLiteral(" WHERE F.TRXTYPE = 'M'");
    const QString nfoMembers = QStringLiteral("(SELECT T.CLIENTID FROM %1 T WHERE T.EXCHANGE = 'NFO')").arg(r.t("TMMASTER"));
    const QString memberB = QStringLiteral("CASE WHEN F.CLIENTTO IN %1 THEN 'P' ELSE 'C' END").arg(nfoMembers);
    cmbInsertValued(r, kEnStkZrv,
                    {cmbPart({QStringLiteral("F.CLIENTTO"), pledged, kCmbProprietary, CmbMap::S1, {}, false}),
                     cmbPart({QStringLiteral("F.CLIENTTO"), holdings + sundry + QStringLiteral(" WHERE F.TRXTYPE = 'B'"), memberB, CmbMap::S1,
                              QStringLiteral("'FO'")})},
                    false);
    warehouseTable(r);
    cmbInsertValued(r, kEnPZrv, {cmbPart({QStringLiteral("F.CLIENTTO"), pledged, kCmbProprietary, CmbMap::S1, {}, true})}, true);
    cmbPledgedAgainstRepledged(r, full ? QStringLiteral("P.PCT") : QStringLiteral("P.PCT2"));
    if (!full) return;
    cmbInsertValued(r, kEnPLanto,
                    {cmbPart({QStringLiteral("F.CLIENTTO"), pledged + QStringLiteral(" AND F.LANTO = 1"), kCmbProprietary, CmbMap::S2, {}, true})},
                    true);
    const QString repledged = QStringLiteral(" WHERE F.TRXTYPE = 'R' AND F.LANTO = 1");
    const QString notCommodity = QStringLiteral(" AND (F.SEGMENT IS NULL OR UPPER(SUBSTR(F.SEGMENT, 1, 2)) <> 'CO')");
    const QString commodity = QStringLiteral(" AND UPPER(SUBSTR(F.SEGMENT, 1, 2)) = 'CO'");
    cmbInsertValued(
        r, kEnRLanto,
        {cmbPart({QStringLiteral("T.PAR_CODE"),
                  holdings + QStringLiteral(" JOIN %1 T ON T.TCODE = F.TRADING_CODE AND T.GROUPCODE LIKE 'Sundry%'").arg(QLatin1String(kTradingCodes)) +
                      repledged + notCommodity,
                  kCmbProprietary, CmbMap::S2, {}, true}),
         cmbPart({QStringLiteral("X.PARTY_CD"),
                  holdings + QStringLiteral(" JOIN %1 X ON X.EXCHANGE = F.EXCHANGE_NEW AND NVL(X.SHORTCODE, X.PARTY_CD) = F.TRADING_CODE")
                                 .arg(StagingRun::fixed("COMM", "PARTYMST_FIXES")) +
                      repledged + commodity,
                  kCmbProprietary, CmbMap::S2, {}, true})},
        true);
}

}  // namespace tamvex::daily::staging
