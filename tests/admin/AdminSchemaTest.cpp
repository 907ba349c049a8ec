#include <gtest/gtest.h>

#include <QHash>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>

#include "admin/AdminSource.h"
#include "admin/SchemaCheck.h"
#include "admin/SchemaUpgrade.h"
#include "core/schema/BackOfficeIndexes.h"
#include "core/schema/BackOfficeSchema.h"
#include "core/schema/OwnTable.h"
#include "core/schema/SchemaStamp.h"
#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "daily_collateral/margin_detail/MarginDetailLoad.h"
#include "platform/db/Catalog.h"
#include "platform/db/CountingDb.h"
#include "platform/db/Ddl.h"
#include "platform/db/Sequences.h"
#include "platform/ui/ScriptedUi.h"
#include "support/Engines.h"

namespace tamvex::test {
namespace {

// A table of the program's own, listed as every namespace-scope definition is.
const OwnTable kGateSample{"ADMIN_GATE_SAMPLE", "WDATE DATE, CODE VARCHAR2(20), AMT NUMBER(15,2)",
                           {{"ADMIN_GATE_SAMPLE_IX1", "WDATE, CODE"}}, "Gate Run"};

// A back office loaded without the indexes the demo makes.
class AdminSchemaTest : public DbTest {
protected:
    void SetUp() override
    {
        SetUpFrom(QStringLiteral("back office of SYSADM without indexes"), [](Db& db) {
            BackOfficeSchemaOptions o;
            o.indexes = false;
            createBackOfficeSchema(db, QStringLiteral("SYSADM"), o);
        });
    }

    AdminSource adminSource() const
    {
        AdminSource src;
        const ConnectInfo& ci = const_cast<AdminSchemaTest*>(this)->source().info();
        src.engine = ci.engine;
        src.folder = ci.folder;
        if (ci.engine == Engine::Postgres) {
            src.conninfo = QStringLiteral("host=%1 port=%2 dbname=%3").arg(ci.host).arg(ci.port).arg(ci.database);
            if (!ci.user.isEmpty()) src.conninfo += QStringLiteral(" user=") + ci.user;
            if (!ci.password.isEmpty()) src.conninfo += QStringLiteral(" password=") + ci.password;
        }
        return src;
    }

    int check(QString* text = nullptr)
    {
        QString said;
        QTextStream out(&said);
        const int rc = checkSchema(db(), adminSource(), out);
        if (text) *text = said;
        return rc;
    }

    int upgrade(bool yes, QString* text = nullptr, QStringList* asked = nullptr)
    {
        QString said;
        QTextStream out(&said);
        UpgradeOptions o;
        o.yes = yes;
        o.ask = [asked](const QString& q) {
            if (asked) *asked << q;
            return false;
        };
        const int rc = upgradeSource(adminSource(), o, out);
        if (text) *text = said;
        return rc;
    }

    // A session of the program on the data source, its statements counted.
    struct Workstation {
        ScriptedUi ui;
        QTemporaryDir dir;
        Settings settings{dir.filePath(QStringLiteral("tamvex.ini"))};
        Session session{ui, settings};
        CountingDb* counted = nullptr;
    };
    std::unique_ptr<Workstation> workstation()
    {
        auto w = std::make_unique<Workstation>();
        auto counting = std::make_unique<CountingDb>(source().connect());
        w->counted = counting.get();
        w->session.con1 = std::move(counting);
        return w;
    }

