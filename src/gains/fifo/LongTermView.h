// "View" of the FIFO screen: the long-term report of this connection's last matching run in
// the report window.
#pragma once

#include <QString>

class QWidget;

namespace tamvex {
class Session;
}

namespace tamvex::gains {

// fromText and toText are the period boxes as they stand; the report prints them as typed.
void viewLongTermReport(Session& session, QWidget* parent, const QString& fromText, const QString& toText);

}  // namespace tamvex::gains
