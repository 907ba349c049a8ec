// "View": the client margin statement of the date in "Date" in the report window.
#pragma once

#include <QString>

class QWidget;

namespace tamvex {
class Session;
}

namespace tamvex::dmargin {

// Builds the statement (ShowMarginRep) and shows it modally in FrmMG13. The screen's "View"
// calls it inside supv::guarded: dmargin::viewMarginStatement(session, Text1->text(), this);
void viewMarginStatement(Session& session, const QString& dateText, QWidget* parent);

}  // namespace tamvex::dmargin
