#include "unpaid/reports/UnpaidReports.h"

#include <functional>

#include "core/session/Session.h"
#include "platform/db/Dialect.h"

namespace tamvex::unpaid {

UnpaidReport chooseReport(const QString& reportType, bool exchWise, bool cuspa, bool clientWise)
{
    if (reportType == QLatin1String(kSellingQtyReport)) return UnpaidReport::SellingQty;
    if (reportType == QLatin1String(kReleaseReport)) {
        if (exchWise) return UnpaidReport::ReleaseExchWise;
        if (cuspa) return UnpaidReport::ReleaseCuspa;
        if (clientWise) return UnpaidReport::ReleaseClientWise;
        return UnpaidReport::Release;
    }
    if (reportType == QLatin1String(kT5ScripwiseReport)) return UnpaidReport::T5Scripwise;
    if (reportType == QLatin1String(kCusaHoldingReport)) return UnpaidReport::CusaHolding;
    if (reportType == QLatin1String(kCuspaHoldingReport)) return UnpaidReport::CuspaHolding;
    return UnpaidReport::None;
}

ExportTarget exportTarget(UnpaidReport report, const QDate& payin)
{
    const QString day = payin.isValid() ? payin.toString(QStringLiteral("ddMMyyyy")) : QString();
    switch (report) {
    case UnpaidReport::SellingQty:
        return {QStringLiteral("Allocation_Record.xlsx")};
    case UnpaidReport::Release:
        return {QStringLiteral("CM_COLL_Record.xlsx")};
    case UnpaidReport::ReleaseExchWise:
        return {QStringLiteral("F_RRQ_") + day + QStringLiteral("_02.csv"), false, true};
    case UnpaidReport::ReleaseCuspa:
        return {day + QStringLiteral("CUSPA.csv"), false, false};
    case UnpaidReport::ReleaseClientWise:
        return {day + QStringLiteral("Client.csv"), false, false};
    case UnpaidReport::T5Scripwise:
        return {QStringLiteral("T5_SCRIPWISE_Record.xlsx")};
    case UnpaidReport::CusaHolding:
    case UnpaidReport::CuspaHolding:
        return {QStringLiteral("CUSA_Record.xlsx")};
    case UnpaidReport::None:
        break;
    }
    return {};
}

namespace reports {

// A holding report of the pool: `sql` gets the days column (from today to `firstDate`) and the
// filter of the chosen client on `column`.
Result holdingReport(Session& session, const HoldingReportOptions& o, const QString& column, const QString& firstDate,
                     const std::function<QString(const QString& days, const QString& filter)>& sql)
{
    Binds binds{{QStringLiteral("T"), o.today}};
    QString filter;
    if (!o.client.isEmpty()) {
        filter = QStringLiteral(" AND L.%1 = :C").arg(column);
        binds.push_back({QStringLiteral("C"), o.client});
    }
    const QString days = dialect::daysBetween(session.db().engine(), QStringLiteral(":T"), firstDate);
    return session.db().query(sql(days, filter), binds);
}

}  // namespace reports

Result cusaSettnoReport(Session& session, const HoldingReportOptions& o)
{
    const auto sql = [&](const QString& days, const QString& filter) {
        return QStringLiteral(
                   "SELECT H.SETTNO, H.CLIENTTO, H.SCRIPCD, H.ISINCODE, H.SH_SERIES, H.SH_SYMBOL, H.QTY, F.PAYOUTDATE, %1 AS DAYS"
                   " FROM (SELECT NVL(L.REF_SETTNO, L.SETTNO) AS SETTNO, L.CLIENTTO, L.SCRIPCD, S.ISINCODE, S.SH_SERIES, S.SH_SYMBOL,"
                   " SUM(NVL(L.DEBIT, 0) - NVL(L.CREDIT, 0)) AS QTY FROM %2 L JOIN %3 S ON S.SH_CODE = L.SCRIPCD"
                   " WHERE L.TRXTYPE = 'B' AND L.CLIENTCD IN (SELECT CLIENTCD FROM %4 WHERE BENTYPE = 'POOL')%5"
                   " GROUP BY L.CLIENTTO, L.SCRIPCD, S.ISINCODE, S.SH_SERIES, S.SH_SYMBOL, NVL(L.REF_SETTNO, L.SETTNO)"
                   " HAVING SUM(NVL(L.DEBIT, 0) - NVL(L.CREDIT, 0)) <> 0) H"
                   " JOIN (SELECT SETTNO, MAX(PAYOUTDATE) AS PAYOUTDATE FROM %6 GROUP BY SETTNO) F ON F.SETTNO = H.SETTNO"
                   " ORDER BY DAYS DESC NULLS LAST, H.CLIENTTO, H.SCRIPCD, H.SETTNO")
            .arg(days, session.table(QStringLiteral("DEMATLGR")), session.table(QStringLiteral("SHAREMST")),
                 session.table(QStringLiteral("SUBCLIENT")), filter, session.table(QStringLiteral("SETTFILE")));
    };
    return reports::holdingReport(session, o, QStringLiteral("CLIENTCD"), QStringLiteral("F.PAYOUTDATE"), sql);
}

Result cuspaSettnoReport(Session& session, const HoldingReportOptions& o)
{
    const auto sql = [&](const QString& days, const QString& filter) {
        return QStringLiteral(
                   "SELECT L.CLIENTTO, L.SCRIPCD, L.CLIENTDP, L.ACNO, S.ISINCODE, S.SH_SERIES, S.SH_SYMBOL,"
                   " SUM(NVL(L.DEBIT, 0) - NVL(L.CREDIT, 0)) AS QTY, MIN(L.DDATE) AS PAYOUTDATE, %1 AS DAYS"
                   " FROM %2 L JOIN %3 S ON S.SH_CODE = L.SCRIPCD WHERE L.TRXTYPE = 'U' AND L.CLIENTCD = 'CUSPA'%4"
                   " GROUP BY L.CLIENTTO, L.CLIENTDP, L.ACNO, L.SCRIPCD, S.ISINCODE, S.SH_SERIES, S.SH_SYMBOL, L.SCROLLNO"
                   " HAVING SUM(NVL(L.DEBIT, 0) - NVL(L.CREDIT, 0)) <> 0"
                   " ORDER BY DAYS DESC NULLS LAST, L.CLIENTTO, L.SCRIPCD")
            .arg(days, session.table(QStringLiteral("DEMATLGR")), session.table(QStringLiteral("SHAREMST")), filter);
    };
    return reports::holdingReport(session, o, QStringLiteral("CLIENTTO"), QStringLiteral("MIN(L.DDATE)"), sql);
}

}  // namespace tamvex::unpaid
