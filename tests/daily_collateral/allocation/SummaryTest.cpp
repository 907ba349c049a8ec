// The summary per client and segment (EN_ALLO_ALL), and the run as a whole: a second run
// of the date, other dates, the 51-field run without the MTF rule, and the number of
// statements; on both engines.
#include <gtest/gtest.h>

#include "AllocationFixture.h"
#include "platform/db/Catalog.h"
#include "platform/db/CountingDb.h"

using namespace tamvex;
using namespace tamvex::daily::allo;
using tamvex::test::AllocationDbTest;

class AllocationSummary : public AllocationDbTest {
protected:
    // Every row the run leaves for the date, table by table, in a fixed order.
    QStringList everything()
    {
        QStringList out;
        for (const OwnTable* t : daily::allocationTables()) {
            if (t == &daily::kAlloMrg || t == &daily::kAlloPeakMrg || (QString(t->name).startsWith("EN_") && t != &daily::kEnAlloAll))
                continue;
            const QString key = t == &daily::kEnAlloAll ? "CODE, EXCH" : "CLIENTCD";
            for (const Row& r : db().rows(QStringLiteral("SELECT * FROM SYSADM.%1 WHERE WDATE = :D ORDER BY %2").arg(t->name, key),
                                          {{"D", day}})) {
                QStringList cells{t->name};
                for (int i = 0; i < r.size(); ++i) cells << (r.isNull(i) ? "-" : r.text(i));
                out << cells.join('|');
            }
        }
        out.sort();
        return out;
    }
};

TEST_P(AllocationSummary, NineRowsPerClientEmptyOnlyWithoutOtherSources)
{
    line("S1", "CM", {{19, 500.0}});  // A19 through ALLO_CUSA_1, the peak row allocates nothing
    registered("S1", "CM");
    line("S2", "CM", {});  // only a peak row of 0
    line("S3", "CM", {{19, 10.0}});
    line("S3", "FO", {{19, 20.0}});
    registered("S3", "CM");
    need("S4", {{FO, 10}, {CM, 60}});
    line("S4", "CM", {{25, 50.0}, {26, 5.0}});
    need("S5", {{FO, 10}});  // main-table rows of 0, no report rows
    need("S6", {{CM, 100}, {FO, 50}});
    line("S6", "CM", {{10, -500.0}, {11, 1.0}, {12, 3.5}});
    line("S7", "CM", {{10, 1.0}, {52, "MTF"}});  // nothing at all
    allocate();

    struct Cell {
        const char* client;
        const char* exch;
        const char* column;
        const char* value;
    };
    for (const Cell& c : {
             Cell{"S1", "CM", "A19", "500"}, Cell{"S1", "FO", "A19", "0"}, Cell{"S1", "SLB", "A19", "0"},
             Cell{"S1", "CM", "A12", "0"}, Cell{"S1", "FO", "A10", "0"}, Cell{"S1", "BCOM", "A27", "0"},
             Cell{"S2", "CM", "A12", ""}, Cell{"S2", "SLB", "A12", ""}, Cell{"S2", "CM", "A10", "0"},
             Cell{"S3", "CM", "A19", "30"},
             Cell{"S4", "CM", "A25", "50"}, Cell{"S4", "CM", "A26", "0"}, Cell{"S4", "FO", "A25", "0"},
             Cell{"S4", "FO", "A26", "5"}, Cell{"S4", "CM", "A27", "0"}, Cell{"S4", "FO", "A27", "0"},
             Cell{"S5", "FO", "A10", "0"}, Cell{"S5", "ICEX", "A20", "0"},
             Cell{"S6", "CM", "A10", "-500"}, Cell{"S6", "CM", "A12", "2.5"}, Cell{"S6", "FO", "A12", "0"},
             Cell{"S7", "CM", "A10", "no row"},
         })
        EXPECT_EQ(summary(c.client, c.exch, c.column), QString(c.value)) << c.client << " " << c.exch << " " << c.column;
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYSADM.EN_ALLO_ALL"), 6 * 9);
    EXPECT_EQ(count("SELECT COUNT(*) FROM (SELECT CODE FROM SYSADM.EN_ALLO_ALL GROUP BY CODE HAVING COUNT(*) <> 9) X"), 0);
}

