#include <gtest/gtest.h>

#include <latch>
#include <thread>

#include "platform/db/Catalog.h"
#include "platform/db/Db.h"
#include "platform/db/Ddl.h"
#include "platform/db/Sequences.h"
#include "support/Engines.h"

namespace tamvex {
namespace {

class DdlTest : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        db().ensureOwner("SYSADM");
        db().ensureOwner("OTHER");
    }
    qint64 count(const QString& table, const Binds& binds = {}, const QString& where = {})
    {
        return db().scalar("SELECT COUNT(*) FROM " + table + (where.isEmpty() ? QString() : " WHERE " + where), binds)
            .toLongLong();
    }
    void fillParty()
    {
        ddl::createTable(db(), "SYSADM", "PARTYMST", "PAR_CODE VARCHAR2(10), NAME VARCHAR2(50), LIMIT_AMT NUMBER(15,2)");
        for (const char* code : {"A001", "A002", "B001"})
            db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, NAME, LIMIT_AMT) VALUES (:C, :N, :L)",
                      Binds{{"C", code}, {"N", QString("Name ") + code}, {"L", 1500.25}});
    }
};

TEST_P(DdlTest, ConnectUpkeepAddsColumnsAndTableOnceWithTheirDefaults)
{
    ddl::createTable(db(), "SYSADM", "PARA", "COMPANY VARCHAR2(60), FINYRFROM DATE, FINYRTO DATE");
    db().exec("INSERT INTO SYSADM.PARA (COMPANY, FINYRFROM, FINYRTO) VALUES (:C, :F, :T)",
              Binds{{"C", "XANADU SECURITIES"}, {"F", QDate(2024, 4, 1)}, {"T", QDate(2025, 3, 31)}});

    auto upkeep = [&] {
        std::vector<bool> done;
        done.push_back(ddl::ensureColumn(db(), "SYSADM", "PARA", "INCL_CLOSED", "VARCHAR2(1) DEFAULT 'N'"));
        done.push_back(ddl::ensureTable(db(), "SYSADM", "ENHMNUFILE",
                                        "MNUID VARCHAR2(10), MNUNAME VARCHAR2(50), USERID VARCHAR2(20),"
                                        " SECTYPE VARCHAR2(5), MNUTYPE VARCHAR2(1)"));
        done.push_back(ddl::ensureColumn(db(), "SYSADM", "PARA", "EN_COMPLG_FILE", "VARCHAR2(1) DEFAULT 'N'"));
        return done;
    };
    EXPECT_EQ(upkeep(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(upkeep(), (std::vector<bool>{false, false, false}));

    // The existing row reads the default; a new row without the columns gets it too.
    db().exec("INSERT INTO SYSADM.PARA (COMPANY) VALUES (:C)", Binds{{"C", "SECOND"}});
    const auto rows = db().rows("SELECT INCL_CLOSED, EN_COMPLG_FILE, FINYRFROM FROM SYSADM.PARA ORDER BY COMPANY");
    ASSERT_EQ(rows.size(), 2u);
    for (const Row& r : rows) {
        EXPECT_EQ(r.text("INCL_CLOSED"), "N");
        EXPECT_EQ(r.text("EN_COMPLG_FILE"), "N");
    }
    EXPECT_EQ(rows[1].date("FINYRFROM"), QDate(2024, 4, 1));
    Catalog c(db());
    for (const char* col : {"MNUID", "MNUNAME", "USERID", "SECTYPE", "MNUTYPE"})
        EXPECT_TRUE(c.columnExists("SYSADM", "ENHMNUFILE", col)) << col;
}

TEST_P(DdlTest, TwoWorkstationsRunningUpkeepAtOnceBothSucceed)
{
    ddl::createTable(db(), "SYSADM", "PARA", "COMPANY VARCHAR2(60)");
    constexpr int kRounds = 8;
    std::vector<std::unique_ptr<Db>> conns;
    conns.push_back(source().connect());
    conns.push_back(source().connect());
    std::vector<std::string> errors(conns.size());
    std::latch start(qsizetype(conns.size()));
    std::vector<std::thread> threads;
    for (size_t t = 0; t < conns.size(); ++t)
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            try {
                for (int i = 0; i < kRounds; ++i) {
                    ddl::ensureColumn(*conns[t], "SYSADM", "PARA", QString("OPT%1").arg(i), "VARCHAR2(1) DEFAULT 'N'");
                    ddl::ensureTable(*conns[t], "SYSADM", QString("WORK%1").arg(i), "CODE VARCHAR2(10)");
                    ddl::createIndex(*conns[t], "SYSADM", QString("WORK%1_CODE").arg(i), QString("WORK%1").arg(i), {"CODE"});
                    sequences::create(*conns[t], "SYSADM", QString("WORK%1_SEQ").arg(i));
                }
            } catch (const std::exception& e) {
                errors[t] = e.what();
            }
        });
    for (std::thread& th : threads) th.join();
    for (const std::string& e : errors) EXPECT_EQ(e, "");
    Catalog c(db());
    for (int i = 0; i < kRounds; ++i) {
        EXPECT_TRUE(c.columnExists("SYSADM", "PARA", QString("OPT%1").arg(i))) << i;
        EXPECT_TRUE(c.tableExists("SYSADM", QString("WORK%1").arg(i))) << i;
        EXPECT_TRUE(c.indexExists("SYSADM", QString("WORK%1_CODE").arg(i))) << i;
        EXPECT_TRUE(sequences::exists(db(), "SYSADM", QString("WORK%1_SEQ").arg(i))) << i;
    }
}

