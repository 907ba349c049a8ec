// The pay-in grid's editing rule: what leaving a "Trf. Bal." cell does to its row. Cells are
// texts read as the number at their start.
#pragma once

#include <QString>
#include <QStringList>

namespace tamvex::payin_post {

struct TrfBalLeft {
    QString trfBal;     // "Trf. Bal." as it stays
    QString valuation;  // the row's "Valuation": Trf. Bal. times "Clos Rate"
};

// Leaving "Trf. Bal.": a quantity above "Sett. Bal.", or below 0, becomes 0; then the row's
// valuation is recomputed.
TrfBalLeft leaveTrfBal(const QString& settBal, const QString& trfBal, const QString& closRate);

}  // namespace tamvex::payin_post
