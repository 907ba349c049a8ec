#include "unpaid/release/CollateralRelease.h"

#include <QStringList>

#include "core/schema/import_tables/PledgeStatementTables.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "unpaid/imports/NetSellImport.h"

namespace tamvex::unpaid {

namespace release {

// One source of the union: client, scrip and the five quantities, zeros but in `column`.
QString source(const QString& code, const QString& scrip, const QString& column, const QString& amount, const QString& from)
{
    static const QStringList columns{"SALE_QTY", "PAYOUT", "CUSPA", "POA", "RPLG"};
    QStringList cells{code + QStringLiteral(" AS CODE"), scrip + QStringLiteral(" AS SCRIP")};
    for (const QString& c : columns) cells << (c == column ? amount : QStringLiteral("0")) + QStringLiteral(" AS ") + c;
    return QStringLiteral("SELECT ") + cells.join(QStringLiteral(", ")) + QLatin1Char(' ') + from;
}

const QString kPendingPayin = QStringLiteral("L.TRXTYPE = 'C' AND L.SCROLLDATE IS NULL AND L.SCROLLNO IS NULL");
const QString kExchangeSettlement = QStringLiteral("SUBSTR(L.SETTNO, 1, 2) IN ('NN', 'NW', 'NG', 'NU')");

// The release lines: per client and scrip with a sale quantity, the quantities and both
// release rules, as the CTE "R".
QString releaseLines(Session& s, const ReleaseOptions& o, Binds& binds)
{
    const QString ledger = s.table(QStringLiteral("DEMATLGR")), shares = s.table(QStringLiteral("SHAREMST")),
                  parties = s.table(QStringLiteral("PARTYMST"));
    binds.push_back({QStringLiteral("SP"), releaseSettlementPattern(o.settno)});
    binds.push_back({QStringLiteral("PP"), releaseSettlementPattern(o.payoutSettno)});
    binds.push_back({QStringLiteral("P"), o.payin});
    QStringList parts;
    if (o.netSaleQty) {
        ensureNetSellTable(s);
        parts << source(QStringLiteral("N.CLIENTCD"), QStringLiteral("S.SH_CODE"), QStringLiteral("SALE_QTY"), QStringLiteral("N.QTY"),
                        QStringLiteral("FROM %1 N JOIN %2 S ON S.SH_SYMBOL = N.SCRIPCD").arg(s.table(QStringLiteral("DEMAT_ALLO1")), shares));
    } else {
        // Pending deliveries of the settlement, less what was already delivered.
        parts << source(QStringLiteral("CASE WHEN L.TRXTYPE = 'B' THEN L.CLIENTTO ELSE L.CLIENTCD END"), QStringLiteral("L.SCRIPCD"),
                        QStringLiteral("SALE_QTY"),
                        QStringLiteral("CASE WHEN L.SCROLLNO IS NULL THEN L.DEBIT ELSE -L.CREDIT END"),
                        QStringLiteral("FROM %1 L WHERE L.SETTNO LIKE :SP AND %2 AND ((%3 AND L.DEBIT <> 0)"
                                       " OR (L.TRXTYPE IN ('B', 'C') AND L.SCROLLDATE IS NOT NULL AND L.SCROLLNO IS NOT NULL"
                                       " AND L.CREDIT <> 0))")
                            .arg(ledger, kExchangeSettlement, kPendingPayin));
    }
    if (!o.npPayin.isEmpty()) {
        binds.push_back({QStringLiteral("NPIN"), o.npPayin});
        parts << source(QStringLiteral("L.CLIENTCD"), QStringLiteral("L.SCRIPCD"), QStringLiteral("SALE_QTY"), QStringLiteral("L.DEBIT"),
                        QStringLiteral("FROM %1 L WHERE L.SETTNO = :NPIN AND %2 AND L.DEBIT <> 0").arg(ledger, kPendingPayin));
    }
    QString payout = QStringLiteral("(L.SETTNO LIKE :PP AND %1)").arg(kExchangeSettlement);
    if (!o.npPayout.isEmpty()) {
        binds.push_back({QStringLiteral("NPOUT"), o.npPayout});
        payout = QStringLiteral("(%1 OR L.SETTNO = :NPOUT)").arg(payout);
    }
    parts << source(QStringLiteral("L.CLIENTCD"), QStringLiteral("L.SCRIPCD"), QStringLiteral("PAYOUT"), QStringLiteral("L.CREDIT"),
                    QStringLiteral("FROM %1 L WHERE %2 AND %3 AND L.CREDIT <> 0").arg(ledger, payout, kPendingPayin));
    parts << source(QStringLiteral("L.CLIENTTO"), QStringLiteral("L.SCRIPCD"), QStringLiteral("CUSPA"),
                    QStringLiteral("NVL(L.DEBIT, 0) - NVL(L.CREDIT, 0)"),
                    QStringLiteral("FROM %1 L WHERE L.CLIENTCD = 'CUSPA' AND L.TRXTYPE = 'U' AND L.DDATE < :P").arg(ledger));
    // Holdings at the firm's own participant of each depository database that is linked.
    for (const QString& link : {s.gDpLink, s.gDpcLink}) {
        if (link.isEmpty()) continue;
        const QString owner = QStringLiteral("SYSADM");
        parts << source(QStringLiteral("P.PAR_CODE"), QStringLiteral("S.SH_CODE"), QStringLiteral("POA"), QStringLiteral("H.HOLDING"),
                        QStringLiteral("FROM %1 H CROSS JOIN %2 A JOIN %3 P ON P.DPACCOUNTNO = H.CLIENTID AND P.DPCODE = A.MAINDPID"
                                       " JOIN %4 S ON S.ISINCODE = H.ISINCODE%5")
                            .arg(s.table(QStringLiteral("HOLDINGMST"), link, owner), s.table(QStringLiteral("PARA"), link, owner),
                                 parties, shares, o.freePoa ? QStringLiteral(" WHERE H.BLOCKLOCKFLAG = 'F'") : QString()));
    }
    parts << source(QStringLiteral("NVL(L.TRADING_CODE, L.CLIENTTO)"), QStringLiteral("L.SCRIPCD"), QStringLiteral("RPLG"),
                    QStringLiteral("NVL(L.DEBIT, 0) - NVL(L.CREDIT, 0)"),
                    QStringLiteral("FROM %1 L WHERE L.TRXTYPE = 'R' AND L.DDATE <= :P").arg(ledger));

    const QString diff = QStringLiteral("(T.CUSPA + T.POA - T.SALE_QTY)"), cusDiff = QStringLiteral("(T.POA - T.SALE_QTY)");
    return QStringLiteral(
               "Q AS (%1),"
               " T AS (SELECT CODE, SCRIP, SUM(NVL(SALE_QTY, 0)) AS SALE_QTY, SUM(NVL(PAYOUT, 0)) AS PAYOUT, SUM(NVL(CUSPA, 0)) AS CUSPA,"
               " SUM(NVL(POA, 0)) AS POA, SUM(NVL(RPLG, 0)) AS RPLG FROM Q GROUP BY CODE, SCRIP HAVING SUM(NVL(SALE_QTY, 0)) <> 0),"
               " R AS (SELECT P.PAR_CODE AS CLIENTCD, P.BRANCHIND, P.DPCODE, P.DPACCOUNTNO, S.SH_CODE AS SCRIPCD,"
               " S.SH_SYMBOL AS SYMBOL, S.SH_NAME AS SCRIPNAME, S.ISINCODE, T.SALE_QTY, T.PAYOUT, T.CUSPA, T.POA,"
               " T.CUSPA + T.POA AS TOTAL_CUSPA_POA, %2 AS DIFF, T.RPLG,"
               " CASE WHEN %2 > 0 THEN 0 WHEN T.RPLG = 0 THEN %2 ELSE LEAST(ABS(%2), ABS(T.RPLG)) END AS EXCH_RELEASE,"
               " CASE WHEN %3 > 0 THEN 0 WHEN T.CUSPA = 0 THEN %3 ELSE LEAST(ABS(%3), ABS(T.CUSPA)) END AS CUSPA_END_RELEASE"
               " FROM T JOIN %4 P ON P.PAR_CODE = T.CODE JOIN %5 S ON S.SH_CODE = T.SCRIP)")
        .arg(parts.join(QStringLiteral(" UNION ALL ")), diff, cusDiff, parties, shares);
}

// One collateral price and haircut per client and ISIN of a statement of the rate date.
QString prices(const QString& table)
{
    return QStringLiteral("(SELECT CPUCC, ISINCD, MAX(PRICE) AS PRICE, MAX(HAIRCUT) AS HAIRCUT FROM %1 WHERE TDATE = :RD"
                          " GROUP BY CPUCC, ISINCD)")
        .arg(table);
}

}  // namespace release

QString releaseSettlementPattern(const QString& settno) { return settno.left(1) + QLatin1Char('%') + settno.mid(2, 4); }

void ensureReleaseTables(Session& session)
{
    ensureTable(session, kCSecPledge);
    ensureTable(session, kSecPledge);
}

Result collateralRelease(Session& session, const ReleaseOptions& o)
{
    ensureReleaseTables(session);
    Binds binds{{QStringLiteral("RD"), o.rateDate}};
    const QString lines = release::releaseLines(session, o, binds);
    const QString value = QStringLiteral("NVL(C.PRICE, E.PRICE) * R.EXCH_RELEASE");
    const QString detail =
        QStringLiteral("D AS (SELECT R.CLIENTCD, R.BRANCHIND, R.DPCODE, R.DPACCOUNTNO, R.SCRIPCD, R.SYMBOL, R.SCRIPNAME, R.ISINCODE,"
                       " R.SALE_QTY, R.PAYOUT, R.CUSPA, R.POA, R.TOTAL_CUSPA_POA, R.DIFF, R.RPLG, R.EXCH_RELEASE,"
                       " NVL(C.PRICE, E.PRICE) AS RATE, ROUND(%1, 2) AS VALUE, NVL(C.HAIRCUT, E.HAIRCUT) AS HAIRCUT,"
                       " ROUND(%1 * (100 - NVL(C.HAIRCUT, E.HAIRCUT)) / 100, 2) AS HAIRCUT_VALUE, R.CUSPA_END_RELEASE"
                       " FROM R LEFT JOIN %2 C ON C.CPUCC = R.CLIENTCD AND C.ISINCD = R.ISINCODE"
                       " LEFT JOIN %3 E ON E.CPUCC = R.CLIENTCD AND E.ISINCD = R.ISINCODE)")
            .arg(value, release::prices(session.table(QStringLiteral("CSEC_PLEDGE"))),
                 release::prices(session.table(QStringLiteral("SEC_PLEDGE"))));
    const QString select =
        o.summary ? QStringLiteral("SELECT CLIENTCD, BRANCHIND, DPCODE, DPACCOUNTNO, ROUND(SUM(HAIRCUT_VALUE), 2) AS VALUE FROM D"
                                   " WHERE EXCH_RELEASE > 0 GROUP BY CLIENTCD, BRANCHIND, DPCODE, DPACCOUNTNO ORDER BY CLIENTCD")
                  : QStringLiteral("SELECT * FROM D ORDER BY CLIENTCD, SCRIPCD");
    return session.db().query(QStringLiteral("WITH ") + lines + QStringLiteral(", ") + detail + QLatin1Char(' ') + select, binds);
}

Result releaseList(Session& session, const ReleaseOptions& o, ReleaseList list)
{
    Binds binds;
    QString columns, rows = QStringLiteral("EXCH_RELEASE > 0");
    switch (list) {
    case ReleaseList::ExchWise:
        for (const auto& [value, setting] : {std::pair{o.memberCode, kRrqMemberSetting}, {o.tmCode, kRrqTmSetting}})
            if (value.isEmpty())
                throw kit::Refusal(QStringLiteral("The setting %1 is empty: enter the firm's code there.").arg(QLatin1String(setting)));
        binds = {{QStringLiteral("MC"), o.memberCode}, {QStringLiteral("TM"), o.tmCode}};
        columns = QStringLiteral("'F' AS A, :MC AS B, 'ABC' AS C, 'SDP' AS D, NULL AS E, 'CDSL' AS E1, SYMBOL, EXCH_RELEASE,"
                                 " 'NA' AS F, 'NA' AS G, :TM AS H, CLIENTCD, 'NA' AS I, 'Y' AS J");
        break;
    case ReleaseList::Cuspa:
        columns = QStringLiteral("CLIENTCD, ISINCODE, CUSPA_END_RELEASE");
        rows = QStringLiteral("CUSPA_END_RELEASE > 0");
        break;
    case ReleaseList::ClientWise:
        columns = QStringLiteral("CLIENTCD, ISINCODE, EXCH_RELEASE");
        break;
    }
    const QString lines = release::releaseLines(session, o, binds);
    return session.db().query(QStringLiteral("WITH %1 SELECT %2 FROM R WHERE %3 ORDER BY CLIENTCD, SCRIPCD").arg(lines, columns, rows),
                              binds);
}

}  // namespace tamvex::unpaid
