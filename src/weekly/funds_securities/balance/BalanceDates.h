// The dates that follow from the as-on date of the weekly balance.
#pragma once

#include <QDate>

namespace tamvex {
class Session;
}

namespace tamvex::fundsec {

// The rate date: the latest WDATE of the owner's FOMARGIN on or before the as-on date, or
// the as-on date itself when there is none.
QDate rateDateFor(Session& session, const QDate& asOn);

// The first day of the activity period: the as-on date less twelve calendar months (a day
// the earlier month lacks becomes its last day).
QDate periodStartFor(const QDate& asOn);

}  // namespace tamvex::fundsec
