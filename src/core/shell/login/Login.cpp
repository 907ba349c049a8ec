#include "core/shell/login/Login.h"

#include <memory>

#include "core/schema/OwnTable.h"
#include "core/session/Session.h"
#include "core/shell/login/LoginAttempts.h"
#include "core/shell/login/LoginSteps.h"
#include "core/shell/MenuRegistry.h"
#include "core/shell/rights/MenuRights.h"
#include "core/shell/MenuTree.h"
#include "core/shell/login/UserPasswords.h"
#include "platform/db/Db.h"
#include "platform/db/Catalog.h"
#include "platform/ui/Ui.h"

namespace tamvex {

namespace {

// The holding-record tables that login makes.
#define HOLDING_COLUMNS                                                                                                \
    "MPAN VARCHAR2(100), WDATE VARCHAR2(100), MDEMATACC VARCHAR2(100), MTYPE VARCHAR2(100),"                           \
    " UCC VARCHAR2(100), CNAME VARCHAR2(100), CPAN VARCHAR2(100), ISIN VARCHAR2(100),"                                 \
    " SECURITY_COMM_TYPE VARCHAR2(100), NCOMMODITIES VARCHAR2(100), UTYPE VARCHAR2(100),"                              \
    " PLEDGE_BALQTY VARCHAR2(100), FREE_BALQTY VARCHAR2(100), TOTAL VARCHAR2(100)"
const OwnTable kHoldingApiRecord{"HOLDING_APIRECORD", HOLDING_COLUMNS};
const OwnTable kHoldingApiRecordReport{"HOLDING_APIRECORD_REPORT",
                                       "RECID VARCHAR2(10), " HOLDING_COLUMNS ", STATUS VARCHAR2(100), ENTRYDATE DATE"};
#undef HOLDING_COLUMNS

// The firm menus with all their entries, as far as this build has them.
QHash<QString, bool> otherInstallationMenus(const MenuRegistry& registry)
{
    QHash<QString, bool> enabled;
    bool inside = false;
    for (const MenuEntry& e : mainMenuTree()) {
        if (e.level == MenuLevel::Top) {
            inside = false;
            for (const char* name : kOtherInstallationMenus)
                if (e.key() == QLatin1String(name)) inside = true;
        }
        if (inside) enabled.insert(e.key(), menuAvailable(registry, e));
    }
    return enabled;
}

}  // namespace

LoginResult loginStep(Session& session, const LoginOptions& options, const MenuRegistry& registry)
{
    LoginResult result;

    const user_passwords::Check user =
        user_passwords::check(session, options.mode, options.userId, options.password, login_attempts::kLoginRun);
    if (user.outcome != user_passwords::Outcome::Accepted) {
        user_passwords::tellRefusal(session, user);
        return result;
    }
    const QString recordId = user.recordId.isEmpty() ? QStringLiteral("01") : user.recordId;

    // Installation type and financial year.
    Db& db = session.db();
    const auto para = db.first(QStringLiteral("SELECT NVL(SOFT_TYPE, 'MAIN') AS SOFT_TYPE, FINYRFROM, FINYRTO FROM %1 LIMIT 1")
                                   .arg(session.table(QStringLiteral("PARA"))));
    if (!para) throw DbError(QStringLiteral("The parameter table PARA has no row"));
    result.mainInstallation = para->text(0) == QLatin1String("MAIN");

    std::shared_ptr<const UserRights> rights;
    if (result.mainInstallation) {
        SeedMenuRights(session, user.userId, recordId);
        const QHash<QString, QString> sectypes = ReadMenuRights(session, user.userId);
        result.menuEnabled = ApplyMenuRights(sectypes, registry);
        rights = std::make_shared<const UserRights>(sectypes);
        const QString f = QStringLiteral("dd-MM-yyyy");
        result.finYearPanel =
            QStringLiteral("F Year : ") + para->date(1).toString(f) + QStringLiteral(" To ") + para->date(2).toString(f);
    } else {
        result.menuEnabled = otherInstallationMenus(registry);
        rights = std::make_shared<const UserRights>(UserRights::unrestricted());
    }

    // Holding-record tables.
    for (const OwnTable* t : {&kHoldingApiRecord, &kHoldingApiRecordReport})
        if (!Catalog(db).tableExists(session.USER, QLatin1String(t->name))) ensureTable(db, session.USER, *t);

    // The daily runs of the libraries above core (the firm Kavro's peak-short penalty).
    runLoginSteps(session);

    session.gIsAdmin = user.recordId == QLatin1String("00");
    session.gUserId = user.userId;
    session.gUserRecordId = recordId;
    session.gUserRights = std::move(rights);
    result.userPanel = QStringLiteral("User ID : ") + user.userId.toUpper();
    result.loggedIn = true;
    return result;
}

}  // namespace tamvex
