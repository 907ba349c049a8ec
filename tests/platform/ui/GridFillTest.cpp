// The grid fill routines over a query, on both engines.
#include <gtest/gtest.h>

#include "platform/db/Ddl.h"
#include "platform/ui/GridFill.h"
#include "platform/ui/ReportGrid.h"
#include "support/Engines.h"

using namespace tamvex;

namespace {

class GridFill : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        db().ensureOwner("SYSADM");
        ddl::createTable(db(), "SYSADM", "GRIDT",
                         "CODE VARCHAR2(10), AMT NUMBER(15,2), TDATE DATE, QTY NUMBER(10), NAME VARCHAR2(30)");
        const QString ins = "INSERT INTO SYSADM.GRIDT (CODE, AMT, TDATE, QTY, NAME) VALUES (?, ?, ?, ?, ?)";
        db().exec(ins, QVariantList{"A001", 1250.5, QDate(2024, 4, 1), qint64(10), "First"});
        db().exec(ins, QVariantList{QVariant(), -0.75, QDate(2024, 4, 2), qint64(2), "No code"});
        db().exec(ins, QVariantList{"A003", QVariant(), QVariant(), QVariant(), "Nulls"});
        db().exec(ins, QVariantList{"A004", 1250.0, QDate(2025, 3, 31), qint64(-3), "Whole"});
    }
    Result all() { return db().query("SELECT CODE, AMT, TDATE, QTY, NAME FROM SYSADM.GRIDT ORDER BY NAME"); }
};

}  // namespace

