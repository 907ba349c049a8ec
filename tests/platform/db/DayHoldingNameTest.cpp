#include <gtest/gtest.h>

#include "platform/db/Catalog.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"
#include "support/Engines.h"

namespace tamvex {
namespace {

class DayHoldingTable : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        db().ensureOwner("SYSADM");
    }
};

TEST_P(DayHoldingTable, QuotedNameWorksOnBothEnginesAndCatalogFindsIt)
{
    const QString name = qualifiedDayHolding(engine(), "SYSADM", "15032024HLD");
    db().exec("CREATE TABLE " + name + " (SCRIPCD VARCHAR(10), HOLDING NUMERIC(15,3))");
    db().exec("INSERT INTO " + name + " (SCRIPCD, HOLDING) VALUES (:S, :H)", {{"S", "S1"}, {"H", 12.5}});
    EXPECT_EQ(db().scalar("SELECT HOLDING FROM " + name + " WHERE SCRIPCD = 'S1'").toDouble(), 12.5);
    EXPECT_TRUE(Catalog(db()).tableExists("SYSADM", "15032024HLD"));
    EXPECT_FALSE(Catalog(db()).tableExists("SYSADM", "16032024HLD"));
}

TEST(DayHoldingName, OnlyEightDigitsThenHld)
{
    const struct {
        const char* name;
        bool ok;
    } cases[] = {
        {"15032024HLD", true}, {"00000000HLD", true},  {"1503202HLD", false},   {"150320245HLD", false},
        {"15032024hld", false}, {"HLD15032024", false}, {"15032024HLD\"", false}, {"1503202AHLD", false},
        {"15032024HLD;", false}, {"", false},           {"15-03-24HLD", false},  {"15032024HLDX", false},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        EXPECT_EQ(isDayHoldingName(name), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(qualifiedDayHolding(Engine::Sqlite, "SYSADM", name), "SYSADM.\"" + name + "\"");
            EXPECT_EQ(qualifiedDayHolding(Engine::Postgres, "SYSADM", name), "SYSADM.\"" + name.toLower() + "\"");
        } else {
            EXPECT_THROW(qualifiedDayHolding(Engine::Sqlite, "SYSADM", name), DbError) << c.name;
        }
    }
    EXPECT_THROW(qualifiedDayHolding(Engine::Sqlite, "sysadm", "15032024HLD"), DbError);
}

TAMVEX_ON_ENGINES(DayHoldingTable);

}  // namespace
}  // namespace tamvex
