#include "daily_margin/history/MarginHistory.h"

#include <map>

#include "core/session/Session.h"
#include "platform/ui/DisplayFormat.h"

namespace tamvex::dmargin {

const OwnColumns kFoMarginCollateral{"FOMARGIN", "CASHCR NUMBER(15,2), MARG_PLG NUMBER(15,2)"};
const OwnColumns kFoBillStt{"FOBILL", "BILLNO VARCHAR2(30), STTAMT NUMBER(15,2)"};
const OwnColumns kFoTrnSummMultiplier{"FOTRNMAST_SUMM", "FMULTIPLIER NUMBER(15,4)"};

void ensureMarginHistoryColumns(Session& session)
{
    for (const OwnColumns* c : {&kFoMarginCollateral, &kFoBillStt, &kFoTrnSummMultiplier})
        ensureColumns(session.db(), QStringLiteral("SYSADM"), *c);
}

namespace {

// The FOMARGIN figures per day and client of the range (client C alone when given).
QString marginFigures(const QString& clientFilter)
{
    return QStringLiteral("SELECT WDATE, CLIENTCD, SUM(NVL(CASHCR, 0)) AS FIN_BALANCE, SUM(NVL(MARG_PLG, 0)) AS MRG_PL,"
                          " SUM(CASE WHEN EXCHANGE = 'NFO' THEN TOTALMGN ELSE 0 END) AS FO_TOTAL,"
                          " SUM(CASE WHEN EXCHANGE = 'NFO' THEN 0 ELSE TOTALMGN END) AS CM_TOTAL, SUM(TOTALMGN) AS TOTALMGN,"
                          " SUM(NVL(PEAKMGN, 0)) AS PEAK, 0 AS F_MTM, 0 AS OP_VAL FROM SYSADM.FOMARGIN"
                          " WHERE WDATE >= :F AND WDATE <= :T AND CLIENTCD IS NOT NULL%1 GROUP BY WDATE, CLIENTCD")
        .arg(clientFilter);
}

const QString kOneClient = QStringLiteral(" AND (:C IS NULL OR CLIENTCD = :C)");

}  // namespace

MarginHistoryQuery marginHistory(const QDate& from, const QDate& to, const QString& client)
{
    const QString bills = QStringLiteral("SELECT BDATE, CLIENTID, 0, 0, 0, 0, 0, 0, SUM(NETAMT - STTAMT), 0 FROM SYSADM.FOBILL"
                                         " WHERE BDATE >= :F AND BDATE <= :T AND BILLNO LIKE 'F%' GROUP BY BDATE, CLIENTID");
    // Open options up to the first day, at that day's closing price (none: 0).
    const QString options =
        QStringLiteral("SELECT :F, O.CLIENTCODE, 0, 0, 0, 0, 0, 0, 0, SUM(O.TRN_QTY * NVL(O.FMULTIPLIER, 1)) * NVL(O.CLOSPRICE, 0)"
                       " FROM (SELECT T.CLIENTCODE, T.TRN_QTY, T.FMULTIPLIER, P.CLOSPRICE FROM SYSADM.FOTRNMAST_SUMM T"
                       " LEFT JOIN SYSADM.FODAILYPRICE P ON P.WDATE = :F AND P.CONTNAME = T.SECURITYNAME"
                       " AND NVL(P.STRIKEPRICE, 0) = T.STRIKEPRICE AND NVL(P.OPTIONTYPE, 'FF') = T.OPTIONTYPE AND P.EXCHANGE = T.EXCHANGE"
                       " WHERE T.INSTRUMENT_TYPE LIKE 'OP%' AND T.TRADE_DATE <= :F) O"
                       " GROUP BY O.CLIENTCODE, O.CLOSPRICE HAVING SUM(O.TRN_QTY) <> 0");
    return {QStringLiteral("SELECT U.WDATE, U.CLIENTCD, SUM(U.FIN_BALANCE) AS FIN_BAL, SUM(U.MRG_PL) AS PLEDGE_SHARE,"
                           " SUM(U.FO_TOTAL) AS FO_MARGIN, SUM(U.CM_TOTAL) AS CM_MARGIN, SUM(U.TOTALMGN) AS TOTALMGN, SUM(U.PEAK) AS PEAK,"
                           " SUM(U.F_MTM) AS F_MTM, SUM(U.OP_VAL) AS \"SUM(OP_VAL)\" FROM (%1 UNION ALL %2 UNION ALL %3) U"
                           " WHERE (:C IS NULL OR U.CLIENTCD = :C) GROUP BY U.WDATE, U.CLIENTCD ORDER BY U.CLIENTCD, U.WDATE")
                .arg(marginFigures(QString()), bills, options),
            {{QStringLiteral("F"), from}, {QStringLiteral("T"), to}, {QStringLiteral("C"), client}}};
}

MarginPivot marginPivot(Db& db, const QDate& from, const QDate& to, const QString& client)
{
    const Binds binds{{QStringLiteral("F"), from}, {QStringLiteral("T"), to}, {QStringLiteral("C"), client}};
    MarginPivot p;
    std::map<QDate, size_t> column;  // day to its place
    for (const Row& r : db.rows(QStringLiteral("SELECT DISTINCT WDATE FROM SYSADM.FOMARGIN WHERE WDATE >= :F AND WDATE <= :T ORDER BY WDATE"),
                                binds)) {
        column[r.date(0)] = p.days.size();
        p.days.push_back(r.date(0));
    }
    const auto figure = [](const Row& r, int i) { return r.isNull(i) ? QStringLiteral("0") : amountText(r.num(i)); };
    for (const Row& r : db.rows(QStringLiteral("SELECT CLIENTCD, WDATE, FO_TOTAL, CM_TOTAL, PEAK FROM (%1) M ORDER BY CLIENTCD, WDATE")
                                    .arg(marginFigures(kOneClient)),
                                binds)) {
        if (p.lines.empty() || p.lines.back().client != r.text(0))
            p.lines.push_back({r.text(0), std::vector<QStringList>(p.days.size())});
        const auto c = column.find(r.date(1));
        if (c != column.end()) p.lines.back().perDay[c->second] = {figure(r, 2), figure(r, 3), figure(r, 4)};
    }
    return p;
}

}  // namespace tamvex::dmargin
