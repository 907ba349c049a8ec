#include "daily_collateral/margin_detail/MarginDetailDates.h"

#include "core/session/Session.h"
#include "core/valuation/RateDate.h"
#include "platform/db/Db.h"

namespace tamvex::daily {

MarginDates lookUpMarginDates(Session& s, const QDate& businessDate)
{
    MarginDates out;
    out.rateDate = businessDate;
    const bool commodity = s.gDbMode == QLatin1String("COM");
    if (commodity && s.gNseLink.isEmpty()) return out;
    const QString calendar =
        commodity ? s.table(QStringLiteral("SETTFILE"), s.gNseLink, s.gNseDbUser) : s.table(QStringLiteral("SETTFILE"));
    const QString nseKind = QStringLiteral("NG");
    const SettlementDates dates = currentSettlementDates(s.db(), calendar, nseKind, businessDate, s.companyLike(QStringLiteral("YORR")));
    out.lookedUp = true;
    out.nse = latestSettlement(s.db(), calendar, nseKind, dates.settDate, SettlementBound::Before).settNo;
    out.rateDate = dates.rateDate;
    if (!commodity) {
        out.bseLookedUp = true;
        out.bse = latestSettlement(s.db(), calendar, QStringLiteral("BG"), dates.settDate, SettlementBound::Before).settNo;
    }
    return out;
}

}  // namespace tamvex::daily