TEST_P(AllocationSummary, ASecondRunReplacesTheDateOnly)
{
    need("R1", {{FO, 60}, {CM, 50}});
    line("R1", "CM", {{10, 100.0}, {19, 40.0}, {20, 10.0}, {25, 5.0}});
    line("R2", "FO", {{10, 30.0}, {19, 3.0}, {20, 2.0}, {26, 1.0}, {12, 4.0}});
    registered("R2", "FO");
    // Rows of another date stay as they are.
    const QDate other = day.addDays(-1);
    need("R1", {{FO, 1}}, other);
    line("R1", "FO", {{10, 7.0}}, {}, other);
    daily::allo::allocateSegments(s(), {other, {}, true});
    const QString before = rows("ALLO_BAL", "R1", other);

    const AllocationCounts first = allocate();
    const QStringList once = everything();
    const AllocationCounts second = allocate();
    EXPECT_EQ(everything(), once);
    EXPECT_EQ(second.summary, first.summary);
    EXPECT_EQ(first.summary, 18);
    EXPECT_EQ(first.bal, 1);
    EXPECT_EQ(first.bal1, 1);
    EXPECT_EQ(first.peak, 2);
    EXPECT_EQ(rows("ALLO_BAL", "R1", other), before);
    EXPECT_EQ(before, "7: FO 7, CM 0, CD 0, MCX 0, NCDEX 0, ICEX 0, NCOM 0, BCOM 0, SLB 0");
}

TEST_P(AllocationSummary, TheOldLayoutCountsMarginTradingRows)
{
    need("T1", {{FO, 100}});
    line("T1", "CM", {{10, 100.0}, {52, "MTF"}});
    line("T2", "CM", {{10, 9.0}, {12, 2.0}, {19, 3.0}, {20, 4.0}, {25, 5.0}, {26, 6.0}, {27, 7.0}, {52, "MTF"}});
    registered("T2", "CM");
    allocate({}, false);
    EXPECT_EQ(rows("ALLO_BAL", "T1"), "100: FO 100");
    EXPECT_EQ(rows("ALLO_BAL_1", "T2"), "[T2] 9: CM 9");
    EXPECT_EQ(rows("ALLO_PEAK", "T2"), "[T2] 2: CM 2");
    EXPECT_EQ(rows("ALLO_EPI_1", "T2"), "[T2] 4: CM 4");
    EXPECT_EQ(rows("ALLO_CUSA_1", "T2"), "[T2] 3: CM 3");
    EXPECT_EQ(rows("ALLO_RPLG_1", "T2"), "A25 [T2] 5: CM 5; A26 [T2] 6: CM 6; A27 [T2] 7: CM 7");
}

TEST_P(AllocationSummary, BothLayoutsAgreeWithoutMarginTradingRows)
{
    need("B1", {{FO, 60}, {CM, 50}, {SLB, 5}});
    line("B1", "CM", {{10, 100.0}, {12, 3.0}, {19, 40.0}, {20, 10.0}, {21, 20.0}, {25, 5.0}, {27, 9.0}, {52, "NA"}});
    line("B2", "FO", {{10, 30.0}, {19, 3.0}, {20, 2.0}, {26, 1.0}, {12, 4.0}});
    registered("B2", "FO,CM");
    allocate({}, true);
    const QStringList newer = everything();
    allocate({}, false);
    EXPECT_EQ(everything(), newer);
    EXPECT_EQ(newer.size(), 29);
}

TEST_P(AllocationSummary, AFixedNumberOfStatements)
{
    for (int i = 0; i < 40; ++i) {
        const QString c = QStringLiteral("N%1").arg(i);
        if (i % 2) need(c, {{FO, 10.0 * i}, {CM, 5.0}});
        line(c, "CM", {{10, 3.0 * i}, {12, 1.0}, {19, 2.0}, {20, 1.0}, {25, 1.0}});
        registered(c, "CM");
    }
    auto counting = std::make_unique<CountingDb>(std::move(s().con1));
    CountingDb* db = counting.get();
    s().con1 = std::move(counting);
    const AllocationCounts n = allocate();
    const qint64 statements = db->statements;
    s().con1 = db->release();
    EXPECT_EQ(n.summary, 40 * 9);
    EXPECT_LE(statements, 28);  // and on PostgreSQL 3 more for the statistics of the summary
}

