// Leaving the report date box: the to-date, the hidden look-back date, the start of the
// current NSE settlement and the two rate boxes, looked up in the settlement calendar.
#pragma once

#include <QDate>
#include <QString>

#include "daily_collateral/chain/CalcRun.h"

namespace tamvex {
class Session;
}

namespace tamvex::daily {

struct RateBoxes {
    bool lookedUp = false;  // false: the boxes keep their text (commodity mode without an NSE link)
    QDate settDate;         // mSettDate; invalid when not set (commodity mode)
    QString nse;            // Combo5: "NSE Date" dd-mm-yyyy (old screen: "NSE SettNo")
    QString bse;            // Combo4: "BSE Date" (old screen: "BSE SettNo")
};

// The look-ups for a valid report date. Capital market: mSettDate is the latest start of an
// "NG" settlement ("NN" on the old screen) on or before the date, else the date itself (always
// the date for the firm Yorr); the NSE box the latest "NG" start before mSettDate (old screen:
// the number of the latest "NN" settlement), the BSE box the same of "BG" ("BR"); empty when
// there is none. Commodity mode: the same two boxes in the NSE database's calendar over its
// link, before the report date; nothing without that link.
RateBoxes lookUpRateBoxes(Session& session, ReportScreen screen, const QDate& reportDate);

// dd-mm-yyyy, the form of the date boxes.
QString dateBoxText(const QDate& date);

}  // namespace tamvex::daily
