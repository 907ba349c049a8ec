// The client risk view of the Stock Report ("Risk"): for every calendar day of a range, each
// client's pledged holdings valued at the working day before it, split by the security's
// category on the approved list (CASH, NONCASH, not on the list), stored per day, client,
// client type and segment in SYSADM.RISK_DATA.
#pragma once

#include <QDate>
#include <QString>

#include "core/schema/OwnTable.h"
#include "firms/zarvo/stock/StockListings.h"

namespace tamvex {
class Session;
}

namespace tamvex::zarvo::stock {

extern const OwnTable kRiskData;

struct RiskRun {
    Listing rows;        // the stored rows of the range, by DT
    QString lastRateDate;  // the rate date of the last day ("dd-mm-yyyy"); empty when no day ran
    int days = 0;
};

// Replaces the rows of the days from `from` to `to` (both "dd-mm-yyyy") in one transaction;
// DbError for a date that is not one. A first day after the last replaces nothing.
RiskRun runRisk(Session& session, const QString& from, const QString& to);

}  // namespace tamvex::zarvo::stock
