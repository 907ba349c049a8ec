#include "admin/LoginGrant.h"

#include <QRegularExpression>
#include <QSet>

#include "core/schema/BackOfficeSchema.h"
#include "platform/db/Catalog.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"

namespace tamvex {

namespace {

const QString kRole = QStringLiteral("TAMVEX_USER");

// A login as PostgreSQL names roles that people type: letters, digits and _ . @ -, quoted
// where it goes into a statement. Anything else is refused before it reaches SQL.
bool isLoginName(const QString& login)
{
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.@-]{0,62}$"));
    return name.match(login).hasMatch();
}

QString quotedLogin(const QString& login)
{
    if (!isLoginName(login)) throw DbError(QStringLiteral("Invalid login name: %1").arg(login));
    return QLatin1Char('"') + login + QLatin1Char('"');
}

bool roleExists(Db& db, const QString& role)
{
    return db.first(QStringLiteral("SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = :R"), {{QStringLiteral("R"), role}})
        .has_value();
}

// The role is one of the server's, shared by its databases: another database's upgrade may
// make it at the same moment, and its being there then is success.
void ensureRole(Db& db)
{
    const QString name = kRole.toLower();
    if (roleExists(db, name)) return;
    try {
        Transaction tx(db);
        db.exec(QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(kRole));
        tx.commit();
    } catch (const DbError& e) {
        if (roleExists(db, name)) return;
        if (e.state() != QLatin1String("42501")) throw;
        throw DbError(QStringLiteral("The role %1 is missing and this login may not create roles: a superuser runs "
                                     "CREATE ROLE %1 NOLOGIN; once, then run this again.")
                          .arg(name));
    }
}

// The schemas the program reads that this database holds, as the program names them. A login
// that may not read SYSTEM.DBMAST (check run by a workstation) gets them without its links
// when `readable` is given, which then answers false.
QStringList programSchemas(Db& db, const QString& owner, bool* readable = nullptr)
{
    QStringList wanted = {owner, QStringLiteral("SYSTEM"), QStringLiteral("CURR"), QStringLiteral("COMM"), nsdlSchema(),
                          QStringLiteral("TAMVEX_SQL")};
    if (readable) *readable = true;
    if (Catalog(db).tableExists(QStringLiteral("SYSTEM"), QStringLiteral("DBMAST"))) {
        try {
            for (const Row& r : db.rows(QStringLiteral("SELECT LINKNAME, DBUSER FROM SYSTEM.DBMAST")))
                for (int i = 0; i < 2; ++i) wanted << r.text(i).trimmed().toUpper();
        } catch (const DbError&) {
            if (!readable) throw;
            *readable = false;
        }
    }
    QStringList out;
    for (const QString& s : wanted)
        if (isIdent(s) && !out.contains(s) && db.hasOwner(s)) out << s;
    return out;
}

// The roles that make the program's tables in these schemas and whose defaults this
// connection may set: itself and the schemas' owners it is a member of (quoted).
QStringList tableMakers(Db& db, const QStringList& schemas)
{
    QStringList makers = {db.scalar(QStringLiteral("SELECT quote_ident(current_user)")).toString()};
    for (const QString& s : schemas) {
        const auto r = db.first(QStringLiteral("SELECT quote_ident(pg_catalog.pg_get_userbyid(nspowner)),"
                                               " pg_catalog.pg_has_role(current_user, nspowner, 'MEMBER')"
                                               " FROM pg_catalog.pg_namespace WHERE nspname = lower(:S)"),
                                {{QStringLiteral("S"), s}});
        if (r && r->value(1).toBool() && !makers.contains(r->text(0))) makers << r->text(0);
    }
    return makers;
}

// The role that owns the owner's schema; empty when the database has no such schema.
QString schemaOwnerRole(Db& db, const QString& owner)
{
    return db.scalar(QStringLiteral("SELECT pg_catalog.pg_get_userbyid(nspowner) FROM pg_catalog.pg_namespace"
                                    " WHERE nspname = lower(:S)"),
                     {{QStringLiteral("S"), owner}})
        .toString();
}

}  // namespace

QString workingRoleName() { return kRole.toLower(); }

