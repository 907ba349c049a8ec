#include <gtest/gtest.h>

#include <QProcess>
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

    // Declined: the program's tables are made, no index is, and the run says what is left.
    QStringList asked;
    EXPECT_EQ(upgrade(false, &said, &asked), 1);
    EXPECT_EQ(asked, QStringList{QStringLiteral("Create %1 indexes? [y/N]").arg(missingIndexes)});
    EXPECT_TRUE(said.contains(QStringLiteral("No back-office index created: %1 left missing.").arg(missingIndexes))) << said.toStdString();
    EXPECT_TRUE(Catalog(db()).tableExists(QStringLiteral("SYSADM"), QStringLiteral("ADMIN_GATE_SAMPLE")));
    EXPECT_TRUE(Catalog(db()).indexExists(QStringLiteral("SYSADM"), QStringLiteral("ADMIN_GATE_SAMPLE_IX1")));
    EXPECT_FALSE(Catalog(db()).indexExists(QStringLiteral("SYSADM"), QStringLiteral("PARTYTRN_IX1")));
    // Tables a first run fills with their defaults get them, as that run would give them.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.STAMP_MASTER").toLongLong(), 3);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.ALLOCATION_SEQ").toLongLong(), qint64(daily::allocationSeqDefaults().size()));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.BATCH").toLongLong(), 1);
    EXPECT_EQ(check(&said), 1);
    // The program's own tables bring the few back-office indexes they share.
    const int stillMissing = int(surveySchema(db(), QStringLiteral("SYSADM")).indexes.size());
    EXPECT_LE(stillMissing, missingIndexes);
    EXPECT_GE(stillMissing, ownerIndexes - 5);

    // Agreed: every index, in each schema it belongs to, with a line of progress each.
    EXPECT_EQ(upgrade(true, &said, &asked), 0) << said.toStdString();
    EXPECT_EQ(asked.size(), 1);  // not asked again
    EXPECT_TRUE(said.contains(QStringLiteral("index 1 of %1: ").arg(stillMissing))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("index %1 of %1: ").arg(stillMissing)));
    for (const BackOfficeIndex& i : all)
        if (Catalog(db()).tableExists(i.schema, i.table))
            EXPECT_TRUE(Catalog(db()).indexExists(i.schema, i.name)) << i.schema.toStdString() << "." << i.name.toStdString();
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