TEST_P(DdlTest, EnsureLooksOnlyAtTheGivenOwner)
{
    ddl::createTable(db(), "OTHER", "PARTYMST", "PAR_CODE VARCHAR2(10)");
    EXPECT_TRUE(ddl::ensureTable(db(), "SYSADM", "PARTYMST", "PAR_CODE VARCHAR2(10)"));
    EXPECT_TRUE(ddl::ensureColumn(db(), "SYSADM", "PARTYMST", "NAME", "VARCHAR2(50)"));
    EXPECT_FALSE(Catalog(db()).columnExists("OTHER", "PARTYMST", "NAME"));
}

TEST_P(DdlTest, OracleTypesHoldTheirValues)
{
    ddl::createTable(db(), "SYSADM", "TYPES",
                     "CODE VARCHAR2(10 BYTE) NOT NULL, AMT NUMBER(15,2) DEFAULT 0, QTY NUMBER, TR_DATE DATE,"
                     " FLAG VARCHAR2(1) DEFAULT 'Y'");
    db().exec("INSERT INTO SYSADM.TYPES (CODE, AMT, QTY, TR_DATE) VALUES (:C, :A, :Q, :D)",
              Binds{{"C", "X1"}, {"A", 1234567.89}, {"Q", qint64(250)}, {"D", QDate(2024, 2, 29)}});
    db().exec("INSERT INTO SYSADM.TYPES (CODE) VALUES (:C)", Binds{{"C", "X2"}});
    const auto rows = db().rows("SELECT CODE, AMT, QTY, TR_DATE, FLAG FROM SYSADM.TYPES ORDER BY CODE");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_DOUBLE_EQ(rows[0].num("AMT"), 1234567.89);
    EXPECT_EQ(rows[0].i64("QTY"), 250);
    EXPECT_EQ(rows[0].date("TR_DATE"), QDate(2024, 2, 29));
    EXPECT_EQ(rows[1].num("AMT"), 0);
    EXPECT_EQ(rows[1].text("FLAG"), "Y");
    EXPECT_TRUE(rows[1].isNull("QTY"));
    EXPECT_THROW(db().exec("INSERT INTO SYSADM.TYPES (AMT) VALUES (:A)", Binds{{"A", 1.0}}), DbError);  // CODE NOT NULL
}

TEST_P(DdlTest, WidenColumnTakesLongerValues)
{
    ddl::createTable(db(), "SYSADM", "NARR", "CODE VARCHAR2(5)");
    const QString longText = "ABCDEFGHIJKL";
    if (engine() == Engine::Postgres) {
        EXPECT_THROW(db().exec("INSERT INTO SYSADM.NARR (CODE) VALUES (:C)", Binds{{"C", longText}}), DbError);
    }
    ddl::widenColumn(db(), "SYSADM", "NARR", "CODE", "VARCHAR2(20)");
    db().exec("INSERT INTO SYSADM.NARR (CODE) VALUES (:C)", Binds{{"C", longText}});
    EXPECT_EQ(db().scalar("SELECT CODE FROM SYSADM.NARR WHERE CODE = :C", {{"C", longText}}).toString(), longText);
    EXPECT_THROW(ddl::widenColumn(db(), "SYSADM", "NARR", "NOSUCH", "VARCHAR2(20)"), DbError);
    EXPECT_THROW(ddl::widenColumn(db(), "SYSADM", "NOSUCH", "CODE", "VARCHAR2(20)"), DbError);
    // Text that reads as numbers becomes a number column.
    ddl::createTable(db(), "SYSADM", "VOUCHERS", "AMT VARCHAR2(30)");
    db().exec("INSERT INTO SYSADM.VOUCHERS (AMT) VALUES ('12.50')");
    ddl::widenColumn(db(), "SYSADM", "VOUCHERS", "AMT", "NUMBER(15,2)");
    EXPECT_DOUBLE_EQ(db().scalar("SELECT SUM(AMT) + 1 FROM SYSADM.VOUCHERS").toDouble(), 13.5);
}

