// What the margin screens share: a date box that also takes ddmmyy and ddmmyyyy.
#pragma once

class QDate;
class QLineEdit;

namespace tamvex {
class Session;
}

namespace tamvex::margin {

// The date a box holds (dd-mm-yyyy, ddmmyy, ddmmyyyy); invalid when empty or no date.
QDate dateInBox(Session& session, const QLineEdit& box);

}  // namespace tamvex::margin
