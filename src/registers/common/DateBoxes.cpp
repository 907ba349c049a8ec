#include "registers/common/DateBoxes.h"

#include <QLineEdit>

#include "core/rules/DateRoutines.h"
#include "core/session/Session.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/Ui.h"
#include "registers/common/LeaveCheck.h"
#include "supervision/report/ScreenSupport.h"

namespace tamvex::registers {

bool leaveDateBox(Session& session, QLineEdit& box, QLineEdit* copyTo, const QString& invalidText)
{
    QString text = box.text();
    if (text.isEmpty()) return false;
    if (NormalizeDateText(session, text)) {
        box.setText(session.gNormalizedDate);
        if (copyTo) copyTo->setText(session.gNormalizedDate);
        return true;
    }
    session.ui().message(invalidText, QStringLiteral("Validate"), Icon::Information);
    box.setFocus();
    return false;
}

void normalizeOnLeave(Session& session, QLineEdit* box)
{
    selectAllOnFocus(box);
    enterAsTab(box);
    supv::onLeave(box, [&session, box] {
        // Every box of the program's one window thread shares the guard: one check at a time.
        static bool checking = false;
        LeaveCheck check(checking);
        if (!check) return;
        if (!leaveDateBox(session, *box, nullptr, QStringLiteral("Invalid Date")) && !box->text().isEmpty())
            SelectAllText(box);
    });
}

QDate optionalDate(const QString& text)
{
    if (text.trimmed().isEmpty()) return {};
    return supv::requireDate(text.trimmed());
}

}  // namespace tamvex::registers