TEST_P(GridFill, OneColumnPerFieldOneRowPerRecord)
{
    ReportGrid g;
    Result rs = all();
    FillGridFromRecordset(rs, g);
    ASSERT_EQ(g.cols(), 6);
    ASSERT_EQ(g.rows(), 5);
    EXPECT_EQ(g.fixedRows(), 1);
    const QStringList heads = {"", "CODE", "AMT", "TDATE", "QTY", "NAME"};
    for (int c = 1; c < 6; ++c) EXPECT_EQ(g.cellText(0, c), heads[c]);
    // Ordered by NAME: First, No code, Nulls, Whole.
    EXPECT_EQ(g.cellText(1, 1), "A001");
    EXPECT_EQ(g.displayText(1, 2), "1250.50");
    EXPECT_EQ(g.cellText(1, 3), "01-04-2024");
    EXPECT_EQ(g.displayText(1, 3), "01-04-2024");
    EXPECT_EQ(g.displayText(1, 4), "10.00");
    // A record whose first field is NULL keeps every other value under its own heading.
    EXPECT_EQ(g.cellText(2, 1), "");
    EXPECT_EQ(g.displayText(2, 2), "-0.75");
    EXPECT_EQ(g.cellText(2, 5), "No code");
    // A NULL number shows an empty cell, not 0.00.
    EXPECT_EQ(g.displayText(3, 2), "");
    EXPECT_EQ(g.displayText(3, 3), "");
    EXPECT_EQ(g.displayText(4, 2), "1250.00");
    EXPECT_EQ(g.displayText(4, 4), "-3.00");
    EXPECT_EQ(g.cellText(1, 0), "");

    // Formats by the kind of value.
    EXPECT_EQ(g.columnFormat(1), "");
    EXPECT_EQ(g.columnAlignment(1), Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_EQ(g.columnFormat(2), "0.00");
    EXPECT_EQ(g.columnAlignment(2), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_TRUE(g.columnNumeric(2));
    EXPECT_EQ(g.columnFormat(3), "dd-MM-yyyy");
    EXPECT_FALSE(g.columnNumeric(3));
    EXPECT_TRUE(g.columnNumeric(4));
    EXPECT_FALSE(g.columnNumeric(5));
    EXPECT_GT(g.columnWidth(5), 20);
}

TEST_P(GridFill, RefillingKeepsOnlyTheSecondResult)
{
    ReportGrid g;
    {
        Result rs = all();
        FillGridFromRecordsetWithTitle(rs, g, "Stock Detail", "ACME BROKING");
    }
    g.addItem("Net :\t1\t2");
    g.setBold(g.rows() - 1, 1, g.rows() - 1, 5);
    Result one = db().query("SELECT NAME FROM SYSADM.GRIDT WHERE CODE = ?", QVariantList{"A001"});
    FillGridFromRecordset(one, g);
    EXPECT_EQ(g.cols(), 2);
    EXPECT_EQ(g.rows(), 2);
    EXPECT_EQ(g.fixedRows(), 1);
    EXPECT_EQ(g.cellText(0, 1), "NAME");
    EXPECT_EQ(g.cellText(1, 1), "First");
    EXPECT_FALSE(g.isMerged(0, 1));
    EXPECT_FALSE(g.isBold(1, 1));
    EXPECT_EQ(g.columnFormat(1), "");
    EXPECT_FALSE(g.columnNumeric(1));
}

TEST_P(GridFill, TitledLayout)
{
    ReportGrid g;
    Result rs = all();
    FillGridFromRecordsetWithTitle(rs, g, "Stock Detail", "ACME BROKING");
    ASSERT_EQ(g.rows(), 8);
    EXPECT_EQ(g.fixedRows(), 4);
    EXPECT_EQ(g.cellText(0, 1), "ACME BROKING");
    EXPECT_EQ(g.cellText(1, 1), "Stock Detail");
    EXPECT_EQ(g.cellText(2, 1), "");
    for (int r = 0; r < 3; ++r) {
        EXPECT_TRUE(g.isMerged(r, 1));
        EXPECT_TRUE(g.isMerged(r, 5));
    }
    EXPECT_FALSE(g.isMerged(3, 1));
    EXPECT_EQ(g.cellText(3, 2), "AMT");
    EXPECT_EQ(g.cellText(4, 1), "A001");
    EXPECT_EQ(g.displayText(4, 2), "1250.50");
    EXPECT_EQ(g.cellText(7, 5), "Whole");
}

TEST_P(GridFill, EmptyResultsAndSingleFields)
{
    ReportGrid g;
    {
        Result rs = db().query("SELECT CODE, AMT FROM SYSADM.GRIDT WHERE CODE = ?", QVariantList{"NONE"});
        FillGridFromRecordset(rs, g);
    }
    EXPECT_EQ(g.rows(), 1);
    EXPECT_EQ(g.cols(), 3);
    EXPECT_EQ(g.cellText(0, 2), "AMT");
    EXPECT_GT(g.columnWidth(2), 10);  // fitted to the heading
    {
        Result rs = db().query("SELECT CODE, AMT FROM SYSADM.GRIDT WHERE CODE = ?", QVariantList{"NONE"});
        FillGridFromRecordsetWithTitle(rs, g, "T", "C");
    }
    EXPECT_EQ(g.rows(), 4);
    {
        // One field: a NULL gives a row with one empty cell; the title spans column 1 alone.
        Result rs = db().query("SELECT CODE FROM SYSADM.GRIDT WHERE NAME = ?", QVariantList{"No code"});
        FillGridFromRecordsetWithTitle(rs, g, "T", "C");
    }
    EXPECT_EQ(g.rows(), 5);
    EXPECT_EQ(g.cols(), 2);
    EXPECT_EQ(g.cellText(4, 1), "");
    EXPECT_EQ(g.cellText(0, 1), "C");
    EXPECT_FALSE(g.isMerged(0, 1));
}

TEST_P(GridFill, FromAQueryWithBinds)
{
    ReportGrid g;
    FillGridFromRecordset(db(), "SELECT CODE, QTY FROM SYSADM.GRIDT WHERE QTY > :Q ORDER BY QTY", {{"Q", qint64(0)}}, g);
    ASSERT_EQ(g.rows(), 3);
    EXPECT_EQ(g.cellText(1, 1), "");
    EXPECT_EQ(g.displayText(1, 2), "2.00");
    EXPECT_EQ(g.cellText(2, 1), "A001");
}

TAMVEX_ON_ENGINES(GridFill);
