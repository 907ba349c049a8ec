#include "registers/common/DateBoxes.h"

#include <QLineEdit>

#include "core/rules/DateRoutines.h"
#include "core/session/Session.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/Ui.h"
#include "supervision/report/ScreenSupport.h"

namespace tamvex::registers {

void normalizeOnLeave(Session& session, QLineEdit* box)
{
    selectAllOnFocus(box);
    enterAsTab(box);
    supv::onLeave(box, [&session, box] {
        QString text = box->text();
        if (text.isEmpty()) return;
        if (NormalizeDateText(session, text)) {
            box->setText(session.gNormalizedDate);
            return;
        }
        session.ui().message(QStringLiteral("Invalid Date"), QStringLiteral("Validate"), Icon::Information);
        box->setFocus();
        SelectAllText(box);
    });
}

QDate optionalDate(const QString& text)
{
    if (text.trimmed().isEmpty()) return {};
    return supv::requireDate(text.trimmed());
}

}  // namespace tamvex::registers
