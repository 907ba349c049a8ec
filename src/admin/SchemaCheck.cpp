#include "admin/SchemaCheck.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTextStream>
#include <algorithm>

#include "admin/AdminSource.h"
#include "core/schema/BackOfficeSchema.h"
#include "core/schema/shared_tables/RunLogTable.h"
#include "daily_collateral/client_eod/ClientEodTables.h"
#include "daily_collateral/client_eod/results/ResultTables.h"
#include "platform/db/PostgresSetup.h"
#include "platform/db/Catalog.h"
#include "platform/db/Ddl.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"
#include "platform/db/Sequences.h"

namespace tamvex {

const OwnKey kOwnKeys[2] = {
    {"PAYOUT_REPORT", "ROW_ID", "PAYOUT_REPORT_ROW_ID"},
    {"QZE_VOU", "ROW_ID", "QZE_VOU_ROW_ID"},
};

QString countText(qint64 n) { return QLocale(QLocale::English).toString(n); }

std::vector<const OwnTable*> builtOwnTables()
{
    return {&daily::clientColl(),         &daily::cashAllocateColl(),   &daily::allocationCollPro(), &daily::allocationCollPro1(),
            &daily::allocationCollMrg(), &daily::allocationCollMrg1(), &daily::allocationCollMrg2()};
}

std::vector<const OwnTable*> everyOwnTable()
{
    std::vector<const OwnTable*> out = ownTables();
    for (const OwnTable* t : builtOwnTables())
        if (std::none_of(out.begin(), out.end(), [&](const OwnTable* o) { return qstrcmp(o->name, t->name) == 0; })) out.push_back(t);
    return out;
}

namespace {

QString engineText(Db& db)
{
    if (db.engine() == Engine::Postgres)
        return QStringLiteral("PostgreSQL ") + db.scalar(QStringLiteral("SHOW server_version")).toString();
    return QStringLiteral("SQLite ") + db.scalar(QStringLiteral("SELECT sqlite_version()")).toString();
}

// The rows of a table: the planner's count on PostgreSQL once it has one.
}  // namespace

bool ownsSchema(Db& db, const QString& owner)
{
    if (db.engine() != Engine::Postgres) return true;
    return db.scalar("SELECT pg_has_role(CURRENT_USER, n.nspowner, 'USAGE') FROM pg_catalog.pg_namespace n"
                     " WHERE n.nspname = lower(:O)",
                     {{"O", owner}})
        .toBool();
}

bool foreignTable(Db& db, const QString& schema, const QString& table)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace"
                                    " WHERE c.relkind = 'f' AND n.nspname = lower(:S) AND c.relname = lower(:T)"),
                     {{"S", schema}, {"T", table}})
               .toLongLong() > 0;
}

namespace {

qint64 rowCount(Db& db, const QString& schema, const QString& table)
{
    if (db.engine() == Engine::Postgres) {
        const QVariant estimate = db.scalar(
            "SELECT c.reltuples::bigint FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace"
            " WHERE n.nspname = lower(:S) AND c.relname = lower(:T) AND c.relkind IN ('r', 'p')",
            {{"S", schema}, {"T", table}});
        if (!estimate.isNull() && estimate.toLongLong() >= 0) return estimate.toLongLong();
    }
    try {
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + qualified(schema, table)).toLongLong();
    } catch (const DbError&) {
        return -1;  // a login that may not read the table
    }
}

QString rowsText(qint64 rows) { return rows < 0 ? QStringLiteral("rows not readable by this login") : countText(rows) + QStringLiteral(" rows"); }

void readStatistics(Db& db, const QString& owner, SchemaFindings& f)
{
    const QDate limit = QDate::currentDate().addDays(-kStatisticsDays);
    for (const auto& [schema, table] : backOfficeTables(owner)) {
        const std::optional<Row> r = db.first(
            "SELECT GREATEST(last_analyze, last_autoanalyze)::date AS AT, n_live_tup FROM pg_catalog.pg_stat_user_tables"
            " WHERE schemaname = lower(:S) AND relname = lower(:T)",
            {{"S", schema}, {"T", table}});
        if (!r) continue;  // no such table
        const QDate at = r->date(0);
        if (at.isValid() && at >= limit) continue;
        f.statistics.push_back({qualified(schema, table), at.isValid() ? at.toString(Qt::ISODate) : QString(), r->i64(1)});
    }
}

}  // namespace

int SchemaFindings::missing() const
{
    int n = 0;
    for (const TableGap& t : tables)
        n += (t.gaps.tableMissing ? 1 : 0) + int(t.gaps.missingColumns.size() + t.gaps.narrowerColumns.size() + t.gaps.missingIndexes.size());
    n += int(indexes.size()) + int(keys.size()) + int(sequences.size()) + role.count();
    if (!stampCurrent()) ++n;
    if (postgres && (orafce.isEmpty() || !functions)) ++n;
    return n;
}

