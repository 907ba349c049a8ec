#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/db/Db.h"
#include "platform/db/Ddl.h"
#include "platform/db/RowLocator.h"
#include "support/Engines.h"

namespace tamvex {
namespace {

// A slab table without a key: two rows may even hold the same values.
class RowLocatorTest : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        db().ensureOwner("SYSADM");
        ddl::createTable(db(), "SYSADM", "MASTSLAB", "CODE VARCHAR2(10), RATE NUMBER(15,4), FROMDT DATE, NOTE VARCHAR2(20)");
        const struct {
            const char* code;
            double rate;
            const char* note;
        } rows[] = {{"A", 1.5, ""}, {"B", 2.25, "x"}, {"C", 0.0125, "z"}};
        for (const auto& r : rows)
            db().exec("INSERT INTO SYSADM.MASTSLAB (CODE, RATE, FROMDT, NOTE) VALUES (:C, :R, :D, :N)",
                      Binds{{"C", r.code}, {"R", r.rate}, {"D", QDate(2024, 4, 1)}, {"N", r.note}});
    }
    RowLocator slabs() { return RowLocator(db(), "SYSADM", "MASTSLAB", {"CODE", "RATE", "FROMDT", "NOTE"}); }
    std::vector<LocatedRow> loadAll() { return slabs().load({}, {}, "CODE"); }
    QStringList table()
    {
        QStringList out;
        for (const Row& r : db().rows("SELECT CODE, RATE, NOTE FROM SYSADM.MASTSLAB ORDER BY CODE"))
            out << r.text(0) + " " + r.text(1) + " " + r.text(2);
        return out;
    }
    void expectChanged(const std::function<void()>& f)
    {
        try {
            f();
            ADD_FAILURE() << "not refused";
        } catch (const RowChanged& e) {
            EXPECT_EQ(e.text(), "Voucher changed since it was loaded");
        }
    }
};

TEST_P(RowLocatorTest, UpdatesAndDeletesTheRowItLoaded)
{
    const std::vector<LocatedRow> rows = slabs().load("CODE <> :X", {{"X", "C"}}, "CODE DESC");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].row.text("CODE"), "B");
    EXPECT_EQ(rows[0].row.num("RATE"), 2.25);
    EXPECT_EQ(rows[0].row.date("FROMDT"), QDate(2024, 4, 1));

    slabs().update(rows[0], {{"RATE", 3.75}, {"NOTE", "y"}});
    slabs().remove(rows[1]);
    EXPECT_EQ(table(), QStringList({"B 3.75 y", "C 0.0125 z"}));

    // What was loaded before that update no longer holds.
    expectChanged([&] { slabs().update(rows[0], {{"NOTE", "w"}}); });
    expectChanged([&] { slabs().remove(rows[1]); });
    EXPECT_EQ(table(), QStringList({"B 3.75 y", "C 0.0125 z"}));
    EXPECT_THROW(RowLocator(db(), "SYSADM", "MASTSLAB", {"CODE; DROP TABLE X"}), DbError);
    EXPECT_THROW(slabs().update(loadAll()[0], {{"NOTE = NULL, RATE", 1}}), DbError);
}

TEST_P(RowLocatorTest, RefusesARowAnotherConnectionChangedOrDeleted)
{
    const std::vector<LocatedRow> rows = loadAll();
    const std::unique_ptr<Db> other = source().connect();
    other->exec("UPDATE SYSADM.MASTSLAB SET RATE = 9 WHERE CODE = 'A'");
    other->exec("DELETE FROM SYSADM.MASTSLAB WHERE CODE = 'B'");
    other->exec("UPDATE SYSADM.MASTSLAB SET NOTE = NULL WHERE CODE = 'C'");

    expectChanged([&] { slabs().update(rows[0], {{"NOTE", "mine"}}); });
    expectChanged([&] { slabs().remove(rows[1]); });
    expectChanged([&] { slabs().update(rows[2], {{"RATE", 1}}); });
    EXPECT_EQ(table(), QStringList({"A 9 ", "C 0.0125 "}));

    // Loaded again, they are the rows as they are now.
    const std::vector<LocatedRow> again = loadAll();
    slabs().update(again[0], {{"NOTE", "mine"}});
    slabs().remove(again[1]);
    EXPECT_EQ(table(), QStringList({"A 9 mine"}));
}

TEST_P(RowLocatorTest, RefusesWhenItsPlaceNowHoldsAnotherRow)
{
    const std::vector<LocatedRow> rows = loadAll();
    const std::unique_ptr<Db> other = source().connect();
    other->exec("DELETE FROM SYSADM.MASTSLAB WHERE CODE = 'A'");
    if (engine() == Engine::Sqlite) {
        other->exec("INSERT INTO SYSADM.MASTSLAB (rowid, CODE, RATE, NOTE) VALUES (:L, 'D', 4, 'd')",
                    {{"L", rows[0].locator}});
    } else {
        // The table written afresh: the rows move up into A's place (a VACUUM FULL may keep A
        // while another transaction of the server could still see it).
        other->exec("CREATE TEMP TABLE KEPT AS SELECT * FROM SYSADM.MASTSLAB");
        other->exec("TRUNCATE SYSADM.MASTSLAB");
        other->exec("INSERT INTO SYSADM.MASTSLAB SELECT * FROM KEPT ORDER BY CODE");
    }
    const std::vector<LocatedRow> now = loadAll();
    ASSERT_TRUE(std::any_of(now.begin(), now.end(), [&](const LocatedRow& r) { return r.locator == rows[0].locator; }));

    const QStringList before = table();
    expectChanged([&] { slabs().update(rows[0], {{"NOTE", "mine"}}); });
    expectChanged([&] { slabs().remove(rows[0]); });
    EXPECT_EQ(table(), before);
}

TAMVEX_ON_ENGINES(RowLocatorTest);

}  // namespace
}  // namespace tamvex