    QStringList columnsOf(const QString& table)
    {
        QStringList out;
        for (const CatalogColumn& c : Catalog(db()).columns(QStringLiteral("SYSADM"), table)) out << c.name;
        return out;
    }
};

TEST_P(AdminSchemaTest, CheckListsWhatIsMissingAndUpgradeMakesItOnce)
{
    const std::vector<BackOfficeIndex> all = backOfficeIndexes();
    int ownerIndexes = 0;
    for (const BackOfficeIndex& i : all) ownerIndexes += i.schema == QLatin1String("SYSADM") ? 1 : 0;
    ASSERT_GT(ownerIndexes, 50);

    QString said;
    EXPECT_EQ(check(&said), 1);
    EXPECT_TRUE(said.contains(QStringLiteral("Owner schema SYSADM: present")));
    EXPECT_TRUE(said.contains(QStringLiteral("PARTYTRN_IX1 on SYSADM.PARTYTRN (PARTY_CD, WDATE), 0 rows")));
    EXPECT_TRUE(said.contains(QStringLiteral("Trial balance, Supervision Calc, client ledger")));
    EXPECT_TRUE(said.contains(QStringLiteral("ADMIN_GATE_SAMPLE: missing (filled by \"Gate Run\")")));
    EXPECT_TRUE(said.contains(QStringLiteral("Schema version: never upgraded")));
    const SchemaFindings before = surveySchema(db(), QStringLiteral("SYSADM"));
    const int missingIndexes = int(before.indexes.size());
    EXPECT_GE(missingIndexes, ownerIndexes);

    // Declined: the one question named all the upgrade would do, and nothing changed.
    QStringList asked;
    EXPECT_EQ(upgrade(false, &said, &asked), 1);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.front().startsWith(QStringLiteral("Upgrade SYSADM: create "))) << asked.front().toStdString();
    EXPECT_TRUE(asked.front().contains(QStringLiteral(" program tables, ")));
    EXPECT_TRUE(asked.front().contains(QStringLiteral("build %1 back-office indexes").arg(missingIndexes))) << asked.front().toStdString();
    EXPECT_TRUE(asked.front().endsWith(QStringLiteral("stamp the schema version? [y/N]"))) << asked.front().toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("Nothing was changed."))) << said.toStdString();
    EXPECT_FALSE(Catalog(db()).tableExists(QStringLiteral("SYSADM"), QStringLiteral("ADMIN_GATE_SAMPLE")));
    EXPECT_FALSE(Catalog(db()).tableExists(QStringLiteral("SYSADM"), QStringLiteral("STAMP_MASTER")));
    EXPECT_EQ(surveySchema(db(), QStringLiteral("SYSADM")).missing(), before.missing());

    // Agreed: every table and index, each back-office index in each schema it belongs to with
    // a line of progress.
    EXPECT_EQ(upgrade(true, &said, &asked), 0) << said.toStdString();
    EXPECT_EQ(asked.size(), 1);  // not asked again
    EXPECT_TRUE(said.contains(QStringLiteral("index 1 of %1: ").arg(missingIndexes))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("index %1 of %1: ").arg(missingIndexes)));
    EXPECT_TRUE(Catalog(db()).indexExists(QStringLiteral("SYSADM"), QStringLiteral("ADMIN_GATE_SAMPLE_IX1")));
    for (const BackOfficeIndex& i : all)
        if (Catalog(db()).tableExists(i.schema, i.table))
            EXPECT_TRUE(Catalog(db()).indexExists(i.schema, i.name)) << i.schema.toStdString() << "." << i.name.toStdString();
    // Tables a first run fills with their defaults get them, as that run would give them.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.STAMP_MASTER").toLongLong(), 3);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.ALLOCATION_SEQ").toLongLong(), qint64(daily::allocationSeqDefaults().size()));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.BATCH").toLongLong(), 1);
    EXPECT_EQ(check(&said), 0) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("Nothing is missing.")));
    EXPECT_TRUE(said.contains(QStringLiteral(": current")));

    // Once more: nothing to do, nothing written (the stamp keeps its rows and its day).
    const QVariant stampRows = db().scalar("SELECT COUNT(*) FROM SYSADM.TAMVEX_SCHEMA");
    db().exec("UPDATE SYSADM.TAMVEX_SCHEMA SET CHANGED_BY = 'EARLIER'");
    EXPECT_EQ(upgrade(true, &said), 0);
    EXPECT_TRUE(said.contains(QStringLiteral("Nothing to upgrade"))) << said.toStdString();
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.TAMVEX_SCHEMA"), stampRows);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.TAMVEX_SCHEMA WHERE CHANGED_BY <> 'EARLIER'").toLongLong(), 0);
}

