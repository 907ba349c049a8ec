#include "margin/branch/BranchMarginReport.h"

#include <QStringList>

#include "core/schema/import_tables/MarginFileTables.h"
#include "core/session/Session.h"
#include "core/valuation/HoldingValuation.h"
#include "platform/db/Names.h"

namespace tamvex::margin {

const OwnColumns kDematLgrMktFrom{"DEMATLGR", "MKTFROM VARCHAR2(5)"};

namespace {

// The fifteen amount columns of a result row, in order.
const char* const kAmounts[] = {"BAL_CM",        "MTM_LOSS",          "MARGIN",
                                "TOTAL_MARGIN",  "STOCK_CUSA",        "STOCK_FULLVALUE_CUSA",
                                "STOCK_VALUE_VAR_CUSA", "STOCK_DP_POA", "STOCK_FULLVALUE_DP_POA",
                                "STOCK_VALUE_VAR_DP_POA", "STOCK_POOL", "STOCK_FULLVALUE_POOL",
                                "STOCK_VALUE_VAR_POOL"};

// One source of the union: its own columns filled (from `first`, as many as `values`), the others 0.
QString source(const QString& from, int first, const QStringList& values)
{
    QStringList cols{QStringLiteral("CLIENTCD"), QStringLiteral("BRANCH")};
    for (int i = 0; i < int(std::size(kAmounts)); ++i) {
        const int k = i - first;
        cols << (k >= 0 && k < values.size() ? values[k] : QStringLiteral("0")) + QStringLiteral(" AS ") + QLatin1String(kAmounts[i]);
    }
    return QStringLiteral("SELECT %1 FROM %2").arg(cols.join(QStringLiteral(", ")), from);
}

}  // namespace

BranchSettlements branchReportSettlements(Session& session, const QDate& marginDate)
{
    const QString settFile = session.table(QStringLiteral("SETTFILE"));
    const auto latest = [&](const QString& rates, const char* settColumn, const char* kind) {
        const auto row = session.db().first(QStringLiteral("SELECT S.SETTNO FROM %1 S WHERE SUBSTR(S.SETTNO, 1, 2) = :K AND S.PERIODFROM <= :D"
                                                           " AND EXISTS (SELECT 1 FROM %2 R WHERE R.%3 = S.SETTNO)"
                                                           " ORDER BY S.PERIODFROM DESC, S.SETTNO DESC LIMIT 1")
                                                .arg(settFile, rates, QLatin1String(settColumn)),
                                            {{QStringLiteral("K"), QString::fromLatin1(kind)}, {QStringLiteral("D"), marginDate}});
        return row ? row->text(0) : QString();
    };
    return {latest(session.table(QStringLiteral("RATEFILE")), "RATE_SETTNO", "NN"),
            latest(session.table(QStringLiteral("CLGRATE")), "CLG_SETTNO", "BR")};
}

Result branchMarginRows(Session& session, const BranchMarginOptions& o)
{
    ensureTable(session, kMarginMg02);
    ensureColumns(session, kDematLgrMktFrom);
    const auto t = [&](const char* name) { return session.table(QString::fromLatin1(name)); };
    valuation::ScripRates rates{t("RATEFILE"), t("CLGRATE"), valuation::RateKey::ofSettlements(o.rateSettlement, o.clearingSettlement)};
    rates.bind = QStringLiteral("RK");
    const QString price = valuation::price(rates);
    const QString haircut = valuation::haircut(rates, valuation::Haircut::RateVar);
    Binds binds{{QStringLiteral("MD"), o.marginDate}, {QStringLiteral("RD"), o.reportDate}, {QStringLiteral("RS"), o.rateSettlement}};
    valuation::addRateBinds(rates, binds);

    // Stock per client and scrip (CL, SC, QTY) valued per branch and client: quantity, full
    // value, value after haircut.
    const auto valued = [&](const QString& stock) {
        return QStringLiteral("(SELECT P.PAR_CODE AS CLIENTCD, P.BRANCHIND AS BRANCH, SUM(Q.QTY) AS QTY, SUM(Q.QTY * %1) AS FULLV,"
                              " SUM(%2) AS VARV FROM (%3) Q JOIN %4 P ON P.PAR_CODE = Q.CL JOIN %5 S ON S.SH_CODE = Q.SC"
                              " LEFT JOIN R ON R.RATE_CODE = S.SH_CODE LEFT JOIN C ON C.CLG_SCRIPCD = S.SH_CODE"
                              " GROUP BY P.PAR_CODE, P.BRANCHIND) V")
            .arg(price, valuation::holdingValue(QStringLiteral("Q.QTY"), price, haircut), stock, t("PARTYMST"), t("SHAREMST"));
    };
    const QStringList stockValues{QStringLiteral("V.QTY"), QStringLiteral("V.FULLV"), QStringLiteral("V.VARV")};

    QStringList sources;
    // 1. Margin: detail rows of the date in a settlement ending on it; per group the loss is
    // the negative MTM as a positive amount; groups totalling 0 drop out.
    sources << source(QStringLiteral("(SELECT CLIENTCD, BRANCH, SUM(LOSS) AS MTM_LOSS, SUM(MAMT) AS MARGIN, SUM(LOSS + MAMT) AS TOTAL_MARGIN"
                                     " FROM MG GROUP BY CLIENTCD, BRANCH) G"),
                      1, {QStringLiteral("G.MTM_LOSS"), QStringLiteral("G.MARGIN"), QStringLiteral("G.TOTAL_MARGIN")});
    // 2. CUSA stock lying for the client to the margin date.
    sources << source(valued(QStringLiteral("SELECT D.CLIENTTO AS CL, D.SCRIPCD AS SC, SUM(NVL(D.DEBIT, 0) - NVL(D.CREDIT, 0)) AS QTY"
                                            " FROM %1 D WHERE D.TRXTYPE = 'B' AND D.CLIENTCD LIKE 'CUSA%' AND D.DDATE <= :MD"
                                            " AND D.CLIENTTO IN (SELECT CLIENTCD FROM MG)"
                                            " GROUP BY D.CLIENTTO, D.SCRIPCD HAVING SUM(NVL(D.DEBIT, 0) - NVL(D.CREDIT, 0)) <> 0")
                                 .arg(t("DEMATLGR"))),
                      4, stockValues);
    // 3. Holdings under power of attorney at the firm's own participants.
    QStringList dp;
    const std::pair<QString, QString> depositories[] = {{session.gDpcLink, session.gDpcDbUser}, {session.gDpLink, session.gDpDbUser}};
    for (const auto& [link, owner] : depositories) {
        if (link.isEmpty()) continue;
        const QString dpOwner = owner.isEmpty() ? QStringLiteral("SYSADM") : owner;
        dp << QStringLiteral("SELECT P.PAR_CODE AS CL, S.SH_CODE AS SC, SUM(NVL(H.HOLDING, 0)) AS QTY FROM %1 H CROSS JOIN %2 DP"
                             " JOIN %3 P ON P.DPACCOUNTNO = H.CLIENTID AND P.DPCODE = DP.MAINDPID AND P.POAFLAG = 'Y'"
                             " JOIN %4 S ON S.ISINCODE = H.ISINCODE WHERE P.PAR_CODE IN (SELECT CLIENTCD FROM MG)"
                             " GROUP BY P.PAR_CODE, S.SH_CODE HAVING SUM(NVL(H.HOLDING, 0)) <> 0")
                  .arg(session.table(QStringLiteral("HOLDINGMST"), link, dpOwner), session.table(QStringLiteral("PARA"), link, dpOwner),
                       t("PARTYMST"), t("SHAREMST"));
    }
    if (!dp.isEmpty()) sources << source(valued(dp.join(QStringLiteral(" UNION ALL "))), 7, stockValues);
    // 4. Pool stock: movements of the rate settlement on either side of its pay-out date; two
    // legs giving the same client, scrip and quantity count once.
    QStringList legs;
    const char* const kLegs[][3] = {{"B", "CLIENTTO", "S.PAYOUTDATE > :RD AND D.DDATE <= :RD"},
                                    {"C", "CLIENTCD", "S.PAYOUTDATE > :RD AND D.DDATE <= :RD"},
                                    {"B", "CLIENTTO", "S.PAYOUTDATE <= :RD AND D.DDATE > :RD"},
                                    {"C", "CLIENTCD", "S.PAYOUTDATE <= :RD AND D.DDATE > :RD"}};
    for (const auto& leg : kLegs)
        legs << QStringLiteral("SELECT D.%1 AS CL, D.SCRIPCD AS SC, SUM(ABS(D.DEBIT - D.CREDIT)) AS QTY FROM %2 D JOIN %3 S ON S.SETTNO = D.SETTNO"
                               " WHERE D.SETTNO = :RS AND D.TRXTYPE = '%4' AND %5 AND NVL(D.MKTTO, 'X') <> 'CC' AND NVL(D.MKTFROM, 'X') <> 'CC'"
                               " AND D.SCROLLNO IS NOT NULL GROUP BY D.%1, D.SCRIPCD, D.SETTNO HAVING SUM(D.DEBIT - D.CREDIT) <> 0")
                    .arg(QLatin1String(leg[1]), t("DEMATLGR"), t("SETTFILE"), QLatin1String(leg[0]), QLatin1String(leg[2]));
    sources << source(valued(QStringLiteral("SELECT DISTINCT CL, SC, NVL(QTY, 0) AS QTY FROM (%1) L").arg(legs.join(QStringLiteral(" UNION ALL ")))),
                      10, stockValues);
    // 5. Cash: the credit balance to the margin date outside the F&O and SLB segments.
    sources << source(QStringLiteral("(SELECT P.PAR_CODE AS CLIENTCD, P.BRANCHIND AS BRANCH, SUM(NVL(T.CREDIT, 0) - NVL(T.DEBIT, 0)) AS BAL"
                                     " FROM %1 T JOIN %2 P ON P.PAR_CODE = T.PARTY_CD WHERE T.SEGMENT NOT IN ('NFO', 'NSE-SX')"
                                     " AND T.WDATE <= :MD AND T.PARTY_CD IN (SELECT CLIENTCD FROM MG) GROUP BY P.PAR_CODE, P.BRANCHIND"
                                     " HAVING SUM(NVL(T.CREDIT, 0) - NVL(T.DEBIT, 0)) > 0) B")
                          .arg(t("PARTYTRN"), t("PARTYMST")),
                      0, {QStringLiteral("B.BAL")});

    QStringList sums;
    for (const char* c : kAmounts) sums << QStringLiteral("ROUND(SUM(U.%1), 2) AS %1").arg(QLatin1String(c));
    const QString collateral = QStringLiteral("SUM(U.STOCK_VALUE_VAR_CUSA) + SUM(U.STOCK_VALUE_VAR_DP_POA) + SUM(U.STOCK_VALUE_VAR_POOL) + SUM(U.BAL_CM)");
    QString branch;
    if (!o.branch.isEmpty()) {
        branch = QStringLiteral(" WHERE U.BRANCH = :BR");
        binds.push_back({QStringLiteral("BR"), o.branch});
    }
    const QString sql =
        QStringLiteral("WITH %1, MG AS (SELECT M.CLIENTCD, P.BRANCHIND AS BRANCH,"
                       " SUM(CASE WHEN M.MTM_PL < 0 THEN -M.MTM_PL ELSE 0 END) AS LOSS, SUM(NVL(M.MARGIN_AMT, 0)) AS MAMT"
                       " FROM %2 M JOIN %3 P ON P.PAR_CODE = M.CLIENTCD WHERE M.RECORD_TYPE = '10' AND M.MARGIN_DATE = :MD"
                       " AND EXISTS (SELECT 1 FROM %4 ST WHERE ST.PERIODTO = :MD AND SUBSTR(ST.SETTNO, 1, 2) IN ('NN', 'NW')"
                       " AND SUBSTR(ST.SETTNO, 3, 4) = SUBSTR(M.SETTNO, 4, 4))"
                       " GROUP BY M.SYMBOL, M.MARGIN_DATE, M.SETTNO, M.SETT_TYPE, M.CLIENTCD, P.BRANCHIND"
                       " HAVING SUM(CASE WHEN M.MTM_PL < 0 THEN -M.MTM_PL ELSE 0 END) + SUM(NVL(M.MARGIN_AMT, 0)) <> 0)"
                       " SELECT U.CLIENTCD, U.BRANCH, %5, ROUND(%6, 2) AS TOTAL_COLLATRAL, ROUND(%6 - SUM(U.TOTAL_MARGIN), 2) AS MARGIN_SHORT_EXCESS"
                       " FROM (%7) U%8 GROUP BY U.CLIENTCD, U.BRANCH HAVING SUM(U.TOTAL_MARGIN) <> 0 ORDER BY U.BRANCH NULLS LAST, U.CLIENTCD")
            .arg(valuation::rateCtes(rates), t("MARGIN_MG02"), t("PARTYMST"), t("SETTFILE"), sums.join(QStringLiteral(", ")), collateral,
                 sources.join(QStringLiteral(" UNION ALL ")), branch);
    return session.db().query(sql, binds);
}

}  // namespace tamvex::margin
