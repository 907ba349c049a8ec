#include "payin/payin_post/PayinPostRules.h"

#include "core/rules/ReplaceRows.h"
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

postings::MovementTable ledgerTable(bool cusa)
{
    return cusa ? postings::MovementTable::DematLgrCusa : postings::MovementTable::DematLgr;
}

void lockSettlement(Session& session, RowReplace& replace, const QString& settNo)
{
    replace.lock(session.table(QStringLiteral("BENPAYIN")), settNo);
}

bool readDematNew(Session& session)
{
    const QVariant v = session.db().scalar(QStringLiteral("SELECT MAX(DEMAT_NEW) FROM %1").arg(session.table(QStringLiteral("PARA"))));
    const QString flag = v.toString().trimmed();
    return !flag.isEmpty() && flag != QLatin1String("N");
}

}  // namespace tamvex::payin_post