SchemaFindings surveySchema(Db& db, const QString& owner)
{
    SchemaFindings f;
    f.postgres = db.engine() == Engine::Postgres;
    f.engine = engineText(db);
    if (f.postgres) {
        f.orafce = db.scalar(QStringLiteral("SELECT extversion FROM pg_catalog.pg_extension WHERE extname = 'orafce'")).toString();
        f.functions = db.hasOwner(QStringLiteral("TAMVEX_SQL")) && postgresFunctionsUpToDate(db);
    }
    f.programStamp = programLayoutStamp();
    f.conflicts = ownTableConflicts();
    f.ownerExists = db.hasOwner(owner);
    if (!f.ownerExists) return f;
    try {
        f.stamp = readSchemaStamp(db, owner);
    } catch (const DbError&) {
        f.stampUnreadable = true;
    }

    for (const OwnTable* t : everyOwnTable()) {
        ++f.tablesChecked;
        OwnTableGaps gaps = ownTableGaps(db, owner, *t);
        if (!gaps.none()) f.tables.push_back({QLatin1String(t->name), QLatin1String(t->filledBy), false, gaps});
    }
    for (const OwnColumns* c : ownColumns()) {
        ++f.tablesChecked;
        OwnTableGaps gaps = ownColumnsGaps(db, owner, *c);
        // A back-office table that this data source lacks is not the program's to make.
        if (gaps.tableMissing) continue;
        if (!gaps.none()) f.tables.push_back({QLatin1String(c->table), QString(), true, gaps});
    }

    Catalog catalog(db);
    for (const BackOfficeIndex& ix : backOfficeIndexes(owner)) {
        if (!db.hasOwner(ix.schema) || !catalog.tableExists(ix.schema, ix.table)) {
            f.indexesWithoutTable.push_back(ix);
            continue;
        }
        if (f.postgres && foreignTable(db, ix.schema, ix.table)) {
            f.indexesOnForeignTables.push_back(ix);
            continue;
        }
        ++f.indexesChecked;
        const bool invalid = ddl::indexInvalid(db, ix.schema, ix.name);
        if (!invalid && catalog.indexExists(ix.schema, ix.name)) continue;
        f.indexes.push_back({ix, rowCount(db, ix.schema, ix.table), invalid});
    }

    for (const OwnKey& k : kOwnKeys) {
        const QString table = QLatin1String(k.table);
        if (!catalog.columnExists(owner, table, QLatin1String(k.column))) continue;
        try {
            const qint64 rows = db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 IS NULL")
                                              .arg(qualified(owner, table), Ident(QLatin1String(k.column))))
                                    .toLongLong();
            if (rows > 0) f.keys.push_back({k, rows});
        } catch (const DbError&) {
            f.keys.push_back({k, -1});
        }
    }
    // The sequences the program draws numbers from: a key's, once its column is there, and
    // the run log's (PostgreSQL).
    QStringList sequences;
    for (const OwnKey& k : kOwnKeys)
        if (catalog.columnExists(owner, QLatin1String(k.table), QLatin1String(k.column))) sequences << QLatin1String(k.sequence);
    if (f.postgres && catalog.tableExists(owner, QLatin1String(kRunLog.name))) sequences << QLatin1String(kRunLogSequence);
    for (const QString& s : sequences)
        if (!sequences::exists(db, owner, s)) f.sequences << s;

    f.ownsSchema = ownsSchema(db, owner);
    if (f.postgres) {
        readStatistics(db, owner, f);
        f.role = workingRoleGaps(db, owner);
        f.mayHandOutRole = f.role.roleMissing || mayHandOutWorkingRole(db);
    }
    return f;
}

