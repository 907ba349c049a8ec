// The turnover report with statutory charges: turnover and brokerage of the cash, F&O and
// currency trades beside the charges of their bills, custodial charge rows and the F&O
// STT postings, summed in 42 columns by one of the ten groupings. Each segment's builder
// gives row sets of one shape (the charge row); the outer statement groups them.
#pragma once

#include <QString>
#include <QStringList>

#include "platform/db/Db.h"
#include "turnover/combined/CombinedInputs.h"

namespace tamvex {
class Session;
}

namespace tamvex::turnover {

// The charge row's columns, in the order every row set gives them.
const QStringList& chargeRowColumns();

// Each segment's row sets joined by UNION ALL (values bound as reportBinds names them).
QString cashChargesSql(const Session& session, const TurnoverReportInputs& in);
QString foChargesSql(const Session& session, const TurnoverReportInputs& in);
QString currencyChargesSql(const Session& session, const TurnoverReportInputs& in);

// The 42 amount headings, in order.
QStringList chargesAmountHeadings();

// The report's rows for the chosen segment and grouping (refuses without dates, and for a
// segment with currency without the currency link).
TurnoverRows turnoverWithCharges(Session& session, const TurnoverReportInputs& in);

}  // namespace tamvex::turnover