// Every table and index of the data source's schemas, as "T SYSADM.PARTYMST" and
// "I SYSADM.PARTYMST_PK" (PostgreSQL: not the indexes behind constraints, nor an extension's).
QStringList catalogObjects(Db& db)
{
    QStringList out;
    if (db.engine() == Engine::Sqlite) {
        for (const Row& r : db.rows("PRAGMA database_list")) {
            const QString schema = r.text(1);
            if (schema == QLatin1String("main") || schema == QLatin1String("temp")) continue;
            for (const Row& o : db.rows(QString("SELECT type, name FROM %1.sqlite_master WHERE type IN ('table', 'index')"
                                                " AND name NOT LIKE 'sqlite_%'").arg(schema)))
                out << QString("%1 %2.%3").arg(o.text(0) == QLatin1String("table") ? "T" : "I", schema, o.text(1).toUpper());
        }
    } else {
        for (const Row& o : db.rows("SELECT CASE c.relkind WHEN 'r' THEN 'T' ELSE 'I' END, upper(n.nspname), upper(c.relname)"
                                    " FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace"
                                    " WHERE c.relkind IN ('r', 'i') AND n.nspname NOT LIKE 'pg\\_%' AND n.nspname <> 'information_schema'"
                                    " AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_constraint k WHERE k.conindid = c.oid)"
                                    " AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_depend d WHERE d.objid = c.oid AND d.deptype = 'e')"))
            out << QString("%1 %2.%3").arg(o.text(0), o.text(1), o.text(2));
    }
    out.sort();
    return out;
}

// What check walks for an owner: the back office's tables and indexes and the program's own.
QSet<QString> checkedObjects(const QString& owner)
{
    QSet<QString> known;
    for (const auto& [schema, table] : backOfficeTables(owner)) known << "T " + schema.toUpper() + "." + table.toUpper();
    for (const BackOfficeIndex& i : backOfficeIndexes(owner)) known << "I " + i.schema.toUpper() + "." + i.name.toUpper();
    for (const OwnTable* t : everyOwnTable()) {
        known << QString("T %1.%2").arg(owner, QLatin1String(t->name));
        for (const OwnIndex& i : t->indexes) known << QString("I %1.%2").arg(owner, QLatin1String(i.name));
    }
    for (const OwnColumns* c : ownColumns())
        for (const OwnIndex& i : c->indexes) known << QString("I %1.%2").arg(owner, QLatin1String(i.name));
    return known;
}

// Whatever the upgrade and its set-up steps make is what check sees: each table and index is in
// the lists check walks, and each one lost afterwards (a table, a unique index, a column, a
// sequence, a right of the working role) is named by check and made again by upgrade.
TEST_P(AdminSchemaTest, CheckSeesEverythingTheUpgradeMakes)
{
    QString said;
    ASSERT_EQ(upgrade(true, &said), 0) << said.toStdString();
    const QSet<QString> known = checkedObjects(QStringLiteral("SYSADM"));
    QStringList unknown;
    for (const QString& o : catalogObjects(db()))
        if (!known.contains(o) && o != QLatin1String("T SYSADM.TAMVEX_SEQUENCES")) unknown << o;  // SQLite's sequences
    EXPECT_TRUE(unknown.isEmpty()) << unknown.join(", ").toStdString();

    // Columns too: every column of a table check walks is one it knows of (the repledge copy
    // takes the securities ledger's).
    QHash<QString, QSet<QString>> columns;
    for (const auto& [schema, table] : backOfficeTables(QStringLiteral("SYSADM")))
        for (const QString& c : backOfficeColumns(schema, table)) columns[schema.toUpper() + "." + table.toUpper()] << c.toUpper();
    for (const OwnTable* t : everyOwnTable())
        for (const OwnColumn& c : layoutColumns(t->layout)) columns[QString("SYSADM.") + t->name] << c.name;
    for (const OwnColumns* t : ownColumns())
        for (const OwnColumn& c : layoutColumns(t->layout)) columns[QString("SYSADM.") + t->table] << c.name;
    columns["SYSADM.DEMATLGR_REPLEDGE"] += columns["SYSADM.DEMATLGR"];
    QStringList unknownColumns;
    for (const QString& o : catalogObjects(db())) {
        if (!o.startsWith("T SYSADM.")) continue;
        const QString table = o.mid(2);
        for (const CatalogColumn& c : Catalog(db()).columns("SYSADM", table.mid(7)))
            if (columns.contains(table) && !columns[table].contains(c.name)) unknownColumns << table + "." + c.name;
    }
    EXPECT_TRUE(unknownColumns.isEmpty()) << unknownColumns.join(", ").toStdString();

    EXPECT_EQ(check(&said), 0) << said.toStdString();
    const QStringList whole = catalogObjects(db());
    const bool pg = engine() == Engine::Postgres;
    ddl::dropTable(db(), "SYSADM", "DRCRCODE_PRO");
    db().exec("DROP INDEX SYSADM.SEC_CM_IX1");
    db().exec("DROP INDEX SYSADM.GST_INVOICE_NO_UX1");
    db().exec("ALTER TABLE SYSADM.USERFILE DROP COLUMN CLTR_OPTION");
    if (pg) {
        db().exec("DROP SEQUENCE SYSADM.RUN_LOG_SEQ");
        db().exec("REVOKE INSERT, TRUNCATE ON SYSADM.PARTYMST FROM tamvex_user");
    } else {
        db().exec("DELETE FROM SYSADM.TAMVEX_SEQUENCES WHERE NAME = 'PAYOUT_REPORT_ROW_ID'");
    }
    EXPECT_EQ(check(&said), 1);
    for (const char* gap : {"DRCRCODE_PRO: missing (filled by \"Supervision Calc\")", "SEC_CM: missing indexes SEC_CM_IX1 (WDATE, CODE)",
                            "GST_INVOICE_NO: missing indexes GST_INVOICE_NO_UX1 (FINYEAR, STATECD, GSTBILLNO), unique",
                            "USERFILE (columns the program adds): missing columns CLTR_OPTION VARCHAR2(100)"})
        EXPECT_TRUE(said.contains(QLatin1String(gap))) << gap << "\n" << said.toStdString();
    if (pg) {
        EXPECT_TRUE(said.contains("Sequence SYSADM.RUN_LOG_SEQ: missing")) << said.toStdString();
        EXPECT_TRUE(said.contains("Role tamvex_user: lacks 1 of the rights the program needs:\n  table SYSADM.PARTYMST: INSERT, TRUNCATE\n"))
            << said.toStdString();
    } else {
        EXPECT_TRUE(said.contains("Sequence SYSADM.PAYOUT_REPORT_ROW_ID: missing")) << said.toStdString();
    }

    ASSERT_EQ(upgrade(true, &said), 0) << said.toStdString();
    EXPECT_EQ(check(&said), 0) << said.toStdString();
    EXPECT_EQ(catalogObjects(db()), whole);
    EXPECT_TRUE(Catalog(db()).columnExists("SYSADM", "USERFILE", "CLTR_OPTION"));
}

