#include "admin/SchemaUpgrade.h"

#include <QElapsedTimer>
#include <algorithm>
#include <QTemporaryDir>
#include <QTextStream>

#include "admin/AdminSource.h"
#include "admin/LoginGrant.h"
#include "admin/SchemaCheck.h"
#include "core/schema/BackOfficeSchema.h"
#include "core/rules/BatchCounters.h"
#include "core/screen/Refusal.h"
#include "core/schema/shared_tables/RunLogTable.h"
#include "core/session/Session.h"
#include "core/session/SessionLoaders.h"
#include "core/session/Settings.h"
#include "core/shell/Connect.h"
#include "core/shell/ScreenSettings.h"
#include "daily_collateral/margin_detail/MarginDetailLoad.h"
#include "exchange_files/clearing/ClearingReport.h"
#include "exchange_files/mcx/McxCollateral.h"
#include "firms/zarvo/daily/DailyActivity.h"
#include "gst/invoices/TaxInvoices.h"
#include "gst/numbering/GstNumberRegister.h"
#include "imports/repledge/RepledgeTables.h"
#include "platform/db/Catalog.h"
#include "platform/db/Ddl.h"
#include "platform/db/Names.h"
#include "platform/db/PostgresSetup.h"
#include "platform/db/Sequences.h"
#include "platform/ui/ScriptedUi.h"
#include "pledge/entry/PledgePairs.h"
#include "postings/masters/StampMaster.h"
#include "postings/payout/Payout.h"
#include "supervision/TableCreate.h"