TEST_P(AllocationSummary, NothingForTheDateWritesNothing)
{
    need("X1", {{FO, 1}}, day.addDays(1));
    const AllocationCounts n = allocate();
    EXPECT_EQ(n.bal + n.bal1 + n.peak + n.epi + n.epi1 + n.cusa + n.cusa1 + n.rplg + n.rplg1 + n.summary, 0);
}

TEST_P(AllocationSummary, TablesAreMadeWholeAndOlderLayoutsCompleted)
{
    // An older ALLO_RPLG without TP and with narrow codes, and no ALLO_MRG.
    for (const char* t : {"ALLO_RPLG", "ALLO_MRG"}) ddl::dropTable(db(), "SYSADM", t);
    ddl::createTable(db(), "SYSADM", "ALLO_RPLG", "WDATE DATE, CLIENTCD VARCHAR2(20), BAL NUMBER, BAL_REM NUMBER");
    daily::ensureAllocationTables(s());
    Catalog catalog(db());
    for (const OwnTable* t : daily::allocationTables()) {
        const std::vector<CatalogColumn> have = catalog.columns("SYSADM", t->name);
        ASSERT_EQ(have.size(), layoutColumns(t->layout).size()) << t->name;
        for (const OwnColumn& c : layoutColumns(t->layout))
            EXPECT_TRUE(catalog.columnExists("SYSADM", t->name, c.name)) << t->name << "." << c.name.toStdString();
        EXPECT_TRUE(catalog.indexExists("SYSADM", t->indexes.front().name)) << t->name;
    }
    if (engine() == Engine::Postgres) {
        for (const CatalogColumn& c : catalog.columns("SYSADM", "ALLO_RPLG")) {
            if (c.name == "CLIENTCD") {
                EXPECT_EQ(c.length, 25);
            }
        }
    }
    EXPECT_EQ(daily::allocationTables().size(), 16u);
}

TEST_P(AllocationSummary, WorkingTablesTakeLongCodesAndRepairAnAlloBalWithoutItsRemainder)
{
    ddl::dropTable(db(), "SYSADM", "ALLO_BAL");
    ddl::createTable(db(), "SYSADM", "ALLO_BAL", "WDATE DATE, CLIENTCD VARCHAR2(20), FO NUMBER, BAL NUMBER");
    db().exec("INSERT INTO SYSADM.ALLO_BAL (WDATE, CLIENTCD, BAL) VALUES (:D, 'C1', 5)", {{"D", QDate(2024, 6, 3)}});
    daily::ensureAllocationTables(s());
    daily::ensureAllocationTables(s());  // a second call changes nothing
    EXPECT_TRUE(Catalog(db()).columnExists("SYSADM", "ALLO_BAL", "BAL_REM"));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.ALLO_BAL").toInt(), 1);
    // A twenty-character client code is stored by every working table (PostgreSQL refuses
    // what is wider than the column), and SLB_A keeps its decimals.
    const QString code(20, QLatin1Char('K'));
    db().exec("INSERT INTO SYSADM.EN_ALLO_ALL (WDATE, EXCH, CODE, A10) VALUES (:D, 'CM', :C, 1)", {{"C", code}, {"D", QDate(2024, 6, 3)}});
    db().exec("INSERT INTO SYSADM.ALLO_BAL_1 (WDATE, CLIENTCD, SHORTNM, SLB_A, FO_A) VALUES (:D, :C, :C, 1.23456, 1.25)",
              {{"C", code}, {"D", QDate(2024, 6, 3)}});
    db().exec("INSERT INTO SYSADM.ALLO_RPLG_1 (WDATE, CLIENTCD, SHORTNM, TP) VALUES (:D, :C, :C, 'A25')",
              {{"C", code}, {"D", QDate(2024, 6, 3)}});
    EXPECT_EQ(db().scalar("SELECT CODE FROM SYSADM.EN_ALLO_ALL").toString(), code);
    EXPECT_DOUBLE_EQ(db().scalar("SELECT SLB_A FROM SYSADM.ALLO_BAL_1").toDouble(), 1.23456);
}

TAMVEX_ON_ENGINES(AllocationSummary);