TEST_P(AdminSchemaTest, AfterUpgradeTheProgramLeavesTheSchemaAloneOrRefuses)
{
    // Never upgraded: a session completes the table itself, as before.
    {
        auto w = workstation();
        ensureTable(w->session, kGateSample);
        EXPECT_TRUE(Catalog(db()).tableExists(QStringLiteral("SYSADM"), QStringLiteral("ADMIN_GATE_SAMPLE")));
        ddl::dropTable(db(), QStringLiteral("SYSADM"), QStringLiteral("ADMIN_GATE_SAMPLE"));
    }
    ASSERT_EQ(upgrade(true), 0);
    // A column lost after the upgrade shows that nothing completes the table any more.
    ddl::dropTable(db(), QStringLiteral("SYSADM"), QStringLiteral("ADMIN_GATE_SAMPLE"));
    ddl::createTable(db(), QStringLiteral("SYSADM"), QStringLiteral("ADMIN_GATE_SAMPLE"), QStringLiteral("WDATE DATE, CODE VARCHAR2(20)"));
    {
        auto w = workstation();
        ensureTable(w->session, kGateSample);
        const qint64 first = w->counted->statements;
        EXPECT_LE(first, 2);  // the stamp, read once
        ensureTable(w->session, kGateSample);
        ensureColumns(w->session, *ownColumns().front());
        EXPECT_EQ(w->counted->statements, first);
        EXPECT_EQ(columnsOf(QStringLiteral("ADMIN_GATE_SAMPLE")), QStringList({"WDATE", "CODE"}));
        // A table made in the run (not a listed definition) is still completed on the spot.
        const OwnTable passing{"ADMIN_GATE_PASSING", "CODE VARCHAR2(10)"};
        ensureTable(w->session, passing);
        EXPECT_TRUE(Catalog(db()).tableExists(QStringLiteral("SYSADM"), QStringLiteral("ADMIN_GATE_PASSING")));
    }

    // The stamp of an older release: refused with the upgrade text, nothing altered.
    db().exec("UPDATE SYSADM.TAMVEX_SCHEMA SET NAME = :O WHERE NAME = :N",
              {{"O", QStringLiteral("T ADMIN_GATE_SAMPLE 0000000000000000")}, {"N", stampKey(kGateSample)}});
    auto w = workstation();
    try {
        ensureTable(w->session, kGateSample);
        ADD_FAILURE() << "an outdated data source was altered";
    } catch (const DbError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("The data source needs tamvex-admin upgrade: it was set up by an older release of the program."));
        EXPECT_TRUE(e.sql().isEmpty());
    }
    EXPECT_EQ(columnsOf(QStringLiteral("ADMIN_GATE_SAMPLE")), QStringList({"WDATE", "CODE"}));
    EXPECT_FALSE(Catalog(db()).indexExists(QStringLiteral("SYSADM"), QStringLiteral("ADMIN_GATE_SAMPLE_IX1")));
    QString said;
    EXPECT_EQ(check(&said), 1);
    EXPECT_TRUE(said.contains(QStringLiteral("ADMIN_GATE_SAMPLE: missing columns AMT NUMBER(15,2)"))) << said.toStdString();
}

