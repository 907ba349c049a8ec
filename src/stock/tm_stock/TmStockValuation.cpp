#include "stock/tm_stock/TmStockValuation.h"

#include <QStringList>
#include <optional>

#include "core/screen/ScreenSupport.h"
#include "core/valuation/HoldingValuation.h"
#include "platform/db/PlannerSettings.h"

namespace tamvex::stock {

namespace {

// Memory of each of the valuation's sorts on PostgreSQL.
constexpr int kTmSortMb = 256;

QString tmSysadm(const char* table) { return QStringLiteral("SYSADM.") + QLatin1String(table); }

// Settlements paid out after this day are netted out of the capital-market holding.
const QDate kTmPayoutNettingFrom(2018, 3, 7);

// The quantity columns of a holding line, in order; one of them carries the quantity.
const char* const kTmLineColumns[] = {"STOCK_FO", "STOCK_CM", "STOCK_CDS", "STOCK_POA"};

QString tmLineQuantities(const char* column, const QString& quantity)
{
    QStringList out;
    for (const char* c : kTmLineColumns)
        out << (qstrcmp(c, column) == 0 ? quantity : QStringLiteral("0")) + QStringLiteral(" AS ") + QLatin1String(c);
    return out.join(QStringLiteral(", "));
}

// A depository source: the free balances of the As On date, one line per row.
QString tmHoldingLines(const char* table, const char* dateColumn, const char* scripColumn, bool oneClient)
{
    return QStringLiteral("SELECT P.BRANCHIND, H.PARTY_CODE AS CLIENTCD, P.PAR_NAME AS NAME, H.%1 AS SCRIPCD, S.SH_NAME AS SHNAME,"
                          " H.ISINCODE, %2"
                          " FROM %3 H JOIN %4 P ON P.PAR_CODE = H.PARTY_CODE LEFT JOIN %5 S ON S.SH_CODE = H.%1"
                          " WHERE H.%6 = :ASON AND H.BLOCKLOCKFLAG = 'F'%7")
        .arg(QLatin1String(scripColumn), tmLineQuantities("STOCK_POA", QStringLiteral("COALESCE(H.HOLDING, 0)")), tmSysadm(table),
             tmSysadm("PARTYMST"), tmSysadm("SHAREMST"), QLatin1String(dateColumn),
             oneClient ? QStringLiteral(" AND H.PARTY_CODE = :CODE") : QString());
}

// One row per scrip of the approved lists of the list date: each list's flag and quantities.
struct TmListCols {
    const char* exch;
    const char* prefix;
};
const TmListCols kTmLists[] = {{"NSEFO", "NFO"}, {"BSEFO", "BFO"}, {"NSECDS", "NCDS"}, {"BSECDS", "BCDS"}, {"MCXCDS", "MCDS"}};

QString tmApprovedLists()
{
    QStringList cols, exchs;
    for (const TmListCols& l : kTmLists) {
        const QString e = QLatin1String(l.exch), p = QLatin1String(l.prefix);
        cols << QStringLiteral("MAX(CASE WHEN EXCH = '%1' AND LENGTH(TRIM(ISIN)) > 0 THEN 'Y' END) AS %2_F").arg(e, p)
             << QStringLiteral("MAX(CASE WHEN EXCH = '%1' THEN OVERALL_QTY END) AS %2_OQ").arg(e, p)
             << QStringLiteral("MAX(CASE WHEN EXCH = '%1' THEN MEMBER_QTY END) AS %2_MQ").arg(e, p);
        exchs << QLatin1Char('\'') + e + QLatin1Char('\'');
    }
    return QStringLiteral("SELECT SH_CODE, %1 FROM %2 WHERE WDATE = :ANXDT AND EXCH IN (%3) GROUP BY SH_CODE")
        .arg(cols.join(QStringLiteral(", ")), tmSysadm("ANNEXURE_ALL"), exchs.join(QStringLiteral(", ")));
}

// The derivatives securities ledger's beneficiary rows up to the As On date in one pass, per
// client and scrip, split by segment (an empty EXCHANGE counting as "NFO").
QString tmFoLedger()
{
    const QString qty = QStringLiteral("COALESCE(D.DEBIT, 0) - COALESCE(D.CREDIT, 0)");
    QStringList sums;
    for (const char* e : {"NFO", "BFO", "NSE", "BSE", "MCX"})
        sums << QStringLiteral("SUM(CASE WHEN COALESCE(D.EXCHANGE, 'NFO') = '%1' THEN %2 ELSE 0 END) AS %1").arg(QLatin1String(e), qty);
    sums << QStringLiteral("SUM(CASE WHEN COALESCE(D.EXCHANGE, 'NFO') NOT IN ('NFO', 'BFO') THEN %1 ELSE 0 END) AS CDS").arg(qty);
    return QStringLiteral("SELECT D.CLIENTTO, D.SCRIPCD, %1 FROM %2 D WHERE D.TRXTYPE = 'B' AND D.DDATE <= :ASON"
                          " GROUP BY D.CLIENTTO, D.SCRIPCD")
        .arg(sums.join(QStringLiteral(", ")), tmSysadm("DEMATLGR_FO"));
}

// Holding lines from a ledger's sums per client and scrip (`from`, aliased F): the client must
// stand in `party`, the scrip in the scrip master.
QString tmLedgerLines(const QString& from, const QString& party, const char* column, const QString& quantity, const QString& where)
{
    return QStringLiteral("SELECT P.BRANCHIND, F.CLIENTTO AS CLIENTCD, P.PAR_NAME AS NAME, F.SCRIPCD, S.SH_NAME AS SHNAME,"
                          " S.ISINCODE, %1 FROM %2 JOIN %3 P ON P.PAR_CODE = F.CLIENTTO JOIN %4 S ON S.SH_CODE = F.SCRIPCD"
                          " WHERE %5")
        .arg(tmLineQuantities(column, quantity), from, party, tmSysadm("SHAREMST"), where);
}

// Per trading-member branch and scrip, the stock of all the branch's clients in the branch's
// segment: TM and TMB from the owner's client master (NFO, BFO), TMN (clients of TM or TMN),
// TMC and TMM from the currency master (NSE, BSE, MCX).
QString tmBranchTotals()
{
    return QStringLiteral(
               "SELECT BR, SCRIPCD, SUM(Q) AS TM_STK FROM ("
               "SELECT P.BRANCHIND AS BR, F.SCRIPCD, CASE P.BRANCHIND WHEN 'TM' THEN F.NFO ELSE F.BFO END AS Q"
               " FROM FOLGR F JOIN %1 P ON P.PAR_CODE = F.CLIENTTO WHERE P.BRANCHIND IN ('TM', 'TMB')"
               " UNION ALL "
               "SELECT CASE CU.BRANCHIND WHEN 'TMC' THEN 'TMC' WHEN 'TMM' THEN 'TMM' ELSE 'TMN' END, F.SCRIPCD,"
               " CASE CU.BRANCHIND WHEN 'TMC' THEN F.BSE WHEN 'TMM' THEN F.MCX ELSE F.NSE END"
               " FROM FOLGR F JOIN CURR.CUPARTYMST CU ON CU.PAR_CODE = F.CLIENTTO WHERE CU.BRANCHIND IN ('TM', 'TMN', 'TMC', 'TMM')"
               ") T GROUP BY BR, SCRIPCD")
        .arg(tmSysadm("PARTYMST"));
}

// A holding's value rounded to the paisa. A zero quantity is worth 0.00 at any known price
// and haircut, without the arithmetic; an unknown one leaves the value empty, as before.
QString tmRoundedValue(const QString& quantity, const QString& price, const QString& percentage, const QStringList& known)
{
    QString test = QStringLiteral("(%1) = 0").arg(quantity);
    for (const QString& k : known) test += QStringLiteral(" AND %1 IS NOT NULL").arg(k);
    return QStringLiteral("CASE WHEN %1 THEN 0.00 ELSE ROUND(%2, 2) END").arg(test, valuation::holdingValue(quantity, price, percentage));
}

// CASE over the trading-member branches: `values` in the order TM, TMB, TMN, TMC, TMM. The
// other branches, most of the rows, are told apart by the one prefix test.
QString tmByBranch(const QStringList& values)
{
    static const char* const kBranches[] = {"TM", "TMB", "TMN", "TMC", "TMM"};
    QString out = QStringLiteral("CASE WHEN X.BRANCHIND LIKE 'TM%' THEN CASE X.BRANCHIND");
    for (int i = 0; i < 5; ++i) out += QStringLiteral(" WHEN '%1' THEN %2").arg(QLatin1String(kBranches[i]), values[i]);
    return out + QStringLiteral(" END END");
}

}  // namespace

TmStockQuery Getqry_STK_RPT(const TmStockInputs& in)
{
    TmStockQuery q;
    const bool oneClient = !in.clientCode.isEmpty();
    q.binds = {{QStringLiteral("ASON"), kit::optionalDate(in.asOn)},
               {QStringLiteral("NSESETT"), in.nseSettNo},
               {QStringLiteral("BSESETT"), in.bseSettNo},
               {QStringLiteral("RATEDT"), kit::optionalDate(in.rateDate)},
               {QStringLiteral("ANXDT"), kit::optionalDate(in.annexureDate)},
               {QStringLiteral("ILQDT"), kit::optionalDate(in.illiquidDate)},
               {QStringLiteral("CLRDT"), kit::optionalDate(in.clearingDate)},
               {QStringLiteral("PPDATE"), kTmPayoutNettingFrom}};
    if (oneClient) q.binds.push_back({QStringLiteral("CODE"), in.clientCode});

    const QString qty = QStringLiteral("COALESCE(D.DEBIT, 0) - COALESCE(D.CREDIT, 0)");
    const QString partyMst = tmSysadm("PARTYMST"), cuPartyMst = QStringLiteral("CURR.CUPARTYMST");
    const QString client = oneClient ? QStringLiteral(" AND F.CLIENTTO = :CODE") : QString();
    // The capital-market stock nets out the rows of settlements paid out after the netting
    // day: the ledger's sum and those rows' sum, a client and scrip kept when either is not 0.
    // Those settlements are joined, not looked up inside the sum, which would keep
    // PostgreSQL's parallel workers out of the ledger's grouping.
    const QString lateSum = QStringLiteral("SUM(CASE WHEN L.SETTNO IS NOT NULL THEN %1 ELSE 0 END)").arg(qty);
    const QString cmLedger =
        QStringLiteral("(SELECT D.CLIENTTO, D.SCRIPCD, SUM(%1) - %2 AS QTY FROM %3 D"
                       " LEFT JOIN (SELECT DISTINCT X.SETTNO FROM %4 X WHERE X.PAYOUTDATE > :PPDATE) L ON L.SETTNO = D.SETTNO"
                       " WHERE D.TRXTYPE = 'B' AND D.DDATE <= :ASON%5"
                       " AND (D.CLIENTCD IS NULL OR D.CLIENTCD NOT IN (SELECT SC.CLIENTCD FROM %6 SC WHERE SC.BENTYPE LIKE 'MTF%'"
                       " AND SC.CLIENTCD IS NOT NULL))"
                       " GROUP BY D.CLIENTTO, D.SCRIPCD HAVING SUM(%1) <> 0 OR %2 <> 0) F")
            .arg(qty, lateSum, tmSysadm("DEMATLGR"), tmSysadm("SETTFILE"),
                 oneClient ? QStringLiteral(" AND D.CLIENTTO = :CODE") : QString(), tmSysadm("SUBCLIENT"));
    const QString fo = QStringLiteral("FOLGR F");
    const QStringList lines{
        tmLedgerLines(fo, partyMst, "STOCK_FO", QStringLiteral("(F.NFO + F.BFO)"), QStringLiteral("F.NFO + F.BFO <> 0") + client),
        tmLedgerLines(fo, cuPartyMst, "STOCK_CDS", QStringLiteral("F.CDS"), QStringLiteral("F.CDS <> 0") + client),
        tmLedgerLines(cmLedger, partyMst, "STOCK_CM", QStringLiteral("F.QTY"), QStringLiteral("1 = 1")),
        tmHoldingLines("DPHOLDINGMST", "WDATE", "SCRIP_CODE", oneClient),
        tmHoldingLines("CDSL_HOLDINGMST", "HOLDINGDATE", "SCRIPCD", oneClient),
    };
    const QString totals = QStringLiteral(
                               "SELECT BRANCHIND, CLIENTCD, NAME, SCRIPCD, SHNAME, ISINCODE, SUM(STOCK_FO) AS STOCK_FO,"
                               " SUM(STOCK_CM) AS STOCK_CM, SUM(STOCK_CDS) AS STOCK_CDS, SUM(STOCK_POA) AS STOCK_POA"
                               " FROM (%1) L GROUP BY BRANCHIND, CLIENTCD, NAME, SCRIPCD, SHNAME, ISINCODE")
                               .arg(lines.join(QStringLiteral(" UNION ALL ")));

    valuation::ScripRates r;
    r.rateFile = tmSysadm("RATEFILE");
    r.clgRate = tmSysadm("CLGRATE");
    r.key = valuation::RateKey::ofSettlements(in.nseSettNo, in.bseSettNo);
    r.r = QStringLiteral("TR");
    r.c = QStringLiteral("TC");
    r.bind = QStringLiteral("TMRATE");
    valuation::addRateBinds(r, q.binds);
    const QString haircut = valuation::haircutOrNull(r, valuation::Haircut::NoElmChain);

    // Per scrip of the rates, lists and illiquid lists: its rate, haircut and lists, so that
    // each client-scrip row looks its scrip up once.
    const QString scrips =
        QStringLiteral("SELECT KS.SC, %1 AS RATE, 100 - %2 AS VAR, TR.RATE_VAR_NEW, A.*, I.ILQ FROM ("
                       "SELECT RATE_CODE AS SC FROM TR UNION SELECT CLG_SCRIPCD FROM TC UNION SELECT SH_CODE FROM TMLISTS"
                       " UNION SELECT SHCODE FROM TMILQ) KS"
                       " LEFT JOIN TR ON TR.RATE_CODE = KS.SC LEFT JOIN TC ON TC.CLG_SCRIPCD = KS.SC"
                       " LEFT JOIN TMLISTS A ON A.SH_CODE = KS.SC LEFT JOIN TMILQ I ON I.SHCODE = KS.SC")
            .arg(valuation::priceOrNull(r), haircut);
    QStringList listCols{QStringLiteral("K.SH_CODE")};
    for (const TmListCols& l : kTmLists)
        for (const char* part : {"_F", "_OQ", "_MQ"}) listCols << QStringLiteral("K.") + QLatin1String(l.prefix) + QLatin1String(part);
    const QString ctes =
        QStringLiteral("%1, TMLISTS AS (%2), TMILQ AS (SELECT SHCODE, 'Y' AS ILQ FROM %3 WHERE WDATE = :ILQDT"
                       " AND EXCH IN ('BSE', 'NSE', 'MCX') AND LENGTH(TRIM(ISIN)) > 0 GROUP BY SHCODE)")
            .arg(valuation::rateCtes(r), tmApprovedLists(), tmSysadm("BSE_ILLIQUID"));

    // The client-scrip rows with their rate, haircuts, lists and branch total.
    const QString joined =
        QStringLiteral("SELECT G.*, K.RATE, K.VAR, 100 - COALESCE(K.RATE_VAR_NEW, 0) AS APP_VAR, %1, K.ILQ, T.TM_STK FROM (%2) G"
                       " LEFT JOIN (%3) K ON K.SC = G.SCRIPCD"
                       " LEFT JOIN (%4) T ON T.BR = G.BRANCHIND AND T.SCRIPCD = G.SCRIPCD")
            .arg(listCols.join(QStringLiteral(", ")), totals, scrips, tmBranchTotals());

    // The branch's own list, stock and haircut.
    const QString byList = QStringLiteral(
                               "SELECT X.*, %1 AS S_USED, %2 AS OQ, %3 AS MQ, %4 AS SCRIP_APP, %5 AS HC FROM (%6) X")
                               .arg(tmByBranch({"X.STOCK_FO", "X.STOCK_FO", "X.STOCK_CDS", "X.STOCK_CDS", "X.STOCK_CDS"}),
                                    tmByBranch({"X.NFO_OQ", "X.BFO_OQ", "X.NCDS_OQ", "X.BCDS_OQ", "X.MCDS_OQ"}),
                                    tmByBranch({"X.NFO_MQ", "X.BFO_MQ", "X.NCDS_MQ", "X.BCDS_MQ", "X.MCDS_MQ"}),
                                    tmByBranch({"COALESCE(X.NFO_F, 'N')", "COALESCE(X.BFO_F, 'N')", "COALESCE(X.NCDS_F, 'N')", "COALESCE(X.BCDS_F, 'N')",
                                              "COALESCE(X.MCDS_F, 'N')"}),
                                    QStringLiteral("CASE WHEN X.BRANCHIND IN ('TM', 'TMN') THEN X.APP_VAR ELSE X.VAR END"), joined);
    // The quantity over the member cap.
    const QString capped =
        QStringLiteral("SELECT Y.*, CASE WHEN Y.S_USED IS NULL OR COALESCE(Y.MQ, 0) = 0 THEN 0"
                       " WHEN Y.TM_STK > 0 AND Y.MQ < Y.TM_STK THEN TRUNC(1.0 * Y.S_USED * (Y.TM_STK - Y.MQ) / Y.TM_STK) ELSE 0 END AS U"
                       " FROM (%1) Y")
            .arg(byList);

    QStringList values;
    for (const char* h : {"FO", "CM", "CDS", "POA"}) {
        const QString stock = QStringLiteral("Z.STOCK_") + QLatin1String(h), rate = QStringLiteral("COALESCE(Z.RATE, 0)");
        values << QStringLiteral("%1 * %2 AS GROSS_VAL_%3").arg(stock, rate, QLatin1String(h))
               << QStringLiteral("%1 AS VAR_VAL_%2")
                      .arg(tmRoundedValue(stock, rate, QStringLiteral("100 - Z.VAR"), {QStringLiteral("Z.VAR")}), QLatin1String(h))
               << QStringLiteral("%1 AS APP_VAR_VAL_%2")
                      .arg(tmRoundedValue(stock, rate, QStringLiteral("100 - Z.APP_VAR"), {QStringLiteral("Z.APP_VAR")}), QLatin1String(h));
    }
    const QString approvedQty = QStringLiteral("CASE WHEN Z.SCRIP_APP = 'Y' THEN Z.S_USED - Z.U ELSE 0 END");
    q.sql = QStringLiteral(
                "WITH FOLGR AS (%5), %6 SELECT :ASON AS WDATE, :NSESETT AS NSE_SETTNO, :BSESETT AS BSE_SETTNO, :RATEDT AS RATE_DATE,"
                " :ANXDT AS ANNEXURE_DATE, :ILQDT AS ILLIQUID_DATE, :CLRDT AS CLEARING_DATE,"
                " Z.BRANCHIND, Z.CLIENTCD, Z.NAME, Z.SCRIPCD, Z.SHNAME, Z.ISINCODE, Z.TM_STK, Z.OQ, Z.MQ,"
                " CASE WHEN Z.SCRIP_APP = 'Y' THEN Z.U ELSE 0 END AS UNUSED_QTY, %1 AS APRVD_QTY,"
                " Z.STOCK_FO, Z.STOCK_CM, Z.STOCK_CDS, Z.STOCK_POA, %2, Z.RATE, Z.VAR, Z.APP_VAR,"
                " COALESCE(Z.NFO_F, 'N') AS NFO_APP, COALESCE(Z.BFO_F, 'N') AS BFO_APP, COALESCE(Z.NCDS_F, 'N') AS NCDS_APP,"
                " COALESCE(Z.BCDS_F, 'N') AS BCDS_APP, COALESCE(Z.MCDS_F, 'N') AS MCDS_APP, Z.ILQ AS ILIQUID_YN,"
                " CASE WHEN 'Y' IN (COALESCE(Z.NFO_F, 'N'), COALESCE(Z.BFO_F, 'N'), COALESCE(Z.NCDS_F, 'N'), COALESCE(Z.BCDS_F, 'N'),"
                " COALESCE(Z.MCDS_F, 'N')) THEN 'Y' ELSE 'N' END AS EXCH_APP,"
                " %3 AS APRVDQTY_APPVAR_VAL, Z.SCRIP_APP"
                " FROM (%4) Z")
                .arg(approvedQty, values.join(QStringLiteral(", ")),
                     tmRoundedValue(approvedQty, QStringLiteral("Z.RATE"), QStringLiteral("100 - Z.HC"),
                                    {QStringLiteral("Z.RATE"), QStringLiteral("Z.HC")}),
                     capped, tmFoLedger(),
                     ctes);
    return q;
}

void readTmStock(Db& db, const TmStockQuery& q, const std::function<void(Result&)>& read)
{
    // SQLite's transaction would take the data source's write lock for a read.
    std::optional<Transaction> tx;
    if (db.engine() == Engine::Postgres) tx.emplace(db);
    {  // read to its end before the settings go back
        const SortedGrouping sorted(db, kTmSortMb);
        Result r = db.query(q.sql, q.binds);
        read(r);
    }
    if (tx) tx->commit();
}

}  // namespace tamvex::stock
