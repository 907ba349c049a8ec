// Leaving the Margin Detail (MARGIN Calc) screen's date box: the two commodity bill dates
// before the run date, the NG settlement starting on it, and the fifth working day after it.
#pragma once

#include <QDate>
#include <QString>

namespace tamvex {
class Session;
}

namespace tamvex::dmargin {

struct DailyMarginDates {
    QDate t1;        // latest COBILL date before the run date; invalid when none
    QDate t2;        // the one before it
    QString settNo;  // empty when no NG settlement starts on the run date
    QDate fifthWorkingDay;
};

DailyMarginDates lookUpDailyMarginDates(Session& session, const QDate& runDate);

}  // namespace tamvex::dmargin
