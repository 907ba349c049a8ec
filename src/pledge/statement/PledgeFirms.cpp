#include "pledge/statement/PledgeFirms.h"

#include "core/session/Session.h"

namespace tamvex::pledge {

bool vanduFirm(const Session& session) { return session.companyLike(QStringLiteral("VAND")); }
bool kavroFirm(const Session& session) { return session.companyLike(QStringLiteral("KAVR")); }
bool pelkonFirm(const Session& session) { return session.companyLike(QStringLiteral("PELK")); }
bool heskoDepositsOnly(const Session& session) { return session.companyLike(QStringLiteral("HESK")); }

bool apportionsPledgedValue(const Session& session)
{
    return session.companyLike(QStringLiteral("HES")) || session.companyLike(QStringLiteral("BRE"));
}

bool qxplByDefault(const Session& session) { return session.companyLike(QStringLiteral("HELVO")); }

bool tvnByDefault(const Session& session)
{
    return session.companyLike(QStringLiteral("PELK")) || session.companyLike(QStringLiteral("TORVAN")) ||
           session.companyLike(QStringLiteral("SORLEN"));
}

}  // namespace tamvex::pledge
