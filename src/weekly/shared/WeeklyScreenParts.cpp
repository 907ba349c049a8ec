#include "weekly/shared/WeeklyScreenParts.h"

#include <QComboBox>
#include <QLineEdit>
#include <exception>

#include "core/session/ErrorMessage.h"
#include "core/session/Session.h"
#include "platform/ui/InputHelpers.h"
#include "platform/ui/Ui.h"

namespace tamvex::weekly {

QLineEdit* box(const char* name, int maxLength)
{
    auto* edit = named(new QLineEdit, name);
    if (maxLength > 0) edit->setMaxLength(maxLength);
    return edit;
}

QComboBox* listBox(const char* name)
{
    auto* combo = named(new QComboBox, name);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    return combo;
}

void guarded(Session& session, const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& e) {
        session.ui().busy(false);
        ShowErrorMessage(session, e);
    }
}

bool mayChange(Session& session, const char* menuKey, Right right)
{
    if (session.may(right, QLatin1String(menuKey))) return true;
    session.ui().message(QStringLiteral("You may not change this screen's data."), QStringLiteral("Validate"), Icon::Information);
    return false;
}

bool mayView(Session& session, const char* menuKey)
{
    if (session.mayView(QLatin1String(menuKey))) return true;
    session.ui().message(QStringLiteral("You may not view this screen."), QStringLiteral("Validate"), Icon::Information);
    return false;
}

bool mayDo(Session& session, const QString& menuKey, Right right, const QString& what)
{
    if (session.may(right, menuKey)) return true;
    session.ui().message(QStringLiteral("You have no right to %1 on this screen.").arg(what), QStringLiteral("Validate"));
    return false;
}

bool mayOpen(Session& session, const QString& menuKey)
{
    if (session.mayView(menuKey)) return true;
    session.ui().message(QStringLiteral("You have no right to view this screen."), QStringLiteral("Validate"));
    return false;
}

}  // namespace tamvex::weekly
