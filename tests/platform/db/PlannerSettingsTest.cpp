#include <gtest/gtest.h>

#include "platform/db/Db.h"
#include "platform/db/Ddl.h"
#include "platform/db/PlannerSettings.h"
#include "support/Engines.h"

namespace tamvex {
namespace {

class PlannerSettingsTest : public test::DbTest {
protected:
    QString setting(const char* name) { return db().scalar(QStringLiteral("SHOW %1").arg(QLatin1String(name))).toString(); }
};

// The grouping gives the sums it always gave, and the transaction's later statements run with
// the settings they had before.
TEST_P(PlannerSettingsTest, SortedGroupingSumsAndPutsTheSettingsBack)
{
    db().ensureOwner("SYSADM");
    ddl::createTable(db(), "SYSADM", "MOVES", "CODE VARCHAR2(10), AMT NUMBER(15,2)");
    ddl::createTable(db(), "SYSADM", "TOTALS", "CODE VARCHAR2(10), AMT NUMBER(15,2)");
    for (const auto& [code, amt] : {std::pair{"A", 10.25}, {"B", 1.5}, {"A", -0.25}, {"C", 0.0}})
        db().exec("INSERT INTO SYSADM.MOVES (CODE, AMT) VALUES (:C, :A)", Binds{{"C", code}, {"A", amt}});

    Transaction tx(db());
    const QString before = engine() == Engine::Postgres ? setting("work_mem") : QString();
    const qint64 rows = execSortedGrouping(db(),
                                           "INSERT INTO SYSADM.TOTALS (CODE, AMT) SELECT CODE, SUM(AMT) FROM SYSADM.MOVES"
                                           " WHERE AMT <> :Z GROUP BY CODE",
                                           {{"Z", 0}}, 64);
    EXPECT_EQ(rows, 2);
    if (engine() == Engine::Postgres) {
        EXPECT_EQ(setting("enable_hashagg"), "on");
        EXPECT_EQ(setting("work_mem"), before);
    }
    tx.commit();
    const auto totals = db().rows("SELECT CODE, AMT FROM SYSADM.TOTALS ORDER BY CODE");
    ASSERT_EQ(totals.size(), 2u);
    EXPECT_EQ(totals[0].text(0), "A");
    EXPECT_DOUBLE_EQ(totals[0].num(1), 10.0);
    EXPECT_EQ(totals[1].text(0), "B");
    EXPECT_DOUBLE_EQ(totals[1].num(1), 1.5);
}

// The statement runs with its own work memory and sums as before; the transaction's later
// statements have the memory they had; outside a transaction it runs in one of its own.
TEST_P(PlannerSettingsTest, WorkMemoryHoldsForTheOneStatement)
{
    db().ensureOwner("SYSADM");
    ddl::createTable(db(), "SYSADM", "MOVES", "CODE VARCHAR2(10), AMT NUMBER(15,2)");
    ddl::createTable(db(), "SYSADM", "TOTALS", "CODE VARCHAR2(10), AMT NUMBER(15,2)");
    for (const auto& [code, amt] : {std::pair{"A", 10.25}, {"B", 1.5}, {"A", -0.25}})
        db().exec("INSERT INTO SYSADM.MOVES (CODE, AMT) VALUES (:C, :A)", Binds{{"C", code}, {"A", amt}});
    const QString sums = "INSERT INTO SYSADM.TOTALS (CODE, AMT) SELECT CODE, SUM(AMT) FROM SYSADM.MOVES GROUP BY CODE";
    const QString seen = "INSERT INTO SYSADM.TOTALS (CODE) SELECT current_setting('work_mem')";

    EXPECT_EQ(execWithWorkMemory(db(), "DELETE FROM SYSADM.MOVES WHERE CODE = :C", {{"C", "X"}}, 96), 0);
    EXPECT_EQ(db().transactionDepth(), 0);
    Transaction tx(db());
    const QString before = engine() == Engine::Postgres ? setting("work_mem") : QString();
    EXPECT_EQ(execWithWorkMemory(db(), sums, {}, 96), 2);
    if (engine() == Engine::Postgres) {
        execWithWorkMemory(db(), seen, {}, 96);
        EXPECT_EQ(setting("work_mem"), before);
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.TOTALS WHERE CODE = '96MB'").toLongLong(), 1);
    }
    tx.commit();
    EXPECT_DOUBLE_EQ(db().scalar("SELECT AMT FROM SYSADM.TOTALS WHERE CODE = 'A'").toDouble(), 10.0);
}

// A statement that reads its tables whole finds what the indexed read found, and the
// transaction's later statements may use the indexes again; outside a transaction it is
// refused on PostgreSQL.
TEST_P(PlannerSettingsTest, FullScanFindsTheRowsAndPutsTheSettingsBack)
{
    db().ensureOwner("SYSADM");
    ddl::createTable(db(), "SYSADM", "LEDGER", "CODE VARCHAR2(10), AMT NUMBER(15,2)");
    ddl::createTable(db(), "SYSADM", "PICKED", "CODE VARCHAR2(10), AMT NUMBER(15,2)");
    ddl::createIndex(db(), "SYSADM", "LEDGER_IX1", "LEDGER", {"CODE"});
    for (const auto& [code, amt] : {std::pair{"BANK", 10.25}, {"C1", 1.5}, {"BANK", -0.25}})
        db().exec("INSERT INTO SYSADM.LEDGER (CODE, AMT) VALUES (:C, :A)", Binds{{"C", code}, {"A", amt}});
    const QString insert = "INSERT INTO SYSADM.PICKED (CODE, AMT) SELECT CODE, AMT FROM SYSADM.LEDGER WHERE CODE = :C";

    if (engine() == Engine::Postgres) {
        EXPECT_THROW(execFullScan(db(), insert, {{"C", "BANK"}}), DbError);
    }
    Transaction tx(db());
    EXPECT_EQ(execFullScan(db(), insert, {{"C", "BANK"}}), 2);
    if (engine() == Engine::Postgres) {
        EXPECT_EQ(setting("enable_indexscan"), "on");
        EXPECT_EQ(setting("enable_bitmapscan"), "on");
    }
    tx.commit();
    EXPECT_DOUBLE_EQ(db().scalar("SELECT SUM(AMT) FROM SYSADM.PICKED").toDouble(), 10.0);
}

// Statistics of the rows the transaction has just written, gathered inside it; while another
// connection holds the table's statistics lock the run goes on at once, without them.
TEST_P(PlannerSettingsTest, StatisticsOfTheRowsJustWrittenUnlessAnotherRunHoldsThem)
{
    db().ensureOwner("SYSADM");
    ddl::createTable(db(), "SYSADM", "DAYROWS", "WDATE DATE, CODE VARCHAR2(10), AMT NUMBER(15,2)");
    const auto fill = [&](const QDate& day) {
        auto rows = db().bulkInsert("SYSADM.DAYROWS", {"WDATE", "CODE", "AMT"});
        for (int i = 0; i < 5000; ++i) rows->add({day, QString("C%1").arg(i), 10.0});
        rows->finish();
    };
    const auto plannedRows = [&] { return db().scalar("SELECT reltuples FROM pg_class WHERE oid = to_regclass('sysadm.dayrows')").toDouble(); };
    {
        Transaction tx(db());
        fill(QDate(2024, 6, 3));
        refreshStatistics(db(), "SYSADM.DAYROWS", {"WDATE", "CODE"});
        if (engine() == Engine::Postgres) {
            EXPECT_EQ(plannedRows(), 5000);
            EXPECT_EQ(db().scalar("SHOW lock_timeout").toString(), "0");
        }
    }
    if (engine() != Engine::Postgres) return;

    auto other = source().connect();
    Transaction otherTx(*other);
    other->exec("ANALYZE SYSADM.DAYROWS");  // holds the statistics lock until it ends
    Transaction tx(db());
    fill(QDate(2024, 6, 4));
    refreshStatistics(db(), "SYSADM.DAYROWS", {"WDATE"});
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.DAYROWS").toLongLong(), 5000);
    EXPECT_EQ(db().scalar("SHOW lock_timeout").toString(), "0");
    tx.commit();
}

// The scoped settings hold while they live, in the transaction only, and the rows are the same.
TEST_P(PlannerSettingsTest, ScopedJoinSettingsHoldWhileTheyLive)
{
    db().ensureOwner("SYSADM");
    ddl::createTable(db(), "SYSADM", "MOVES", "CODE VARCHAR2(10), AMT NUMBER(15,2)");
    for (const auto& [code, amt] : {std::pair{"A", 10.25}, {"B", 1.5}})
        db().exec("INSERT INTO SYSADM.MOVES (CODE, AMT) VALUES (:C, :A)", Binds{{"C", code}, {"A", amt}});
    const QString joined = "SELECT COUNT(*) FROM SYSADM.MOVES A JOIN SYSADM.MOVES B ON B.CODE = A.CODE";
    const bool pg = engine() == Engine::Postgres;
    {
        const IndexedLookups outside(db());  // no transaction: nothing changes
        if (pg) EXPECT_EQ(setting("enable_hashjoin"), "on");
    }
    Transaction tx(db());
    {
        const IndexedLookups byIndex(db());
        if (pg) {
            EXPECT_EQ(setting("enable_hashjoin"), "off");
            EXPECT_EQ(setting("enable_mergejoin"), "off");
        }
        EXPECT_EQ(db().scalar(joined).toLongLong(), 2);
    }
    {
        const HashedJoins hashed(db());
        if (pg) EXPECT_EQ(setting("enable_nestloop"), "off");
        EXPECT_EQ(db().scalar(joined).toLongLong(), 2);
    }
    if (pg) {
        EXPECT_EQ(setting("enable_hashjoin"), "on");
        EXPECT_EQ(setting("enable_mergejoin"), "on");
        EXPECT_EQ(setting("enable_nestloop"), "on");
    }
    tx.commit();
}

TAMVEX_ON_ENGINES(PlannerSettingsTest);

}  // namespace
}  // namespace tamvex
