#include "postings/PostingsScreenParts.h"

#include <QLineEdit>

#include "core/rules/DateRoutines.h"
#include "core/screen/ScreenSupport.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/InputHelpers.h"

namespace tamvex::postings_ui {

QLineEdit* entryBox(const char* name, int maxLength)
{
    auto* box = named(new QLineEdit, name);
    box->setMaxLength(maxLength);
    enterAsTab(box);
    return box;
}

QLineEdit* fieldBox(const char* name, int maxLength)
{
    auto* box = named(new QLineEdit, name);
    if (maxLength > 0) box->setMaxLength(maxLength);
    selectAllOnFocus(box);
    enterAsTab(box);
    return box;
}

QLineEdit* upperFieldBox(const char* name, int maxLength)
{
    QLineEdit* box = fieldBox(name, maxLength);
    upperCaseInput(box);
    return box;
}

void checkDateOnLeave(Session& session, QLineEdit* box)
{
    kit::onLeave(box, [&session, box] { kit::guarded(session, [&session, box] { ValidateDateTextBox(session, *box); }); });
}

QString shownAmount(double v) { return formatNumber(v, QStringLiteral("0.00")); }

}  // namespace tamvex::postings_ui