void ensureWorkingRole(Db& db, const QString& owner)
{
    if (db.engine() != Engine::Postgres) return;
    Ident(owner);
    ensureRole(db);
    Transaction tx(db);
    const QString database = db.scalar(QStringLiteral("SELECT quote_ident(current_database())")).toString();
    db.exec(QStringLiteral("GRANT CONNECT, TEMPORARY ON DATABASE %1 TO %2").arg(database, kRole));
    const QStringList schemas = programSchemas(db, owner);
    const QStringList makers = tableMakers(db, schemas);
    const QString rows = QStringLiteral("SELECT, INSERT, UPDATE, DELETE, TRUNCATE");
    const QString counters = QStringLiteral("USAGE, SELECT, UPDATE");
    for (const QString& s : schemas) {
        db.exec(QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2").arg(s, kRole));
        db.exec(QStringLiteral("GRANT %1 ON ALL TABLES IN SCHEMA %2 TO %3").arg(rows, s, kRole));
        db.exec(QStringLiteral("GRANT %1 ON ALL SEQUENCES IN SCHEMA %2 TO %3").arg(counters, s, kRole));
        const bool functions = s == QLatin1String("TAMVEX_SQL");
        if (functions) db.exec(QStringLiteral("GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA %1 TO %2").arg(s, kRole));
        for (const QString& maker : makers) {
            const QString defaults = QStringLiteral("ALTER DEFAULT PRIVILEGES FOR ROLE %1 IN SCHEMA %2 GRANT ").arg(maker, s);
            db.exec(defaults + QStringLiteral("%1 ON TABLES TO %2").arg(rows, kRole));
            db.exec(defaults + QStringLiteral("%1 ON SEQUENCES TO %2").arg(counters, kRole));
            if (functions) db.exec(defaults + QStringLiteral("EXECUTE ON FUNCTIONS TO %1").arg(kRole));
        }
    }
    tx.commit();
}

WorkingRoleGaps workingRoleGaps(Db& db, const QString& owner)
{
    WorkingRoleGaps gaps;
    if (db.engine() != Engine::Postgres) return gaps;
    const QString role = workingRoleName();
    if (!roleExists(db, role)) {
        gaps.roleMissing = true;
        return gaps;
    }
    const Binds r{{QStringLiteral("R"), role}};
    // The rights one by one: has_*_privilege answers true when any one of several is held.
    const auto missing = [&](const QString& check, const QStringList& rights, const QString& object, Binds binds) {
        QStringList lacks;
        binds.push_back({QStringLiteral("R"), role});
        for (const QString& right : rights) {
            binds.push_back({QStringLiteral("P"), right});
            if (!db.scalar(QStringLiteral("SELECT %1").arg(check), binds).toBool()) lacks << right;
            binds.pop_back();
        }
        if (!lacks.isEmpty()) gaps.lacking << QStringLiteral("%1: %2").arg(object, lacks.join(QStringLiteral(", ")));
    };
    const QString database = db.scalar(QStringLiteral("SELECT current_database()")).toString();
    missing(QStringLiteral("pg_catalog.has_database_privilege(:R, current_database(), :P)"), {QStringLiteral("CONNECT"), QStringLiteral("TEMPORARY")},
            QStringLiteral("database ") + database, {});
    const QStringList rows = {QStringLiteral("SELECT"), QStringLiteral("INSERT"), QStringLiteral("UPDATE"), QStringLiteral("DELETE"),
                              QStringLiteral("TRUNCATE")};
    bool linksRead = true;
    const QStringList schemas = programSchemas(db, owner, &linksRead);
    if (!linksRead) gaps.unread = QStringLiteral("SYSTEM.DBMAST (the links' schemas) is not readable by this login");
    for (const QString& s : schemas) {
        const Binds schema{{QStringLiteral("S"), s.toLower()}};
        missing(QStringLiteral("pg_catalog.has_schema_privilege(:R, :S, :P)"), {QStringLiteral("USAGE")}, QStringLiteral("schema ") + s, schema);
        // Each kind of object with the rights it needs, one statement a schema and kind.
        struct Kind {
            const char* what;
            const char* check;
            const char* objects;  // name, oid
            QStringList rights;
        };
        const Kind kinds[] = {
            {"table", "has_table_privilege",
             "SELECT upper(c.relname), c.oid FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace"
             " WHERE n.nspname = :S AND c.relkind IN ('r', 'p', 'f')",
             rows},
            {"sequence", "has_sequence_privilege",
             "SELECT upper(c.relname), c.oid FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace"
             " WHERE n.nspname = :S AND c.relkind = 'S'",
             {QStringLiteral("USAGE"), QStringLiteral("SELECT"), QStringLiteral("UPDATE")}},
            {"function", "has_function_privilege",
             "SELECT upper(p.proname), p.oid FROM pg_catalog.pg_proc p JOIN pg_catalog.pg_namespace n ON n.oid = p.pronamespace"
             " WHERE n.nspname = :S",
             {QStringLiteral("EXECUTE")}},
        };
        for (const Kind& k : kinds) {
            QStringList checks;  // NULL when held: concat_ws leaves it out
            for (const QString& right : k.rights)
                checks << QStringLiteral("CASE WHEN pg_catalog.%1(:R, O.OID, '%2') THEN NULL ELSE '%2' END").arg(QLatin1String(k.check), right);
            Binds binds = schema;
            binds.push_back({QStringLiteral("R"), role});
            const QString sql = QStringLiteral("SELECT O.NAME, concat_ws(', ', %1) FROM (%2) AS O (NAME, OID) ORDER BY 1")
                                    .arg(checks.join(QStringLiteral(", ")), QLatin1String(k.objects));
            for (const Row& row : db.rows(sql, binds))
                if (!row.text(1).isEmpty()) gaps.lacking << QStringLiteral("%1 %2.%3: %4").arg(QLatin1String(k.what), s, row.text(0), row.text(1));
        }
    }
    gaps.lacking.removeDuplicates();
    return gaps;
}

bool mayHandOutWorkingRole(Db& db)
{
    if (db.engine() != Engine::Postgres || !roleExists(db, workingRoleName())) return false;
    return db.scalar(QStringLiteral("SELECT r.rolsuper OR pg_catalog.pg_has_role(current_user, :W, 'MEMBER WITH ADMIN OPTION')"
                                    " OR (r.rolcreaterole AND current_setting('server_version_num')::int < 160000)"
                                    " FROM pg_catalog.pg_roles r WHERE r.rolname = current_user"),
                     {{QStringLiteral("W"), workingRoleName()}})
        .toBool();
}

int grantLogin(Db& db, const QString& owner, const QString& login, QTextStream& out)
{
    if (db.engine() != Engine::Postgres) {
        out << "grant applies to PostgreSQL only\n";
        return 1;
    }
    if (!isIdent(owner)) {
        out << QStringLiteral("Invalid owner name: %1\n").arg(owner);
        return 1;
    }
    if (!isLoginName(login)) {
        out << QStringLiteral("Invalid login name: %1 (letters, digits and _ . @ - only)\n").arg(login);
        return 1;
    }
    if (login.compare(workingRoleName(), Qt::CaseInsensitive) == 0) {
        out << QStringLiteral("%1 is the working role itself, not a login.\n").arg(login);
        return 1;
    }
    // An unquoted name the administrator created is kept in lower case.
    QString role = login;
    if (!roleExists(db, role) && roleExists(db, login.toLower())) role = login.toLower();
    if (!roleExists(db, role)) {
        out << QStringLiteral("There is no login %1 on this server. Create it first, as a superuser or a role with "
                              "CREATEROLE: CREATE ROLE %1 LOGIN PASSWORD '...';\n")
                   .arg(login);
        return 1;
    }
    const QString ownerRole = schemaOwnerRole(db, owner);
    if (ownerRole.isEmpty()) {
        out << QStringLiteral("This database has no schema %1: give the owner of the back office.\n").arg(owner);
        return 1;
    }
    if (!db.scalar(QStringLiteral("SELECT pg_catalog.pg_has_role(:O, 'USAGE')"), {{QStringLiteral("O"), ownerRole}}).toBool()) {
        out << QStringLiteral("Run grant as %1, the owner of %2's tables, or as a superuser.\n").arg(ownerRole, owner);
        return 1;
    }
    ensureWorkingRole(db, owner);
    try {
        db.exec(QStringLiteral("GRANT %1 TO %2").arg(kRole, quotedLogin(role)));
    } catch (const DbError& e) {
        if (e.state() != QLatin1String("42501")) throw;
        out << QStringLiteral("This login may not hand out %1: a superuser runs GRANT %1 TO %2; (or once "
                              "GRANT %1 TO %3 WITH ADMIN OPTION; so that this login can).\n")
                   .arg(workingRoleName(), role, db.scalar(QStringLiteral("SELECT current_user")).toString());
        return 1;
    }
    out << QStringLiteral("%1 is granted %2: it reads and writes the rows of %3's tables and cannot drop or alter them.\n")
               .arg(role, workingRoleName(), owner);

    const auto who = db.first(QStringLiteral("SELECT rolsuper, pg_catalog.pg_has_role(rolname, :O, 'MEMBER')"
                                             " FROM pg_catalog.pg_roles WHERE rolname = :L"),
                              {{QStringLiteral("O"), ownerRole}, {QStringLiteral("L"), role}});
    if (who && who->value(0).toBool())
        out << QStringLiteral("Warning: %1 is a superuser: it can drop tables; ALTER ROLE %1 NOSUPERUSER\n").arg(role);
    else if (role == ownerRole)
        out << QStringLiteral("Warning: %1 owns %2's tables: it can drop them; give each workstation a login of its own\n")
                   .arg(role, owner);
    else if (who && who->value(1).toBool())
        out << QStringLiteral("Warning: %1 is also a member of %2: it can drop tables; REVOKE %2 FROM %1\n").arg(role, ownerRole);
    return 0;
}

}  // namespace tamvex