TEST_P(DdlTest, TruncateEmptiesTheTableAndRollsBackWithItsTransaction)
{
    fillParty();
    {
        Transaction tx(db());
        ddl::truncate(db(), "SYSADM", "PARTYMST");
        EXPECT_EQ(count("SYSADM.PARTYMST"), 0);
    }  // rolled back
    EXPECT_EQ(count("SYSADM.PARTYMST"), 3);
    ddl::truncate(db(), "SYSADM", "PARTYMST");
    EXPECT_EQ(count("SYSADM.PARTYMST"), 0);
    EXPECT_TRUE(Catalog(db()).tableExists("SYSADM", "PARTYMST"));
}

TEST_P(DdlTest, CreateTableAsCopiesTheBoundSelection)
{
    fillParty();
    ddl::createTableAs(db(), "SYSADM", "PARTY_A",
                       "SELECT PAR_CODE, NAME, LIMIT_AMT FROM SYSADM.PARTYMST WHERE PAR_CODE LIKE :P", {{"P", "A%"}});
    EXPECT_EQ(count("SYSADM.PARTY_A"), 2);
    EXPECT_DOUBLE_EQ(db().scalar("SELECT SUM(LIMIT_AMT) FROM SYSADM.PARTY_A").toDouble(), 3000.5);
    Catalog c(db());
    EXPECT_TRUE(c.columnExists("SYSADM", "PARTY_A", "LIMIT_AMT"));
    EXPECT_THROW(ddl::createTableAs(db(), "SYSADM", "PARTY_A", "SELECT PAR_CODE FROM SYSADM.PARTYMST"), DbError);
}

TEST_P(DdlTest, TempTablesBelongToTheConnection)
{
    fillParty();
    ddl::createTempTable(db(), "WORK_TMP", "PAR_CODE VARCHAR2(10), AMT NUMBER(15,2)");
    db().exec("INSERT INTO WORK_TMP (PAR_CODE, AMT) SELECT PAR_CODE, LIMIT_AMT FROM SYSADM.PARTYMST");
    EXPECT_EQ(count("WORK_TMP"), 3);
    EXPECT_TRUE(Catalog(db()).tableExists("SYSADM", "WORK_TMP"));

    ddl::createTempTableAs(db(), "WORK_B", "SELECT PAR_CODE FROM SYSADM.PARTYMST WHERE PAR_CODE = :C", {{"C", "B001"}});
    EXPECT_EQ(count("WORK_B"), 1);
    ddl::createTempIndex(db(), "WORK_B_IX1", "WORK_B", {"PAR_CODE"});
    EXPECT_TRUE(Catalog(db()).indexExists("SYSADM", "WORK_B_IX1"));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM WORK_B WHERE PAR_CODE = 'B001'").toInt(), 1);

    // Another connection has its own table of the same name.
    auto other = source().connect();
    EXPECT_FALSE(Catalog(*other).tableExists("SYSADM", "WORK_TMP"));
    ddl::createTempTable(*other, "WORK_TMP", "PAR_CODE VARCHAR2(10), AMT NUMBER(15,2)");
    ddl::createTempIndex(*other, "WORK_B_IX1", "WORK_TMP", {"PAR_CODE", "AMT"});  // its own index name space
    ddl::truncateTemp(*other, "WORK_TMP");
    EXPECT_EQ(count("WORK_TMP"), 3);

    ddl::truncateTemp(db(), "WORK_TMP");
    EXPECT_EQ(count("WORK_TMP"), 0);
    ddl::dropTempTable(db(), "WORK_TMP");
    ddl::dropTempTable(db(), "WORK_TMP");  // gone already: nothing happens
    EXPECT_FALSE(Catalog(db()).tableExists("SYSADM", "WORK_TMP"));
    EXPECT_TRUE(Catalog(*other).tableExists("SYSADM", "WORK_TMP"));

    // A permanent table of the same name is left alone by the temp helpers.
    ddl::createTable(db(), "SYSADM", "WORK_B", "PAR_CODE VARCHAR2(10)");
    db().exec("INSERT INTO SYSADM.WORK_B (PAR_CODE) VALUES (:C)", Binds{{"C", "KEEP"}});
    ddl::truncateTemp(db(), "WORK_B");
    ddl::dropTempTable(db(), "WORK_B");
    EXPECT_EQ(count("SYSADM.WORK_B"), 1);
}

