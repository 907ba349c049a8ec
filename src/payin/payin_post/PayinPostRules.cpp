#include "payin/payin_post/PayinPostRules.h"

#include "core/session/Session.h"
#include "platform/ui/Ui.h"

namespace tamvex::payin_post {

bool firmNeedsBenCode(const Session& session)
{
    const QString upper = session.gCompanyName.toUpper();
    for (const char* prefix : {"SELK", "VANDU", "DURMO", "KAVRO", "PELKO"})
        if (upper.startsWith(QLatin1String(prefix))) return true;
    return session.companyLike(QStringLiteral("SORLEN "));
}

bool refuseMissingBenCode(Session& session, const QString& benCode)
{
    if (!benCode.trimmed().isEmpty() || !firmNeedsBenCode(session)) return false;
    session.ui().message(QStringLiteral("Ben Code is required."));
    return true;
}

}  // namespace tamvex::payin_post