TEST_P(AdminSchemaTest, OlderPayoutRowsGetNumbersThatLaterRowsDoNotRepeat)
{
    struct Case {
        const char* what;
        qint64 given;  // the number an older row already has
    };
    const QString seq = QStringLiteral("PAYOUT_REPORT_ROW_ID");
    ASSERT_FALSE(sequences::exists(db(), QStringLiteral("SYSADM"), seq));
    // The second round finds the sequence of the first one below the number given.
    for (const Case& c : {Case{"no sequence yet", 7}, Case{"sequence behind the numbers given", 1000}}) {
        SCOPED_TRACE(c.what);
        db().exec("DELETE FROM SYSADM.PAYOUT_REPORT");
        db().exec("DROP TABLE IF EXISTS SYSADM.TAMVEX_SCHEMA");
        for (const char* code : {"A1", "A2", "A3"})
            db().exec("INSERT INTO SYSADM.PAYOUT_REPORT (CLCODE, CLAMTREQ, WDATE) VALUES (:C, 100, :D)", {{"C", QString(code)}, {"D", QDate(2026, 12, 28)}});
        db().exec("INSERT INTO SYSADM.PAYOUT_REPORT (CLCODE, CLAMTREQ, WDATE, ROW_ID) VALUES ('B1', 50, :D, :R)",
                  {{"D", QDate(2026, 12, 28)}, {"R", c.given}});

        QString said;
        check(&said);
        EXPECT_TRUE(said.contains(QStringLiteral("Rows without the program's key: 3 of PAYOUT_REPORT lack ROW_ID"))) << said.toStdString();
        ASSERT_EQ(upgrade(true, &said), 0) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("3 rows of PAYOUT_REPORT given their ROW_ID")));

        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PAYOUT_REPORT WHERE ROW_ID IS NULL").toLongLong(), 0);
        EXPECT_EQ(db().scalar("SELECT COUNT(DISTINCT ROW_ID) FROM SYSADM.PAYOUT_REPORT").toLongLong(), 4);
        const qint64 next = sequences::nextval(db(), QStringLiteral("SYSADM"), seq);
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PAYOUT_REPORT WHERE ROW_ID >= :N", {{"N", next}}).toLongLong(), 0);
        EXPECT_GT(next, c.given);
    }
}

TEST_P(AdminSchemaTest, AnInterruptedIndexBuildIsRebuiltAndRepeatedKeysGetAPlainIndex)
{
    if (engine() != Engine::Postgres) GTEST_SKIP() << "only PostgreSQL builds an index concurrently and can leave it invalid";
    // Two clients under one code: the unique index cannot be built, and its failed build stays behind.
    for (const char* name : {"FIRST", "SECOND"})
        db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME) VALUES ('C1', :N)", {{"N", QString(name)}});
    EXPECT_THROW(db().exec("CREATE UNIQUE INDEX CONCURRENTLY PARTYMST_PK ON SYSADM.PARTYMST (PAR_CODE)"), DbError);
    ASSERT_TRUE(ddl::indexInvalid(db(), QStringLiteral("SYSADM"), QStringLiteral("PARTYMST_PK")));

    QString said;
    EXPECT_EQ(check(&said), 1);
    EXPECT_TRUE(said.contains(QStringLiteral("PARTYMST_PK on SYSADM.PARTYMST (PAR_CODE), 2 rows, left invalid by an interrupted build"))) << said.toStdString();
    EXPECT_EQ(upgrade(true, &said), 0) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("PARTYMST_PK on SYSADM.PARTYMST (2 rows) ... ")));
    EXPECT_TRUE(said.contains(QStringLiteral("(its rows repeat a key: a plain index)")));
    EXPECT_FALSE(ddl::indexInvalid(db(), QStringLiteral("SYSADM"), QStringLiteral("PARTYMST_PK")));
    EXPECT_TRUE(Catalog(db()).indexExists(QStringLiteral("SYSADM"), QStringLiteral("PARTYMST_PK")));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYMST WHERE PAR_CODE = 'C1'").toLongLong(), 2);
    EXPECT_EQ(check(&said), 0) << said.toStdString();
}