namespace tamvex {

namespace {

QString seconds(const QElapsedTimer& t) { return QString::number(double(t.elapsed()) / 1000.0, 'f', 1) + QStringLiteral(" s"); }

QString login(Db& db)
{
    if (db.engine() == Engine::Postgres) return db.scalar(QStringLiteral("SELECT CURRENT_USER")).toString();
    const QString user = qEnvironmentVariable("USER");
    return user.isEmpty() ? QStringLiteral("tamvex-admin") : user;
}

// The setup steps that make program objects outside the OwnTable lists, and the tables a
// program's first run fills with their defaults (or copies) when it makes them: these run
// before the lists' tables are made empty.
void makeOtherObjects(Session& session)
{
    Db& db = session.db();
    const QString owner = session.USER;
    masters::prepareStampMaster(session);
    daily::ensureMarginDetailTables(session);
    batch_counters::ensureBatchTable(db, owner);
    if (Catalog(db).tableExists(owner, QStringLiteral("DEMATLGR"))) ensureDematRepledge(session);
    TABLECREATE(session);
    addSettingsObjects(session);
    gst::ensureReportOptionColumn(session);
    gst::ensureGstNumberTables(session);  // with their unique indexes
    mcx::ensureNmassComm(session);
    // Tables and columns of the separate databases' schemas (the currency link, the commodity owner).
    LoadSeparateDatabases(session);
    clearing::ensureScreenTables(session, clearing::Segment::FO);
    if (!session.gCurrLink.isEmpty() && db.hasOwner(session.gCurrLink))
        clearing::ensureScreenTables(session, clearing::Segment::Currency);
    zarvo::daily::StatementState commodity;
    commodity.commodityOwner = zarvo::daily::commodityOwner(session);
    if (Catalog(db).tableExists(commodity.commodityOwner, QStringLiteral("FOMARGIN"))) zarvo::daily::startRun(session, commodity);
    ensureScreenSettingsTable(db, owner);
    ensureRunLogTable(db, owner);  // and its sequence
    if (Catalog(db).tableExists(owner, QStringLiteral("DEMATLGR"))) pledge::ensurePledgeColumns(db, owner);
    if (Catalog(db).tableExists(owner, QStringLiteral("PAYOUT_REPORT"))) payout::ensurePayoutColumns(session);
}

// Numbers the rows an older program left without the key, from the sequence the program
// draws it from, above every number already given.
qint64 fillKeys(Db& db, const QString& owner, const OwnKey& k)
{
    const QString table = qualified(owner, QLatin1String(k.table));
    const QString column = Ident(QLatin1String(k.column));
    const QString sequence = QLatin1String(k.sequence);
    Transaction tx(db);
    const qint64 last = db.scalar(QStringLiteral("SELECT MAX(%1) FROM %2").arg(column, table)).toLongLong();
    if (!sequences::exists(db, owner, sequence)) sequences::create(db, owner, sequence, last + 1);
    qint64 filled = 0;
    if (db.engine() == Engine::Postgres) {
        const QString seq = qualified(owner, sequence).toLower();
        db.exec(QStringLiteral("SELECT setval(:S, :M) FROM %1 WHERE last_value < :M").arg(qualified(owner, sequence)),
                {{"S", seq}, {"M", last}});
        filled = db.exec(QStringLiteral("UPDATE %1 SET %2 = nextval(:S) WHERE %2 IS NULL").arg(table, column), {{"S", seq}});
    } else {
        const qint64 missing = db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 IS NULL").arg(table, column)).toLongLong();
        if (missing > 0) {
            qint64 first = sequences::nextvals(db, owner, sequence, missing).front();
            // A counter behind the numbers given: draw past them (consecutive under the write lock).
            if (first <= last) first = sequences::nextvals(db, owner, sequence, last - first + 1 + missing).back() - missing + 1;
            filled = db.exec(QStringLiteral("UPDATE %1 SET %2 = :B + N.RN FROM (SELECT rowid AS R,"
                                            " ROW_NUMBER() OVER (ORDER BY rowid) - 1 AS RN FROM %1 WHERE %2 IS NULL) N"
                                            " WHERE %1.rowid = N.R")
                                 .arg(table, column),
                             {{"B", first}});
        }
    }
    tx.commit();
    return filled;
}

// One back-office index, built while others keep working; a unique one whose rows repeat a
// key becomes a plain one, as the demo makes it.
QString buildIndex(Db& db, const BackOfficeIndex& ix)
{
    try {
        ddl::createIndexConcurrently(db, ix.schema, ix.name, ix.table, ix.columns, ix.unique, ix.skipEmptyFirst);
        return {};
    } catch (const DbError&) {
        if (!ix.unique) throw;
    }
    ddl::createIndexConcurrently(db, ix.schema, ix.name, ix.table, ix.columns, false, ix.skipEmptyFirst);
    return QStringLiteral(" (its rows repeat a key: a plain index)");
}

QString counted(qsizetype n, const char* one, const char* many) { return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many)); }

// What the upgrade will do, as its question names it.
QString planText(const SchemaFindings& f)
{
    int made = 0, completed = 0;
    for (const auto& t : f.tables) ++(t.gaps.tableMissing ? made : completed);
    qint64 keyed = 0;
    for (const auto& k : f.keys) keyed += std::max<qint64>(k.rows, 0);
    QStringList parts;
    if (made > 0) parts << QStringLiteral("create ") + counted(made, "program table", "program tables");
    if (completed > 0) parts << QStringLiteral("complete ") + counted(completed, "table", "tables") + QStringLiteral(" (columns or indexes)");
    if (!f.indexes.empty())
        parts << QStringLiteral("build ") + counted(qsizetype(f.indexes.size()), "back-office index", "back-office indexes") +
                     (f.postgres ? QStringLiteral(" (CONCURRENTLY: the workstations go on working)") : QString());
    if (keyed > 0) parts << QStringLiteral("number %1 rows that lack the program's key").arg(keyed);
    if (!f.sequences.isEmpty()) parts << QStringLiteral("make ") + counted(f.sequences.size(), "sequence", "sequences");
    if (f.postgres && (f.orafce.isEmpty() || !f.functions || !f.stampCurrent())) parts << QStringLiteral("install the program's functions");
    if (f.postgres) parts << QStringLiteral("gather statistics");
    if (f.postgres && f.role.count() > 0)
        parts << (f.role.roleMissing ? QStringLiteral("make the role %1").arg(workingRoleName())
                                     : QStringLiteral("give %1 %2").arg(workingRoleName(), counted(f.role.lacking.size(), "missing right", "missing rights")));
    if (!f.stampCurrent()) parts << QStringLiteral("stamp the schema version");
    return parts.join(QStringLiteral(", "));
}

