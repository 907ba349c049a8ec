// The Margin Detail (MARGIN Calc) screen's listings of a stored date: the deposit listing,
// the balance listing ("Deposit Bal Show") and the short-margin listing ("Short Margin").
#pragma once

#include <QDate>
#include <QString>

#include "platform/db/Db.h"

namespace tamvex::dmargin {

struct Listing {
    QString sql;
    Binds binds;
};

// BAL_SHOW: MARGIN_BAL's rows of the date when `balances`, else the deposit listing.
Listing BAL_SHOW(const QDate& runDate, bool balances);
// SHOW_SRT: the clients and exchanges short on the date.
Listing SHOW_SRT(const QDate& runDate);

}  // namespace tamvex::dmargin
