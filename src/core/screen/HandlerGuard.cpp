#include "core/screen/HandlerGuard.h"

#include "core/screen/Refusal.h"
#include "core/session/ErrorMessage.h"
#include "core/session/Session.h"
#include "platform/ui/Ui.h"

namespace tamvex::kit {

bool guarded(Session& session, const std::function<void()>& handler)
{
    try {
        handler();
        return true;
    } catch (const Refusal& r) {
        session.ui().busy(false);
        session.ui().message(r.text(), QStringLiteral("Validate"), Icon::Information);
    } catch (const std::exception& e) {
        ShowErrorMessage(session, e);
    }
    return false;
}

namespace {

bool askRight(Session& session, const QString& menuKey, Access access, const char* addRefusal)
{
    // By Access: View, Add, Edit, Delete.
    const char* const refusals[] = {"You have no rights to open this screen!", addRefusal,
                                    "You have no rights to update!", "You have no rights to delete!"};
    if (session.may(access, menuKey)) return true;
    session.ui().message(QString::fromLatin1(refusals[int(access)]), QStringLiteral("Validate"), Icon::Information);
    return false;
}

}  // namespace

bool allowed(Session& session, const QString& menuKey, Access access)
{
    return askRight(session, menuKey, access, "You have no rights to add!");
}

bool allowedToImport(Session& session, const QString& menuKey, Access access)
{
    return askRight(session, menuKey, access, "You have no rights to import!");
}

}  // namespace tamvex::kit
