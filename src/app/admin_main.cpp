// tamvex-admin: the administrator's command for a data source (see --help).
#include <clocale>
#include <cstdio>

#include <QCoreApplication>
#include <QTextStream>

#include "admin/AdminSource.h"
#include "admin/Backup.h"
#include "admin/LoginGrant.h"
#include "admin/SchemaCheck.h"
#include "admin/SchemaUpgrade.h"
#include "app/ProgramScreens.h"
#include "core/schema/OwnTable.h"
#include "core/shell/MenuRegistry.h"
#include "platform/db/Names.h"

using namespace tamvex;

namespace {

const char* const kHelp =
    "Usage: tamvex-admin VERB [--sqlite FOLDER | --postgres \"KEYWORDS\" | --service NAME] [--owner SYSADM] [--yes]\n"
    "\n"
    "The administrator's command for a Tamvex data source.\n"
    "\n"
    "Verbs:\n"
    "  check          what the data source lacks of what the program relies on: engine and\n"
    "                 version, orafce, the owner schema, the program's tables, columns, indexes\n"
    "                 and sequences, the back-office indexes (with the runs that need them), the\n"
    "                 rights of tamvex_user and the age of the statistics (PostgreSQL) and the\n"
    "                 schema version. Exit 0 only when nothing is missing.\n"
    "  upgrade        as the owner, once per release: creates or completes the program's tables,\n"
    "                 columns, indexes, sequences and functions, builds the missing back-office\n"
    "                 indexes (PostgreSQL: CONCURRENTLY), gives older rows the program's keys,\n"
    "                 gathers statistics, gives tamvex_user its rights and stamps the schema\n"
    "                 version. Asks first, naming all it will do, unless --yes; no changes nothing.\n"
    "  grant LOGIN    PostgreSQL: lets an existing login work with the program without owning\n"
    "                 the tables (the role tamvex_user).\n"
    "  backup FILE    copies the whole data source into FILE.\n"
    "  restore FILE   replaces the data source with the copy in FILE (asks unless --yes);\n"
    "                 refused while any session has the data source open.\n"
    "\n"
    "Data source:\n"
    "  --sqlite FOLDER        an SQLite data source folder\n"
    "  --postgres KEYWORDS    libpq keywords, e.g. \"host=db1 port=5432 dbname=broker user=sysadm\"\n"
    "                         (keep the password in ~/.pgpass, not on the command line)\n"
    "  --service NAME         a libpq service of pg_service.conf\n"
    "  --owner OWNER          the back office's schema owner (default SYSADM)\n"
    "  --yes                  answer yes to upgrade's and restore's question\n"
    "  --help                 this text\n"
    "\n"
    "Exit codes: 0 nothing missing or done, 1 something missing or refused, 2 usage or connection error.\n";

int usage(QTextStream& out, const QString& why)
{
    out << why << "\n" << "tamvex-admin --help lists the verbs.\n";
    out.flush();
    return 2;
}

bool askOnTerminal(QTextStream& out, const QString& question)
{
    out << question << " ";
    out.flush();
    QTextStream in(stdin);
    const QString line = in.readLine();
    if (line.isNull()) out << "\n";  // no answer: no
    const QString answer = line.trimmed().toLower();
    return answer == QLatin1String("y") || answer == QLatin1String("yes");
}

}  // namespace

int main(int argc, char** argv)
{
    freezeOwnTableRegistry();
    QCoreApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    QCoreApplication::setApplicationName(QStringLiteral("tamvex-admin"));
    QTextStream out(stdout);
    // Every family's screens linked in, and with them every table of the program's own.
    registerProgramScreens(MenuRegistry::standard());

    QStringList args = app.arguments().mid(1);
    AdminSource src;
    QString verb;
    QStringList operands;
    bool yes = false;
    bool sqlite = false, server = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        const auto value = [&](QString& into) {
            if (i + 1 >= args.size()) return false;
            into = args[++i];
            return true;
        };
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            out << kHelp;
            out.flush();
            return 0;
        }
        if (a == QLatin1String("--yes")) {
            yes = true;
        } else if (a == QLatin1String("--sqlite")) {
            if (!value(src.folder)) return usage(out, QStringLiteral("--sqlite needs a FOLDER."));
            sqlite = true;
        } else if (a == QLatin1String("--postgres")) {
            if (!value(src.conninfo)) return usage(out, QStringLiteral("--postgres needs its KEYWORDS."));
            server = true;
        } else if (a == QLatin1String("--service")) {
            if (!value(src.service)) return usage(out, QStringLiteral("--service needs a NAME."));
            server = true;
        } else if (a == QLatin1String("--owner")) {
            if (!value(src.owner)) return usage(out, QStringLiteral("--owner needs a name."));
            src.owner = src.owner.toUpper();
        } else if (a.startsWith(QLatin1String("--"))) {
            return usage(out, QStringLiteral("Unknown option %1.").arg(a));
        } else if (verb.isEmpty()) {
            verb = a;
        } else {
            operands << a;
        }
    }
    if (verb.isEmpty()) return usage(out, QStringLiteral("Give a verb: check, upgrade, grant, backup or restore."));
    const QStringList verbs{"check", "upgrade", "grant", "backup", "restore"};
    if (!verbs.contains(verb)) return usage(out, QStringLiteral("Unknown verb %1.").arg(verb));
    const int wantOperands = verb == QLatin1String("check") || verb == QLatin1String("upgrade") ? 0 : 1;
    if (operands.size() != wantOperands)
        return usage(out, wantOperands ? QStringLiteral("%1 takes one %2.").arg(verb, verb == QLatin1String("grant") ? "LOGIN" : "FILE")
                                       : QStringLiteral("%1 takes no further words.").arg(verb));
    if (sqlite == server)
        return usage(out, QStringLiteral("Give one data source: --sqlite FOLDER, or --postgres KEYWORDS and/or --service NAME."));
    src.engine = sqlite ? Engine::Sqlite : Engine::Postgres;
    if (!isIdent(src.owner)) return usage(out, QStringLiteral("--owner takes a plain upper-case name."));

    if (verb == QLatin1String("upgrade")) {
        UpgradeOptions o;
        o.yes = yes;
        o.ask = [&out](const QString& q) { return askOnTerminal(out, q); };
        return upgradeSource(src, o, out);
    }
    if (verb == QLatin1String("backup")) return backupSource(src, operands.front(), out);
    if (verb == QLatin1String("restore")) return restoreSource(src, operands.front(), yes, out, [&out](const QString& q) { return askOnTerminal(out, q); });

    std::unique_ptr<Db> db;
    try {
        db = openAdminSource(src);
    } catch (const DbError& e) {
        out << "Cannot connect to " << src.describe() << ": " << e.text() << "\n";
        out.flush();
        return 2;
    }
    try {
        if (verb == QLatin1String("grant")) return grantLogin(*db, src.owner, operands.front(), out);
        return checkSchema(*db, src, out);
    } catch (const DbError& e) {
        out << "Error: " << e.text() << "\n";
        out.flush();
        return 1;
    }
}
