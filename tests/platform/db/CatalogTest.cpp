#include <gtest/gtest.h>

#include "platform/db/Catalog.h"
#include "platform/db/Db.h"
#include "support/Engines.h"

namespace tamvex {
namespace {

// SYSADM holds a table with an index, a view of it and a table created in lower case;
// OTHER holds a table of its own and one of a name SYSADM also uses as a view; the
// connection has a temporary table with an index.
class CatalogTest : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        db().ensureOwner("SYSADM");
        db().ensureOwner("OTHER");
        db().exec("CREATE TABLE SYSADM.PARTYMST (PAR_CODE VARCHAR(10), NAME VARCHAR(50))");
        db().exec("CREATE INDEX IF NOT EXISTS " + QString(engine() == Engine::Sqlite ? "SYSADM.PARTYMST_I1 ON PARTYMST"
                                                                                    : "PARTYMST_I1 ON SYSADM.PARTYMST") +
                  " (PAR_CODE)");
        db().exec("CREATE VIEW SYSADM.PARTYVIEW AS SELECT PAR_CODE, NAME FROM SYSADM.PARTYMST");
        db().exec("create table SYSADM.lowtab (x integer)");
        db().exec("CREATE TABLE OTHER.ONLYOTHER (X INTEGER)");
        db().exec("CREATE TABLE OTHER.PARTYVIEW (X INTEGER)");
        db().exec("CREATE TEMP TABLE WORKTMP (A INTEGER, B VARCHAR(5))");
        db().exec("CREATE INDEX WORKTMP_I1 ON WORKTMP (A)");
    }
    Catalog catalog() { return Catalog(db()); }
};

struct NameCase {
    const char* owner;
    const char* name;
    bool found;
};

