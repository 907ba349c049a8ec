#include "transfers/TransfersScreenParts.h"

#include "core/session/Session.h"
#include "platform/ui/Ui.h"

namespace tamvex::transfers {

bool mayView(Session& session, const char* menuKey)
{
    if (session.mayView(QString::fromLatin1(menuKey))) return true;
    session.ui().message(QStringLiteral("You have no right to view this screen!"), QStringLiteral("Validate"), Icon::Information);
    return false;
}

bool mayDo(Session& session, const char* menuKey, Right right, const char* what)
{
    if (session.may(right, QString::fromLatin1(menuKey))) return true;
    session.ui().message(QStringLiteral("You have no right to %1 in this screen!").arg(QLatin1String(what)), QStringLiteral("Validate"),
                         Icon::Information);
    return false;
}

}  // namespace tamvex::transfers