int upgrade(Session& session, const AdminSource& src, const UpgradeOptions& options, QTextStream& out)
{
    Db& db = session.db();
    const QString owner = src.owner;
    out << "Data source: " << src.describe() << ", owner " << owner << "\n";
    if (!db.hasOwner(owner)) {
        out << "The owner schema " << owner << " does not exist: load the back office first. Nothing was changed.\n";
        return 1;
    }
    if (!ownsSchema(db, owner)) {
        out << "The login " << login(db) << " does not own the schema " << owner
            << ": run the upgrade as the owner (or a member of its role). Nothing was changed.\n";
        return 1;
    }
    bypassSchemaGate(session);
    SchemaFindings f = surveySchema(db, owner);
    if (f.missing() == 0) {
        out << "Nothing to upgrade: the schema is current (" << f.programStamp << ").\n";
        return 0;
    }

    int tablesMade = 0, tablesCompleted = 0, indexesMade = 0, foreignLeft = 0;
    qint64 keyed = 0;
    const bool current = f.stampCurrent();
    const int indexCount = int(f.indexes.size());
    // One question before anything changes, naming all the upgrade will do: no changes nothing.
    if (!options.yes) {
        const QString q = QStringLiteral("Upgrade %1: %2? [y/N]").arg(owner, planText(f));
        out.flush();
        if (!(options.ask && options.ask(q))) {
            out << "Nothing was changed.\n";
            return 1;
        }
    }

    QElapsedTimer step;
    if (f.postgres && (!current || f.orafce.isEmpty() || !f.functions)) {
        step.start();
        installPostgresFunctions(db);
        out << "functions of schema TAMVEX_SQL ... " << seconds(step) << "\n";
    }

    step.start();
    makeOtherObjects(session);
    out << "setup tables and sequences of the set-up steps (supervision, settings, run log, payout, stamp duty, batch numbers) ... "
        << seconds(step) << "\n";

    step.start();
    {
        Transaction tx(db);
        for (const OwnTable* t : everyOwnTable()) {
            const OwnTableGaps gaps = ownTableGaps(db, owner, *t);
            if (gaps.none()) continue;
            ensureTable(db, owner, *t);
        }
        for (const OwnColumns* c : ownColumns()) {
            const OwnTableGaps gaps = ownColumnsGaps(db, owner, *c);
            if (gaps.none() || gaps.tableMissing) continue;
            if (f.postgres && foreignTable(db, owner, QLatin1String(c->table))) {
                out << qualified(owner, QLatin1String(c->table)) << " is a foreign table: add its columns (" << c->layout
                    << ") on its own server, then IMPORT FOREIGN SCHEMA again\n";
                ++foreignLeft;
                continue;
            }
            ensureColumns(db, owner, *c);
        }
        tx.commit();
    }
    out << "program tables and columns ... " << seconds(step) << "\n";

    for (const OwnKey& k : kOwnKeys) {
        if (!Catalog(db).columnExists(owner, QLatin1String(k.table), QLatin1String(k.column))) continue;
        const qint64 n = fillKeys(db, owner, k);
        if (n > 0) out << countText(n) << " rows of " << k.table << " given their " << k.column << "\n";
        keyed += n;
    }

    int failed = foreignLeft;
    {
        int i = 0;
        for (const SchemaFindings::IndexGap& g : f.indexes) {
            ++i;
            out << "index " << i << " of " << indexCount << ": " << g.index.name << " on " << qualified(g.index.schema, g.index.table)
                << " (" << countText(g.rows) << " rows) ... ";
            out.flush();
            step.start();
            try {
                const QString note = buildIndex(db, g.index);
                ++indexesMade;
                out << seconds(step) << note << "\n";
            } catch (const DbError& e) {
                ++failed;
                out << "failed: " << e.text() << "\n";
            }
            out.flush();
        }
    }

    if (f.postgres) {
        step.start();
        int analyzed = 0;
        Catalog catalog(db);
        for (const auto& [schema, table] : backOfficeTables(owner)) {
            if (!catalog.tableExists(schema, table) || foreignTable(db, schema, table)) continue;  // the other server's
            ddl::analyze(db, schema, table);
            ++analyzed;
        }
        for (const OwnTable* t : everyOwnTable()) {
            ddl::analyze(db, owner, QLatin1String(t->name));
            ++analyzed;
        }
        out << "statistics of " << analyzed << " tables ... " << seconds(step) << "\n";
    }

    if (f.postgres) {
        ensureWorkingRole(db, owner);
        out << "role " << workingRoleName() << ": reads and writes the program's tables, owns none (tamvex-admin grant LOGIN)\n";
    }
    writeSchemaStamp(db, owner, login(db));
    // What the set-up steps and the lists made, told by what check no longer finds.
    const SchemaFindings after = surveySchema(db, owner);
    const auto missingTables = [](const SchemaFindings& x) {
        return int(std::count_if(x.tables.begin(), x.tables.end(), [](const SchemaFindings::TableGap& t) { return t.gaps.tableMissing; }));
    };
    tablesMade = missingTables(f) - missingTables(after);
    tablesCompleted = std::max(0, (int(f.tables.size()) - missingTables(f)) - (int(after.tables.size()) - missingTables(after)));
    out << "Upgraded: " << tablesMade << " program tables created, " << tablesCompleted << " completed, " << indexesMade
        << " back-office indexes created, " << countText(keyed) << " rows keyed; schema version " << programLayoutStamp() << ".\n";
    const bool left = failed > 0;
    if (indexesMade < indexCount)
        out << "Still missing: " << (indexCount - indexesMade) << " back-office indexes (tamvex-admin check lists them).\n";
    if (foreignLeft > 0) out << "Still missing: the program's columns of " << foreignLeft << " foreign tables (above).\n";
    return left ? 1 : 0;
}

}  // namespace

