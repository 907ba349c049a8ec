#include "daily_collateral/margin_detail/MarginDetailViews.h"

#include <QStringList>

#include "core/schema/OwnTable.h"
#include "core/session/Session.h"
#include "daily_collateral/tables/BrokerTables.h"

namespace tamvex::daily {

namespace {

QString marginTable(Session& s, const OwnTable& t)
{
    ensureTable(s, t);
    return s.table(QString::fromLatin1(t.name));
}

}  // namespace

MarginView marginViewOf(bool depositRemaining, bool cashRemaining)
{
    if (depositRemaining) return MarginView::RemainingDeposit;
    return cashRemaining ? MarginView::RemainingCash : MarginView::FirstPass;
}

MarginViewQuery marginViewQuery(Session& s, MarginView view, const QDate& date)
{
    MarginViewQuery q;
    q.binds = {{QStringLiteral("D"), date}};
    switch (view) {
    case MarginView::FirstPass:
        q.sql = QStringLiteral("SELECT * FROM %1 WHERE WDATE = :D ORDER BY CLIENTCD").arg(marginTable(s, kAllocationMrg));
        break;
    case MarginView::RemainingDeposit:
        q.sql = QStringLiteral("SELECT * FROM %1 WHERE WDATE = :D AND NVL(DEPO_REM, 0) <> 0 ORDER BY CLIENTCD")
                    .arg(marginTable(s, kAllocationMrg1));
        break;
    case MarginView::RemainingCash: {
        const QString mrg1 = marginTable(s, kAllocationMrg1), mrg = marginTable(s, kAllocationMrg),
                      pro = marginTable(s, kAllocationPro), cash = marginTable(s, kCashAllocate);
        QStringList columns;
        for (const QString& seg : collateralSegments())
            columns << leastCashLeft(seg, mrg1, mrg, pro, cash) + QStringLiteral(" AS %1_CASH_A").arg(seg);
        // ALLOCATION_PRO holds no bank figure.
        columns << leastOfDate({{mrg1, QStringLiteral("BANK_CASH_A")}, {mrg, QStringLiteral("BANK_CASH")}, {cash, QStringLiteral("BANKBALANCE")}}) +
                       QStringLiteral(" AS BANK_CASH_A");
        q.sql = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", "));
        break;
    }
    }
    return q;
}

QString marginExportName(const QString& dateText)
{
    return QStringLiteral("Margin_") + QString(dateText).remove(QLatin1Char('-')) + QStringLiteral(".xlsx");
}

}  // namespace tamvex::daily
