#include "demo/DemoSession.h"

#include "core/session/SessionLoaders.h"
#include "core/shell/Connect.h"
#include "platform/db/Db.h"

namespace tamvex {

DemoSession::DemoSession(const ConnectInfo& info, const QString& owner, bool commodity, const QDate& today)
    : settings_(dir_.filePath(QStringLiteral("tamvex.ini"))), session_(ui_, settings_)
{
    session_.setToday(today);
    session_.con1 = Db::open(info);
    session_.USER = owner;
    session_.gDbMode = commodity ? QStringLiteral("COM") : QStringLiteral("CAP");
    session_.gUserId = QStringLiteral("ADMIN");
    addSettingsObjects(session_);
    session_.gCompanyName =
        session_.db().scalar(QStringLiteral("SELECT COMPANY FROM %1").arg(session_.table(QStringLiteral("PARA")))).toString();
    LoadFinancialYear(session_);
    if (!commodity) LoadSeparateDatabases(session_);
}

}  // namespace tamvex