int upgradeSource(const AdminSource& src, const UpgradeOptions& options, QTextStream& out)
{
    QTemporaryDir settingsFolder;
    ScriptedUi ui;
    Settings settings(settingsFolder.filePath(QStringLiteral("tamvex.ini")));
    Session session(ui, settings);
    session.USER = src.owner;
    try {
        session.con1 = openAdminSource(src);
    } catch (const DbError& e) {
        out << "Cannot connect: " << e.text() << "\n";
        out.flush();
        return 2;
    }
    int rc = 1;
    try {
        rc = upgrade(session, src, options, out);
    } catch (const kit::Refusal& e) {
        out << "\nThe upgrade stopped: " << e.text() << "\n";
        out << "What was done before stays; run the upgrade again once the cause is mended.\n";
        rc = 1;
    } catch (const DbError& e) {
        out << "\nThe upgrade stopped: " << e.text() << "\n";
        if (e.text().contains(QLatin1String("extension \"orafce\"")))
            out << "A superuser runs CREATE EXTENSION orafce; once in this database (the package postgresql-<version>-orafce "
                   "installed on the server), then the upgrade again.\n";
        if (!e.sql().isEmpty()) out << "Statement: " << e.sql() << "\n";
        out << "What was done before stays; run the upgrade again once the cause is mended.\n";
        rc = 1;
    }
    out.flush();
    return rc;
}

}  // namespace tamvex
