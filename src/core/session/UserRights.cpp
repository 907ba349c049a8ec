#include "core/session/UserRights.h"

namespace tamvex {

RightsFlags RightsFlags::parse(const QString& sectype)
{
    const auto at = [&](int i) { return sectype.size() > i && sectype[i] == QLatin1Char('1'); };
    return {at(0), at(1), at(2), at(3), at(4)};
}

QString RightsFlags::text() const
{
    QString t;
    for (bool b : {fullLock, view, add, edit, remove}) t += b ? QLatin1Char('1') : QLatin1Char('0');
    return t;
}

UserRights UserRights::unrestricted()
{
    UserRights r;
    r.unrestricted_ = true;
    return r;
}

UserRights::UserRights(QHash<QString, QString> sectypeByMenu) : sectypes_(std::move(sectypeByMenu)) {}

bool UserRights::locked(const QString& menu) const
{
    if (unrestricted_) return false;
    const auto it = sectypes_.constFind(menu);
    return it == sectypes_.constEnd() || RightsFlags::parse(*it).fullLock;
}

bool UserRights::allows(Right right, const QString& menu) const
{
    if (unrestricted_) return true;
    if (locked(menu)) return false;
    const RightsFlags f = RightsFlags::parse(sectypes_.value(menu));
    switch (right) {
    case Right::View: return f.view;
    case Right::Add: return f.add;
    case Right::Edit: return f.edit;
    case Right::Delete: return f.remove;
    }
    return false;
}

}  // namespace tamvex