int checkSchema(Db& db, const AdminSource& src, QTextStream& out)
{
    const SchemaFindings f = surveySchema(db, src.owner);
    out << "Data source: " << src.describe() << ", owner " << src.owner << "\n";
    out << "Engine: " << f.engine << "\n";
    if (f.postgres) {
        out << "orafce: " << (f.orafce.isEmpty() ? QStringLiteral("missing (a superuser runs CREATE EXTENSION orafce; in this database)")
                                                 : QStringLiteral("present, version ") + f.orafce)
            << "\n";
        out << "Program functions (schema TAMVEX_SQL): " << (f.functions ? "present" : "missing or of an older release") << "\n";
    }
    for (const QString& c : f.conflicts) out << "Program fault, one name with two layouts: " << c << "\n";
    if (!f.ownerExists) {
        out << "Owner schema " << src.owner << ": missing. Nothing else was checked.\n";
        out.flush();
        return 1;
    }
    out << "Owner schema " << src.owner << ": present\n";

    out << "Program tables and columns: " << f.tablesChecked << " checked, " << f.tables.size() << " incomplete\n";
    for (const auto& t : f.tables) {
        if (t.gaps.tableMissing) {
            out << "  " << t.name << ": missing" << (t.filledBy.isEmpty() ? QString() : QStringLiteral(" (filled by \"%1\")").arg(t.filledBy))
                << "\n";
            continue;
        }
        const QString what = t.optionColumns ? QStringLiteral(" (columns the program adds)") : QString();
        if (!t.gaps.missingColumns.isEmpty()) out << "  " << t.name << what << ": missing columns " << t.gaps.missingColumns.join(QStringLiteral(", ")) << "\n";
        if (!t.gaps.narrowerColumns.isEmpty()) out << "  " << t.name << what << ": narrower columns " << t.gaps.narrowerColumns.join(QStringLiteral("; ")) << "\n";
        if (!t.gaps.missingIndexes.isEmpty()) out << "  " << t.name << what << ": missing indexes " << t.gaps.missingIndexes.join(QStringLiteral(", ")) << "\n";
    }

    out << "Back-office indexes: " << f.indexesChecked << " checked, " << f.indexes.size() << " missing\n";
    for (const auto& g : f.indexes)
        out << "  " << g.index.name << " on " << qualified(g.index.schema, g.index.table) << " (" << g.index.columns.join(QStringLiteral(", "))
            << "), " << rowsText(g.rows) << (g.invalid ? QStringLiteral(", left invalid by an interrupted build") : QString())
            << ": without it these read the whole table: " << (g.index.usedBy.isEmpty() ? QStringLiteral("the program's reads") : g.index.usedBy)
            << "\n";
    if (!f.indexesWithoutTable.empty())
        out << "  " << f.indexesWithoutTable.size() << " not checked: their table is not in this data source\n";
    if (!f.indexesOnForeignTables.empty()) {
        out << "  " << f.indexesOnForeignTables.size()
            << " not checked: their table is a foreign table (postgres_fdw), whose indexes are the other server's:\n";
        for (const BackOfficeIndex& ix : f.indexesOnForeignTables)
            out << "    " << ix.name << " on " << qualified(ix.schema, ix.table) << "\n";
    }

    for (const auto& k : f.keys)
        if (k.rows < 0)
            out << "Rows without the program's key: " << k.key.table << "." << k.key.column << " not readable by this login\n";
        else
            out << "Rows without the program's key: " << countText(k.rows) << " of " << k.key.table << " lack " << k.key.column
                << " (they cannot be saved or posted)\n";

    for (const QString& q : f.sequences) out << "Sequence " << qualified(src.owner, q) << ": missing (the program draws its numbers from it)\n";

    if (f.postgres) {
        const QString role = workingRoleName();
        if (f.role.roleMissing)
            out << "Role " << role << ": missing (workstation logins work through it)\n";
        else if (f.role.lacking.isEmpty())
            out << "Role " << role << ": every right the program needs\n";
        else
            out << "Role " << role << ": lacks " << f.role.lacking.size() << " of the rights the program needs:\n";
        for (int i = 0; i < f.role.lacking.size() && i < 20; ++i) out << "  " << f.role.lacking[i] << "\n";
        if (f.role.lacking.size() > 20) out << "  ... and " << (f.role.lacking.size() - 20) << " more\n";
        if (!f.role.unread.isEmpty()) out << "  not checked: " << f.role.unread << "\n";
        if (f.ownsSchema && !f.mayHandOutRole)
            out << "This login may not give " << role << " to workstation logins (grant): a superuser runs GRANT " << role << " TO "
                << db.scalar(QStringLiteral("SELECT current_user")).toString() << " WITH ADMIN OPTION; once.\n";
        if (f.statistics.empty())
            out << "Statistics: every back-office table analyzed in the last " << kStatisticsDays << " days\n";
        else
            out << "Statistics older than " << kStatisticsDays << " days or never gathered (" << f.statistics.size() << " tables):\n";
        for (const auto& s : f.statistics)
            out << "  " << s.table << ": " << (s.analyzed.isEmpty() ? QStringLiteral("never analyzed") : QStringLiteral("analyzed ") + s.analyzed)
                << ", " << countText(s.rows) << " rows\n";
    }

    if (f.stampUnreadable)
        out << "Schema version: TAMVEX_SCHEMA not readable by this login (program " << f.programStamp << ")\n";
    else if (!f.stamp.upgraded)
        out << "Schema version: never upgraded (program " << f.programStamp << ")\n";
    else
        out << "Schema version: " << f.stamp.layout << " (upgraded " << f.stamp.changedAt << " by " << f.stamp.changedBy << "), program "
            << f.programStamp << (f.stampCurrent() ? QStringLiteral(": current") : QStringLiteral(": differs")) << "\n";

    const int missing = f.missing();
    if (missing == 0)
        out << "Nothing is missing.\n";
    else
        out << missing << (missing == 1 ? " thing is" : " things are") << " missing: the owner runs tamvex-admin upgrade.\n";
    out.flush();
    return missing == 0 ? 0 : 1;
}

}  // namespace tamvex