TEST_P(AdminSchemaTest, ForeignTablesAreLeftToTheirServer)
{
    if (engine() != Engine::Postgres) GTEST_SKIP() << "foreign tables (postgres_fdw) are PostgreSQL's";
    try {
        db().exec("CREATE EXTENSION IF NOT EXISTS postgres_fdw");
    } catch (const DbError& e) {
        GTEST_SKIP() << "postgres_fdw is not installed on the test server: " << e.text().toStdString();
    }
    // The client master moves to "the other server" (this database, reached through the wrapper).
    const ConnectInfo& ci = source().info();
    db().exec(QStringLiteral("CREATE SERVER backoffice FOREIGN DATA WRAPPER postgres_fdw OPTIONS (host '%1', port '%2', dbname '%3')")
                  .arg(ci.host).arg(ci.port).arg(ci.database));
    db().exec(QStringLiteral("CREATE USER MAPPING FOR CURRENT_USER SERVER backoffice OPTIONS (user '%1')").arg(ci.user));
    db().exec("CREATE SCHEMA fdw_home");
    db().exec("ALTER TABLE SYSADM.PARTYMST SET SCHEMA fdw_home");
    db().exec("IMPORT FOREIGN SCHEMA fdw_home LIMIT TO (partymst) FROM SERVER backoffice INTO SYSADM");
    db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME) VALUES ('C1', 'THROUGH THE WRAPPER')");

    QString said;
    EXPECT_EQ(check(&said), 1);
    EXPECT_TRUE(said.contains(QStringLiteral("their table is a foreign table (postgres_fdw)"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("PARTYMST_PK on SYSADM.PARTYMST\n")));
    const SchemaFindings before = surveySchema(db(), QStringLiteral("SYSADM"));
    for (const auto& gap : before.indexes)
        EXPECT_FALSE(gap.index.schema == QLatin1String("SYSADM") && gap.index.table == QLatin1String("PARTYMST"));

    // The program's columns of a foreign table are the other server's to add: the upgrade says
    // so and leaves the foreign table's definition alone.
    EXPECT_EQ(upgrade(true, &said), 1) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("SYSADM.PARTYMST is a foreign table: add its columns"))) << said.toStdString();
    EXPECT_FALSE(Catalog(db()).columnExists(QStringLiteral("SYSADM"), QStringLiteral("PARTYMST"), QStringLiteral("BROKERID")));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYMST").toLongLong(), 1);

    for (const OwnColumns* c : ownColumns())
        if (QLatin1String(c->table) == QLatin1String("PARTYMST")) ensureColumns(db(), QStringLiteral("FDW_HOME"), *c);
    db().exec("DROP FOREIGN TABLE SYSADM.PARTYMST");
    db().exec("IMPORT FOREIGN SCHEMA fdw_home LIMIT TO (partymst) FROM SERVER backoffice INTO SYSADM");
    EXPECT_EQ(upgrade(true, &said), 0) << said.toStdString();
    EXPECT_EQ(check(&said), 0) << said.toStdString();
    EXPECT_EQ(db().scalar("SELECT PAR_NAME FROM fdw_home.partymst").toString(), QStringLiteral("THROUGH THE WRAPPER"));
}

