#include "core/shell/Connect.h"

#include <QFileInfo>
#include <optional>

#include "core/rules/ReplaceRows.h"
#include "core/schema/OwnTable.h"
#include "core/session/Session.h"
#include "core/session/SessionLoaders.h"
#include "core/session/Settings.h"
#include "platform/db/Catalog.h"
#include "platform/db/Db.h"
#include "platform/db/Ddl.h"
#include "platform/db/Names.h"
#include "platform/db/PostgresSetup.h"
#include "platform/ui/Ui.h"

namespace tamvex {

namespace {

const QString kDateText = QStringLiteral("dd-MM-yyyy");

// Opens a connection to the named data source of the settings with the chosen credential.
// What an administrator must do before the data source can be used.
class SetupHint : public DbError {
public:
    using DbError::DbError;
};

const QString kNeedsUpgrade = QStringLiteral("The data source needs tamvex-admin upgrade: %1 missing or out of date. "
                                             "The administrator runs it, then connect again.");

// May the login make the program's functions: it owns the database or the functions' schema.
bool ownsFunctions(Db& db)
{
    return db.scalar(QStringLiteral("SELECT pg_catalog.pg_has_role(d.datdba, 'USAGE') OR COALESCE((SELECT"
                                    " pg_catalog.pg_has_role(n.nspowner, 'USAGE') FROM pg_catalog.pg_namespace n"
                                    " WHERE n.nspname = 'tamvex_sql'), false)"
                                    " FROM pg_catalog.pg_database d WHERE d.datname = current_database()"))
        .toBool();
}

// The program's SQL functions on a server database: installed (or brought up to date) when
// the account owns the database; a workstation login finds them there or is told to ask
// for the upgrade.
void preparePostgres(Db& db)
{
    if (postgresFunctionsUpToDate(db)) return;
    const auto noOrafce = [&db] {
        return !db.first(QStringLiteral("SELECT 1 FROM pg_catalog.pg_extension WHERE extname = 'orafce'"));
    };
    const QString orafceMissing = QStringLiteral("The PostgreSQL extension orafce is missing in this database: a superuser "
                                                 "runs CREATE EXTENSION orafce; in it once, then connect again.");
    if (!ownsFunctions(db)) {
        if (noOrafce()) throw SetupHint(orafceMissing);
        throw SetupHint(kNeedsUpgrade.arg(QStringLiteral("the program's functions are")));
    }
    try {
        installPostgresFunctions(db);
    } catch (const DbError& e) {
        if (noOrafce()) throw SetupHint(orafceMissing);
        throw SetupHint(QStringLiteral("The program's functions could not be set up in this database (%1): connect once "
                                       "with the account that owns the database, or run tamvex-demo --users-only there.")
                            .arg(e.text()));
    }
}

std::unique_ptr<Db> openDataSource(Session& session, const QString& name, int credential)
{
    const auto info = session.settings().connectInfo(name, credential);
    if (!info) throw DbError(QStringLiteral("Unknown data source"));
    if (info->engine == Engine::Sqlite && !QFileInfo(info->folder).isDir())
        throw DbError(QStringLiteral("Unknown data source"));
    std::unique_ptr<Db> db = Db::open(*info);
    db->setBusyWait(dataSourceLockWait(session));
    if (info->engine == Engine::Postgres) preparePostgres(*db);
    return db;
}

// A value the company row must have.
const QVariant& required(const Row& row, int i, const QString& table)
{
    if (row.isNull(i)) throw DbError(QStringLiteral("%1 of %2 is empty").arg(row.columns().value(i), table));
    return row.value(i);
}

// Company, address, compliance-log switch and financial year of the first PARA row.
void readCompany(Session& session, const ConnectView& view)
{
    const QString para = session.table(QStringLiteral("PARA"));
    const auto row = session.db().first(
        QStringLiteral("SELECT DISTINCT COMPANY, FINYRFROM, FINYRTO, ADD1, ADD2, ADD3, ADD4, "
                       "NVL(EN_COMPLG_FILE, 'N') AS EN_COMPLG_FILE FROM %1 LIMIT 1")
            .arg(para));
    if (!row) return;
    required(*row, 0, para);
    session.gCompanyName = row->text(0);
    session.gCompanyAdd1 = row->text(3);
    session.gCompanyAdd2 = row->text(4);
    session.gCompanyAdd3 = row->text(5);
    session.gCompanyAdd4 = row->text(6);
    session.gComplianceLogFile = row->text(7);
    required(*row, 1, para);
    session.gFinYearFrom = row->date(1).toString(kDateText);
    required(*row, 2, para);
    session.gFinYearTo = row->date(2).toString(kDateText);
    if (view.showCompany) view.showCompany(session.gCompanyName);
}

// Registration numbers and compliance contacts (capital-market back office).
void readRegistration(Session& session)
{
    const QString stn = session.table(QStringLiteral("STNMAST"));
    const QString sql =
        QStringLiteral("SELECT (SELECT SEBINO FROM %1 WHERE STN_CODE = 'N' LIMIT 1) AS NSE_SEBINO, "
                       "(SELECT SEBINO FROM %1 WHERE STN_CODE = 'B' LIMIT 1) AS BSE_SEBINO, "
                       "(SELECT SEBINO FROM %1 WHERE STN_CODE = 'M' LIMIT 1) AS MCX_SEBINO, "
                       "(SELECT FOSEBIREGNNO FROM %2 WHERE EXCHANGE = 'MFO' LIMIT 1) AS MFO_SEBINO, "
                       "A.FOSEBIREGNNO, A.BFOSEBIREGNO, B.COMP_OFF_NAME, B.COMP_OFF_CONT_NO, B.COMP_OFF_EMAIL, "
                       "B.GRIV_EMAIL, B.CIN_NO FROM %3 A CROSS JOIN %4 B LIMIT 1")
            .arg(stn, session.table(QStringLiteral("PARA_FIXES")), session.table(QStringLiteral("PARA")),
                 session.table(QStringLiteral("PARAMETERS")));
    const auto row = session.db().first(sql);
    if (!row) return;
    QString* targets[] = {&session.gSebiRegNse,           &session.gSebiRegBse,
                          &session.gSebiRegMcx,           &session.gSebiRegMcxFo,
                          &session.gSebiRegFo,            &session.gSebiRegBseFo,
                          &session.gComplianceOfficerName, &session.gComplianceOfficerPhone,
                          &session.gComplianceOfficerEmail, &session.gGrievanceEmail,
                          &session.gCinNo};
    for (int i = 0; i < 11; ++i) *targets[i] = row->text(i);
}

bool isOpen(const std::unique_ptr<Db>& db) { return db && db->isOpen(); }

}  // namespace

namespace {

// The users' menu rights.
const OwnTable kMenuRightsTable{"ENHMNUFILE",
                                "MNUID VARCHAR2(10), MNUNAME VARCHAR2(50), USERID VARCHAR2(20), SECTYPE VARCHAR2(5), MNUTYPE VARCHAR2(1)"};

}  // namespace

void addSettingsObjects(Session& session)
{
    Db& db = session.db();
    const QString para = QStringLiteral("PARA");
    // A login that may not change the layout goes on when everything is there.
    Catalog catalog(db);
    QStringList missing;
    for (const char* column : {"INCL_CLOSED", "EN_COMPLG_FILE"})
        if (!catalog.columnExists(session.USER, para, QLatin1String(column)))
            missing << QStringLiteral("%1.%2").arg(session.table(para), QLatin1String(column));
    if (!catalog.tableExists(session.USER, QStringLiteral("ENHMNUFILE"))) missing << session.table(QStringLiteral("ENHMNUFILE"));
    if (missing.isEmpty()) return;
    if (db.hasOwner(session.USER) &&
        (!ddl::mayChange(db, session.USER, para) || !ddl::mayChange(db, session.USER, QStringLiteral("ENHMNUFILE"))))
        throw SetupHint(kNeedsUpgrade.arg(missing.join(QStringLiteral(", ")) + (missing.size() > 1 ? QStringLiteral(" are")
                                                                                                   : QStringLiteral(" is"))));
    ddl::ensureColumn(db, session.USER, para, QStringLiteral("INCL_CLOSED"), QStringLiteral("VARCHAR2(1) DEFAULT 'N'"));
    if (!catalog.tableExists(session.USER, QLatin1String(kMenuRightsTable.name))) ensureTable(db, session.USER, kMenuRightsTable);
    ddl::ensureColumn(db, session.USER, para, QStringLiteral("EN_COMPLG_FILE"), QStringLiteral("VARCHAR2(1) DEFAULT 'N'"));
}

bool connectStep(Session& session, const ConnectOptions& options, const ConnectView& view)
{
    Ui& ui = session.ui();
    if (view.loggedOut) view.loggedOut();

    // 1. The earlier connection goes, and with it the user logged in on it.
    session.con1.reset();
    session.gUserId.clear();
    session.gUserRecordId.clear();
    session.gIsAdmin = false;
    session.gUserRights.reset();

    if (!isIdent(options.owner)) {
        session.con3.reset();
        ui.message(QStringLiteral("Invalid Owner Name!"), QStringLiteral("Validate"), Icon::Information);
        return false;
    }

    std::optional<QString> pending;
    try {
        // 2. Credential.
        const Credential credential = session.settings().credential(options.credential);
        session.DBUSER = credential.account;
        session.DBPWD = credential.password;

        // 3. Open.
        session.con1 = openDataSource(session, options.dataSource, options.credential);
        session.con1->setReconnectWait(session.reconnectWait());

        // 4 - 6.
        session.COMDB = options.dataSource;
        session.gDbMode = options.mode == DbMode::Cap ? QStringLiteral("CAP") : QStringLiteral("COM");
        session.DBNAME = options.dataSource;
        session.USER = options.owner;

        // 7. Separate databases; the currency link is a schema of the same data source,
        // reached through a second connection.
        if (options.mode == DbMode::Cap) {
            LoadSeparateDatabases(session);
            if (!session.gCurrLink.isEmpty()) {
                session.con3.reset();
                auto con3 = openDataSource(session, options.dataSource, options.credential);
                if (!con3->hasOwner(session.gCurrLink))
                    throw DbError(QStringLiteral("The currency database %1 does not exist").arg(session.gCurrLink));
                con3->setReconnectWait(session.reconnectWait());
                session.con3 = std::move(con3);
            }
        }

        // 8 - 10.
        addSettingsObjects(session);

        // 11 - 12.
        readCompany(session, view);
        if (options.mode == DbMode::Cap) readRegistration(session);

        // 13.
        if (isOpen(session.con1)) {
            ui.message(QStringLiteral("Successfully Connected"), QStringLiteral("Tamvex"), Icon::Information);
            if (view.showLoginFrame) view.showLoginFrame();
            LoadFinancialYear(session);
            const QString password = session.settings().autoLoginPassword();
            if (session.companyLike(QStringLiteral("XAN")) && !password.isEmpty() && view.autoLogin)
                view.autoLogin(session.settings().autoLoginUserId(), password);
        }
    } catch (const SetupHint& e) {
        session.con1.reset();
        session.con3.reset();
        ui.message(e.text(), QStringLiteral("Validate"), Icon::Information);
    } catch (const InvalidLinkError& e) {
        session.con1.reset();
        session.con3.reset();
        ui.message(e.text(), QStringLiteral("Validate"), Icon::Information);
        return false;
    } catch (const DbError& e) {
        pending = e.text();
    } catch (const std::exception& e) {
        pending = QString::fromUtf8(e.what());
    }

    // 14. Final check.
    if (!isOpen(session.con1)) {
        session.con1.reset();
        session.con3.reset();
        // A server's password that the settings hold but cannot open here: its lost key file is named.
        const std::optional<ConnectInfo> info = session.settings().connectInfo(options.dataSource, options.credential);
        const QString locked = info && info->engine == Engine::Postgres
                                   ? session.settings().lockedSecretText(
                                         Settings::credentialPasswordKey(options.credential),
                                         QStringLiteral("The password of credential %1 (account %2)").arg(options.credential).arg(session.DBUSER))
                                   : QString();
        if (!locked.isEmpty()) ui.message(locked, QStringLiteral("Validate"), Icon::Warning);
        ui.message(QStringLiteral("Database not connected Successfully"), QStringLiteral("Vaildate"), Icon::Information);
        return false;
    }
    if (pending) ui.message(*pending, QStringLiteral("Error"), Icon::Warning);
    return true;
}

}  // namespace tamvex