TEST_P(DdlTest, DropAndIndexAreIdempotent)
{
    fillParty();
    const QStringList cols{"PAR_CODE", "NAME"};
    ddl::createIndex(db(), "SYSADM", "PARTYMST_I1", "PARTYMST", cols);
    ddl::createIndex(db(), "SYSADM", "PARTYMST_I1", "PARTYMST", cols);
    Catalog c(db());
    EXPECT_TRUE(c.indexExists("SYSADM", "PARTYMST_I1"));
    EXPECT_FALSE(c.indexExists("OTHER", "PARTYMST_I1"));

    ddl::dropTable(db(), "SYSADM", "PARTYMST");
    ddl::dropTable(db(), "SYSADM", "PARTYMST");
    EXPECT_FALSE(c.tableExists("SYSADM", "PARTYMST"));
    EXPECT_FALSE(c.indexExists("SYSADM", "PARTYMST_I1"));
}

TEST_P(DdlTest, NamesMustBeIdentifiers)
{
    fillParty();
    EXPECT_THROW(ddl::createTable(db(), "SYSADM", "BAD NAME", "X NUMBER"), DbError);
    EXPECT_THROW(ddl::createTable(db(), "sysadm", "GOOD", "X NUMBER"), DbError);
    EXPECT_THROW(ddl::addColumn(db(), "SYSADM", "PARTYMST", "X; DROP TABLE SYSADM.PARTYMST", "NUMBER"), DbError);
    EXPECT_THROW(ddl::ensureColumn(db(), "SYSADM", "PARTYMST", "low", "NUMBER"), DbError);
    EXPECT_THROW(ddl::createIndex(db(), "SYSADM", "PARTYMST_I2", "PARTYMST", {"PAR_CODE", "NAME DESC"}), DbError);
    EXPECT_THROW(ddl::createIndex(db(), "SYSADM", "PARTYMST_I2", "PARTYMST", {}), DbError);
    EXPECT_THROW(ddl::truncate(db(), "SYSADM", "PARTYMST X"), DbError);
    EXPECT_THROW(ddl::dropTable(db(), "SYSADM", ""), DbError);
    EXPECT_THROW(ddl::createTempTable(db(), "tmp", "X NUMBER"), DbError);
    Catalog c(db());
    EXPECT_FALSE(c.indexExists("SYSADM", "PARTYMST_I2"));
    EXPECT_EQ(count("SYSADM.PARTYMST"), 3);
}

// A heavy run's work memory lasts its transaction (PostgreSQL); SQLite has none to set. The
// statistics of a just filled table are gathered for it, its own or a temporary one.
TEST_P(DdlTest, WorkMemoryLastsTheTransactionAndAnalyzeTakesEitherTable)
{
    EXPECT_THROW(ddl::workMemory(db(), 64), DbError) << "outside a transaction";
    const bool postgres = db().engine() == Engine::Postgres;
    const QString before = postgres ? db().scalar("SHOW work_mem").toString() : QString();
    {
        Transaction t(db());
        ddl::workMemory(db(), 64);
        if (postgres) {
            EXPECT_EQ(db().scalar("SHOW work_mem").toString(), "64MB");
        }
        t.commit();
    }
    if (postgres) {
        EXPECT_EQ(db().scalar("SHOW work_mem").toString(), before);
    }

    fillParty();
    ddl::createTempTableAs(db(), "WK_PARTY", "SELECT PAR_CODE FROM SYSADM.PARTYMST");
    ddl::analyze(db(), "SYSADM", "PARTYMST");
    ddl::analyze(db(), {}, "WK_PARTY");
    if (postgres) {
        EXPECT_EQ(db().scalar("SELECT reltuples FROM pg_class WHERE relname = 'partymst' AND relnamespace = 'sysadm'::regnamespace").toInt(), 3);
    }
    EXPECT_THROW(ddl::analyze(db(), "SYSADM", "PARTY MST"), DbError);
}

TAMVEX_ON_ENGINES(DdlTest);

}  // namespace
}  // namespace tamvex