TEST_P(AdminSchemaTest, FunctionsOfAnOlderReleaseAreInstalledAgain)
{
    if (engine() != Engine::Postgres) GTEST_SKIP() << "the program's SQL functions are PostgreSQL's";
    QString said;
    ASSERT_EQ(upgrade(true, &said), 0) << said.toStdString();
    db().exec("COMMENT ON SCHEMA TAMVEX_SQL IS 'an older release'");
    EXPECT_EQ(check(&said), 1);
    EXPECT_TRUE(said.contains(QStringLiteral("Program functions (schema TAMVEX_SQL): missing or of an older release"))) << said.toStdString();
    EXPECT_EQ(upgrade(true, &said), 0) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("functions of schema TAMVEX_SQL ... "))) << said.toStdString();
    EXPECT_EQ(check(&said), 0) << said.toStdString();
}

TEST_P(AdminSchemaTest, OnlyTheOwnerUpgradesAndAnyLoginChecks)
{
    if (engine() != Engine::Postgres) GTEST_SKIP() << "an SQLite data source has no logins";
    const QString clerk = QStringLiteral("a1_clerk_") + source().info().database.toLower();
    db().exec(QStringLiteral("CREATE ROLE %1 LOGIN").arg(clerk));
    db().exec(QStringLiteral("GRANT USAGE ON SCHEMA SYSADM TO %1").arg(clerk));
    struct DropRole {
        Db& db;
        QString role;
        ~DropRole()
        {
            db.exec(QStringLiteral("DROP OWNED BY %1").arg(role));
            db.exec(QStringLiteral("DROP ROLE %1").arg(role));
        }
    } drop{db(), clerk};
    AdminSource src = adminSource();
    src.conninfo = QStringLiteral("host=%1 port=%2 dbname=%3 user=%4")
                       .arg(source().info().host)
                       .arg(source().info().port)
                       .arg(source().info().database, clerk);

    QString said;
    QTextStream out(&said);
    UpgradeOptions o;
    o.yes = true;
    EXPECT_EQ(upgradeSource(src, o, out), 1);
    EXPECT_TRUE(said.contains(QStringLiteral("The login %1 does not own the schema SYSADM: run the upgrade as the owner").arg(clerk)))
        << said.toStdString();
    EXPECT_FALSE(Catalog(db()).tableExists(QStringLiteral("SYSADM"), QStringLiteral("TAMVEX_SCHEMA")));
    EXPECT_FALSE(Catalog(db()).tableExists(QStringLiteral("SYSADM"), QStringLiteral("ADMIN_GATE_SAMPLE")));

    // The check reads the catalogs, which every login may: it lists the same gaps.
    said.clear();
    auto clerkDb = openAdminSource(src);
    EXPECT_EQ(checkSchema(*clerkDb, src, out), 1);
    EXPECT_TRUE(said.contains(QStringLiteral("PARTYTRN_IX1 on SYSADM.PARTYTRN (PARTY_CD, WDATE), rows not readable by this login")))
        << said.toStdString();
}

// The program as the administrator runs it.
TEST_P(AdminSchemaTest, ProgramAnswersWithItsExitCodes)
{
    const auto run = [](const QStringList& args, QString* text = nullptr) {
        QProcess p;
        p.start(QStringLiteral(TAMVEX_ADMIN_PROGRAM), args);
        if (!p.waitForFinished(300000)) return -1;
        if (text) *text = QString::fromLocal8Bit(p.readAllStandardOutput());
        return p.exitCode();
    };
    QString said;
    EXPECT_EQ(run({"--help"}, &said), 0);
    for (const char* verb : {"check", "upgrade [--yes]", "grant LOGIN", "backup FILE", "restore FILE"})
        EXPECT_TRUE(said.contains(QString::fromLatin1(verb).split(' ').front())) << verb;
    const AdminSource src = adminSource();
    const QStringList where = src.engine == Engine::Sqlite ? QStringList{"--sqlite", src.folder} : QStringList{"--postgres", src.conninfo};
    EXPECT_EQ(run(QStringList{"check"} + where, &said), 1) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("Back-office indexes: ")));
    EXPECT_EQ(run(QStringList{"check"}), 2);                     // no data source
    EXPECT_EQ(run(QStringList{"verify"} + where), 2);           // no such verb
    EXPECT_EQ(run(QStringList{"check", "--sqlite", "/nonexistent/tamvex"}), 2);  // no connection
}

TAMVEX_ON_ENGINES(AdminSchemaTest);

}  // namespace
}  // namespace tamvex::test
