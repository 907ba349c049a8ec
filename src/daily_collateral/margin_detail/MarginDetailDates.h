// Leaving the margin detail's date box: the NSE and BSE settlement boxes and the rate date at
// which the run values pledged securities, from the settlement calendar.
#pragma once

#include <QDate>
#include <QString>

namespace tamvex {
class Session;
}

namespace tamvex::daily {

struct MarginDates {
    bool lookedUp = false;  // false: commodity database without a linked NSE database; nothing changes
    bool bseLookedUp = false;  // the commodity database leaves the BSE box as it is
    QString nse;            // Combo5: the number of the latest "NG" settlement before the reference date
    QString bse;            // Combo4: the same of "BG"
    QDate rateDate;         // that NSE settlement's start; the business date when there is none
};

// The reference date is the start of the latest "NG" settlement on or before the business
// date (the business date itself for the firm Yorr, or when there is none or its start is
// empty). Capital market: the owner's SETTFILE; commodity database: the NSE database's over
// its link.
MarginDates lookUpMarginDates(Session& session, const QDate& businessDate);

}  // namespace tamvex::daily
