#include <gtest/gtest.h>

#include "SessionFixture.h"
#include "core/schema/OwnTable.h"
#include "platform/db/Catalog.h"
#include "platform/db/Ddl.h"

namespace tamvex::test {
namespace {

const OwnTable kSample{"OWN_SAMPLE",
                       "WDATE DATE, CODE VARCHAR2(25), NAME VARCHAR2(200), AMT NUMBER(15,2) DEFAULT 0, QTY NUMBER(15,3)",
                       {{"OWN_SAMPLE_IX1", "WDATE, CODE"}},
                       "Sample Run"};

class OwnTableTest : public SessionDbTest {
protected:
    CatalogColumn column(const QString& name)
    {
        for (const CatalogColumn& c : Catalog(db()).columns("SYSADM", "OWN_SAMPLE"))
            if (c.name == name) return c;
        ADD_FAILURE() << "no column " << name.toStdString();
        return {};
    }
};

TEST_P(OwnTableTest, CreatesTheWholeLayoutWithItsIndexes)
{
    ensureTable(s(), kSample);
    Catalog catalog(db());
    const auto cols = catalog.columns("SYSADM", "OWN_SAMPLE");
    QStringList names;
    for (const auto& c : cols) names << c.name;
    EXPECT_EQ(names, QStringList({"WDATE", "CODE", "NAME", "AMT", "QTY"}));
    EXPECT_TRUE(catalog.indexExists("SYSADM", "OWN_SAMPLE_IX1"));
    EXPECT_EQ(column("CODE").length, 25);
    EXPECT_EQ(column("AMT").precision, 15);
    EXPECT_EQ(column("AMT").scale, 2);
    // The default applies to rows that leave the column out.
    db().exec("INSERT INTO SYSADM.OWN_SAMPLE (CODE) VALUES ('A')");
    EXPECT_EQ(db().scalar("SELECT AMT FROM SYSADM.OWN_SAMPLE").toLongLong(), 0);
    // A second call changes nothing.
    ensureTable(s(), kSample);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.OWN_SAMPLE").toLongLong(), 1);
}

TEST_P(OwnTableTest, CompletesAndWidensAnOlderLayout)
{
    ddl::createTable(db(), "SYSADM", "OWN_SAMPLE", "WDATE DATE, CODE VARCHAR2(10), AMT NUMBER(10,1)");
    db().exec("INSERT INTO SYSADM.OWN_SAMPLE (WDATE, CODE, AMT) VALUES (:D, 'OLD1', 12.5)",
              {{"D", QDate(2024, 6, 14)}});
    ensureTable(s(), kSample);

    EXPECT_TRUE(Catalog(db()).columnExists("SYSADM", "OWN_SAMPLE", "NAME"));
    EXPECT_TRUE(Catalog(db()).columnExists("SYSADM", "OWN_SAMPLE", "QTY"));
    EXPECT_TRUE(Catalog(db()).indexExists("SYSADM", "OWN_SAMPLE_IX1"));
    if (engine() == Engine::Postgres) {
        EXPECT_EQ(column("CODE").length, 25);
        EXPECT_EQ(column("AMT").precision, 15);  // 13 integer digits, 2 decimals
        EXPECT_EQ(column("AMT").scale, 2);
    }
    // The older rows are kept, and a 25-character code fits now on both engines.
    db().exec("INSERT INTO SYSADM.OWN_SAMPLE (CODE, AMT) VALUES (:C, 1234567890123.45)",
              {{"C", QString(25, QLatin1Char('X'))}});
    EXPECT_EQ(db().scalar("SELECT AMT FROM SYSADM.OWN_SAMPLE WHERE CODE = 'OLD1'").toDouble(), 12.5);
}

TEST_P(OwnTableTest, NeverNarrowsAWiderColumn)
{
    ddl::createTable(db(), "SYSADM", "OWN_SAMPLE", "WDATE DATE, CODE VARCHAR2(40), AMT NUMBER(18,4)");
    ensureTable(s(), kSample);
    if (engine() == Engine::Postgres) {
        EXPECT_EQ(column("CODE").length, 40);
        EXPECT_EQ(column("AMT").precision, 18);
        EXPECT_EQ(column("AMT").scale, 4);
    }
}

TEST_P(OwnTableTest, AddsOptionColumnsToABackOfficeTable)
{
    const OwnColumns options{"PARA", "OWN_OPT1 VARCHAR2(1) DEFAULT 'N', OWN_OPT2 VARCHAR2(50)"};
    ensureColumns(s(), options);
    EXPECT_TRUE(Catalog(db()).columnExists("SYSADM", "PARA", "OWN_OPT1"));
    EXPECT_TRUE(Catalog(db()).columnExists("SYSADM", "PARA", "OWN_OPT2"));
    EXPECT_THROW(ensureColumns(s(), OwnColumns{"NO_SUCH_TABLE", "X VARCHAR2(1)"}), DbError);
}

TEST_P(OwnTableTest, RequireRowsNamesTheRunThatFillsTheTable)
{
    EXPECT_FALSE(requireRows(s(), kSample, "WDATE", QDate(2024, 6, 14)));
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].title, "Validate");
    EXPECT_EQ(ui().messages[0].text, "No data in OWN_SAMPLE for 14-06-2024. Run \"Sample Run\" first.");

    db().exec("INSERT INTO SYSADM.OWN_SAMPLE (WDATE, CODE) VALUES (:D, 'A')", {{"D", QDate(2024, 6, 14)}});
    ui().clearShown();
    EXPECT_TRUE(requireRows(s(), kSample, "WDATE", QDate(2024, 6, 14)));
    EXPECT_TRUE(requireRows(s(), kSample));
    EXPECT_FALSE(requireRows(s(), kSample, "WDATE", QDate(2024, 6, 15)));
    EXPECT_EQ(ui().messages.size(), 1u);
}

TEST(OwnTableLayout, WidthsComeFromTheLayout)
{
    EXPECT_EQ(textWidth(kSample, "CODE"), 25);
    EXPECT_EQ(textWidth(kSample, "name"), 200);
    EXPECT_EQ(textWidth(kSample, "AMT"), 0);
    EXPECT_EQ(overWide(kSample, {{"CODE", QString(25, 'A')}, {"NAME", "x"}}), std::nullopt);
    EXPECT_EQ(overWide(kSample, {{"CODE", QString(26, 'A')}}), std::optional<QString>("CODE"));
    const auto cols = layoutColumns(kSample.layout);
    ASSERT_EQ(cols.size(), 5u);
    EXPECT_EQ(cols[3].type, "NUMBER(15,2) DEFAULT 0");
    EXPECT_EQ(cols[3].base, "NUMBER(15,2)");
}

TAMVEX_ON_ENGINES(OwnTableTest);

}  // namespace
}  // namespace tamvex::test
