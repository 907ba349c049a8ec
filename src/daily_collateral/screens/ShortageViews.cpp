#include "daily_collateral/screens/ShortageViews.h"

#include "core/session/Session.h"
#include "daily_collateral/tables/ReportTables.h"

namespace tamvex::daily {

namespace {

const char* const kSideViewSegments[] = {"FO", "CM", "CD", "MCX", "NCDEX", "ICEX", "NCOM", "BCOM", "SLB"};

QString sideViewSum(std::initializer_list<int> fields, std::initializer_list<int> less = {})
{
    QString s;
    for (int f : fields) s += QStringLiteral("%1NVL(R.A%2, 0)").arg(s.isEmpty() ? QString() : QStringLiteral(" + ")).arg(f);
    for (int f : less) s += QStringLiteral(" - NVL(R.A%1, 0)").arg(f);
    return s;
}

ViewQuery sideViewShortage(Session& s, SideView view, const QDate& date)
{
    const bool peak = view == SideView::PeakShortage;
    const QString margins = s.table(sideViewMarginTable(view));
    QStringList parts;
    for (const char* seg : kSideViewSegments)
        parts << QStringLiteral("SELECT M.CLIENTCD, '%1' AS EXCH, M.%1 AS MRG, 0 AS DEP FROM %2 M WHERE M.WDATE = :D"
                                " AND M.%1 IS NOT NULL")
                     .arg(QString::fromLatin1(seg), margins);
    // Deposit: ledger balance, approved and other securities, commodities, other collaterals
    // and pool; the peak adds the peak excess (A12 less A11).
    const QString deposit = peak ? sideViewSum({10, 12, 15, 16, 17, 18, 19, 21}, {11}) : sideViewSum({10, 15, 16, 17, 18, 19, 21});
    parts << QStringLiteral("SELECT R.PAR_CODE AS CLIENTCD, R.EXCH, 0 AS MRG, SUM(%1) AS DEP FROM %2 R"
                            " WHERE R.WDATE = :D GROUP BY R.PAR_CODE, R.EXCH")
                 .arg(deposit, s.table(QString::fromLatin1(kEnDailyReportFinal.name)));
    const QString sql = QStringLiteral("SELECT X.CLIENTCD AS CLIENTCD, X.EXCH AS EXCH, SUM(X.MRG) AS %1, SUM(X.DEP) AS %2,"
                                       " SUM(X.DEP) - SUM(X.MRG) AS %3 FROM (%4) X GROUP BY X.CLIENTCD, X.EXCH"
                                       " HAVING SUM(X.DEP) - SUM(X.MRG) < 0 AND SUM(X.MRG) <> 0")
                            .arg(peak ? QStringLiteral("PMGN") : QStringLiteral("TOTMGN"),
                                 peak ? QStringLiteral("PDEPOSIT") : QStringLiteral("DEPOSIT"),
                                 peak ? QStringLiteral("PMGNSHORT") : QStringLiteral("TOTMGNSHORT"),
                                 parts.join(QStringLiteral(" UNION ALL ")));
    return {sql, {{QStringLiteral("D"), date}}};
}

ViewQuery sideViewNetworth(Session& s, bool perClient, const QDate& from, const QDate& to)
{
    // The FDR column carries A23 + A39 and the BG column A24 + A40, as the filed view does.
    const QString keys = perClient ? QStringLiteral("R.WDATE, R.UCC_CODE, R.PAR_NAME, R.CLPAN, R.EXCH") : QStringLiteral("R.WDATE");
    const QString sql = QStringLiteral("SELECT %1, SUM(%2) AS CASH_RETAINED, SUM(%3) AS FDR_RETAINED, SUM(%4) AS BG_RETAINED,"
                                       " SUM(%5) AS TOTAL FROM %6 R WHERE R.WDATE >= :F AND R.WDATE <= :T GROUP BY %1"
                                       " ORDER BY R.WDATE")
                            .arg(keys, sideViewSum({22, 38}), sideViewSum({23, 39}), sideViewSum({24, 40}),
                                 sideViewSum({22, 38, 23, 39, 24, 40}), s.table(QString::fromLatin1(kEnDailyReportFinal.name)));
    return {sql, {{QStringLiteral("F"), from}, {QStringLiteral("T"), to}}};
}

}  // namespace

QString sideViewMarginTable(SideView view)
{
    if (view == SideView::Shortage) return QStringLiteral("ALLO_MRG");
    if (view == SideView::PeakShortage) return QStringLiteral("ALLO_PEAKMRG");
    return {};
}

ViewQuery sideViewQuery(Session& session, SideView view, const QDate& date, const QDate& toDate)
{
    switch (view) {
    case SideView::Shortage:
    case SideView::PeakShortage: return sideViewShortage(session, view, date);
    case SideView::VariableNetworth: return sideViewNetworth(session, true, date, toDate);
    case SideView::VariableNetworthDateWise: return sideViewNetworth(session, false, date, toDate);
    }
    return {};
}

}  // namespace tamvex::daily
