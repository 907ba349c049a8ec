// The turnover report with statutory charges: turnover and brokerage of the cash, F&O and
// currency trades beside the charges of their bills, custodial charge rows and the F&O
// STT postings, summed in 42 columns by one of the ten groupings. Each segment's builder
// gives row sets of one shape (the charge row); the outer statement groups them.
#pragma once

#include <QString>
#include <QStringList>

#include "platform/db/Db.h"
#include "turnover/combined/TurnoverOptions.h"

namespace tamvex {
class Session;
}

namespace tamvex::turnover {

// The charge row's columns, in the order every row set gives them.
const QStringList& chargeRowColumns();

// Each segment's row sets joined by UNION ALL, their values added to `binds`.
QString GetQryCashCharges(Session& session, const TurnoverOptions& o, Binds& binds);
QString GetQryFOCharges(Session& session, const TurnoverOptions& o, Binds& binds);
QString GetQryCurrencyCharges(Session& session, const TurnoverOptions& o, Binds& binds);  // needs the currency link

// The 42 amount headings, in order.
QStringList chargesAmountHeadings();

// The report's rows for the chosen segment and grouping (a segment with currency refuses
// without the currency link, naming it).
TurnoverRowSet turnoverWithCharges(Session& session, const TurnoverOptions& o);

}  // namespace tamvex::turnover
