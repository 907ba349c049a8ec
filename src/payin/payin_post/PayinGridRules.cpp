#include "payin/payin_post/PayinGridRules.h"

#include "core/rules/Postings.h"
#include "platform/ui/DisplayFormat.h"

namespace tamvex::payin_post {

TrfBalLeft leaveTrfBal(const QString& settBal, const QString& trfBal, const QString& closRate)
{
    TrfBalLeft out{trfBal, {}};
    double qty = leadingNumber(trfBal);
    if (leadingNumber(settBal) < qty || qty < 0) {
        qty = 0;
        out.trfBal = QStringLiteral("0");
    }
    out.valuation = QString::number(toPaisa(qty * leadingNumber(closRate)), 'f', 2);
    return out;
}

}  // namespace tamvex::payin_post