TEST_P(CatalogTest, TableExistsComparesExactlyAndSkipsViewsAndOtherOwners)
{
    const NameCase cases[] = {
        {"SYSADM", "PARTYMST", true},
        {"SYSADM", "partymst", false},     // lower case
        {"SYSADM", "PartyMst", false},     // mixed case
        {"SYSADM", "PARTYVIEW", false},    // a view
        {"OTHER", "PARTYVIEW", true},      // a table of that name under another owner
        {"SYSADM", "ONLYOTHER", false},    // another owner's table
        {"OTHER", "ONLYOTHER", true},
        {"OTHER", "PARTYMST", false},
        {"SYSADM", "LOWTAB", true},        // created unquoted in lower case: SYSADM.LOWTAB names it
        {"SYSADM", "WORKTMP", true},       // this connection's temporary table
        {"OTHER", "WORKTMP", true},
        {"SYSADM", "", false},
        {"", "PARTYMST", false},
        {"sysadm", "PARTYMST", false},
        {"NOSUCH", "PARTYMST", false},     // an owner the data source does not hold
        {"SYSADM", "NOSUCH", false},
        {"SYSADM", "PARTY MST", false},
        {"SYSADM", "PARTYMST_I1", false},  // an index
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(catalog().tableExists(c.owner, c.name), c.found) << c.owner << "." << c.name;
}

TEST_P(CatalogTest, AnyCaseFindsTablesAndViewsWhateverTheCase)
{
    const NameCase cases[] = {
        {"SYSADM", "PARTYMST", true},  {"SYSADM", "partymst", true},  {"SYSADM", "PartyMst", true},
        {"SYSADM", "partyview", true}, {"SYSADM", "PARTYVIEW", true}, {"SYSADM", "onlyother", false},
        {"SYSADM", "worktmp", true},   {"SYSADM", "lowtab", true},    {"SYSADM", "", false},
        {"NOSUCH", "partymst", false}, {"SYSADM", "nosuch", false},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(catalog().tableOrViewExistsAnyCase(c.owner, c.name), c.found) << c.owner << "." << c.name;
}

TEST_P(CatalogTest, ColumnExistsComparesExactly)
{
    struct ColumnCase {
        const char* owner;
        const char* table;
        const char* column;
        bool found;
    };
    const ColumnCase cases[] = {
        {"SYSADM", "PARTYMST", "NAME", true},
        {"SYSADM", "PARTYMST", "PAR_CODE", true},
        {"SYSADM", "PARTYMST", "name", false},
        {"SYSADM", "partymst", "NAME", false},
        {"SYSADM", "PARTYMST", "NOSUCH", false},
        {"SYSADM", "PARTYMST", "", false},
        {"SYSADM", "", "NAME", false},
        {"OTHER", "PARTYMST", "NAME", false},
        {"SYSADM", "PARTYVIEW", "NAME", true},  // the dictionary lists a view's columns too
        {"SYSADM", "ONLYOTHER", "X", false},
        {"OTHER", "ONLYOTHER", "X", true},
        {"SYSADM", "WORKTMP", "B", true},
        {"SYSADM", "LOWTAB", "X", true},
        {"NOSUCH", "PARTYMST", "NAME", false},
    };
    for (const ColumnCase& c : cases)
        EXPECT_EQ(catalog().columnExists(c.owner, c.table, c.column), c.found)
            << c.owner << "." << c.table << "." << c.column;
}

TEST_P(CatalogTest, IndexExistsComparesExactly)
{
    const NameCase cases[] = {
        {"SYSADM", "PARTYMST_I1", true}, {"SYSADM", "partymst_i1", false}, {"OTHER", "PARTYMST_I1", false},
        {"SYSADM", "WORKTMP_I1", true},  {"SYSADM", "", false},            {"SYSADM", "PARTYMST", false},
        {"NOSUCH", "PARTYMST_I1", false},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(catalog().indexExists(c.owner, c.name), c.found) << c.owner << "." << c.name;
}

TEST_P(CatalogTest, AnotherConnectionSeesNeitherTheTempTableNorItsIndex)
{
    auto other = source().connect();
    Catalog theirs(*other);
    EXPECT_FALSE(theirs.tableExists("SYSADM", "WORKTMP"));
    EXPECT_FALSE(theirs.tableOrViewExistsAnyCase("SYSADM", "worktmp"));
    EXPECT_FALSE(theirs.columnExists("SYSADM", "WORKTMP", "A"));
    EXPECT_FALSE(theirs.indexExists("SYSADM", "WORKTMP_I1"));
    EXPECT_TRUE(theirs.tableExists("SYSADM", "PARTYMST"));
}

TEST_P(CatalogTest, AsksAfreshEveryTime)
{
    EXPECT_FALSE(catalog().columnExists("SYSADM", "PARTYMST", "INCL_CLOSED"));
    db().exec("ALTER TABLE SYSADM.PARTYMST ADD COLUMN INCL_CLOSED VARCHAR(1)");
    EXPECT_TRUE(catalog().columnExists("SYSADM", "PARTYMST", "INCL_CLOSED"));

    // Another connection makes a new owner and table after this one opened.
    auto other = source().connect();
    other->ensureOwner("LATER");
    other->exec("CREATE TABLE LATER.NEWTAB (X INTEGER)");
    EXPECT_TRUE(catalog().tableExists("LATER", "NEWTAB"));

    db().exec("DROP VIEW SYSADM.PARTYVIEW");
    EXPECT_FALSE(catalog().tableOrViewExistsAnyCase("SYSADM", "PARTYVIEW"));
    db().exec("DROP TABLE SYSADM.PARTYMST");
    EXPECT_FALSE(catalog().tableExists("SYSADM", "PARTYMST"));
    EXPECT_FALSE(catalog().indexExists("SYSADM", "PARTYMST_I1"));
}

TEST_P(CatalogTest, TableAtLinkLooksInTheLinkedDatabase)
{
    db().ensureOwner("CDSL");
    db().exec("CREATE TABLE CDSL.HLD15012024 (CLIENTID VARCHAR(16), HOLDING NUMERIC(15,3))");
    db().exec("CREATE VIEW CDSL.HLDVIEW AS SELECT CLIENTID FROM CDSL.HLD15012024");
    Catalog c = catalog();
    EXPECT_TRUE(c.tableExistsAtLink("CDSL", "SYSADM", "HLD15012024"));
    EXPECT_FALSE(c.tableExistsAtLink("CDSL", "SYSADM", "hld15012024"));
    EXPECT_FALSE(c.tableExistsAtLink("CDSL", "sysadm", "HLD15012024"));
    EXPECT_FALSE(c.tableExistsAtLink("CDSL", "SYSADM", "HLD16012024"));
    EXPECT_FALSE(c.tableExistsAtLink("CDSL", "SYSADM", "HLDVIEW"));
    EXPECT_FALSE(c.tableExistsAtLink("CDSL", "SYSADM", "PARTYMST"));  // only in the main schema
    EXPECT_FALSE(c.tableExistsAtLink("CDSL", "SYSADM", ""));
    EXPECT_FALSE(c.tableExistsAtLink("SYSADM", "SYSADM", "HLD15012024"));

    // An empty, invalid or unknown link is an error, as a missing database link is.
    for (const char* link : {"", "cdsl", "CDSL;X", "NOLINK"})
        EXPECT_THROW(c.tableExistsAtLink(link, "SYSADM", "HLD15012024"), DbError) << link;
}

TAMVEX_ON_ENGINES(CatalogTest);

}  // namespace
}  // namespace tamvex
