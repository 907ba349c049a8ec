// The firm's own collateral of a date (ALLOCATION_COLL_PRO): its margins from the raised
// latest margins of the "PRO Client" codes, its repledged securities, the master's guarantee
// and cash set against each segment's margin; on both engines.
#include <gtest/gtest.h>

#include "daily_collateral/DailyFixture.h"
#include "daily_collateral/client_eod/ClientEodTables.h"
#include "daily_collateral/client_eod/calc/FirmCollateral.h"

using namespace tamvex;
using namespace tamvex::daily;
using tamvex::test::DailyDbTest;

class FirmCollateral : public DailyDbTest {
protected:
    void SetUp() override
    {
        DailyDbTest::SetUp();
        tamvex::test::calcPrerequisites(s(), db(), day);
        for (const OwnTable* t : {&kLatestMargin, &cashAllocateColl()}) ensureTable(s(), *t);
        ensureAllocationCollTables(s());
        ensureColumns(s(), kDematQzeCode);
        insert("SYSADM.PARTYMST", {"PAR_CODE", "SHORTNM", "GROUPCODE"}, {{"PRO1", "UPRO1", "Own"}, {"C9", QVariant(), "Sundry Debtors/Creditors"}});
    }
    void margin(const char* code, const char* seg, double m)
    {
        insert("SYSADM.LATEST_MARGIN", {"WDATE", "CODE", "SEGMENT", "MARGIN", "MARGIN_P"}, {{day, code, seg, m, m}});
    }
    // The master's row: guarantee and cash of FO, CM and CD.
    void master(const QDate& date)
    {
        insert("SYSADM.CASH_ALLOCATE_COLL", {"WDATE", "FO_NONFUNDED_BG", "FO_CASH", "CM_NONFUNDED_BG", "CD_NONFUNDED_BG", "CD_CASH"},
               {{date, 30.0, 50.0, 130.0, 30.0, 90.0}});
    }
    qint64 run(const QStringList& pro = {}, const QString& memberId = QStringLiteral("M100"))
    {
        return allocateFirmCollateral(s(), {day, day, pro, valuation::Haircut::RateVar, memberId});
    }
    QVariant col(const char* column)
    {
        return db().scalar(QStringLiteral("SELECT %1 FROM SYSADM.ALLOCATION_COLL_PRO WHERE WDATE = :D").arg(column), {{"D", day}});
    }
    qint64 rows() { return count("SELECT COUNT(*) FROM SYSADM.ALLOCATION_COLL_PRO WHERE WDATE = :D", {{"D", day}}); }
    const QDate day = d("2024-06-14");
};

TEST_P(FirmCollateral, GuaranteeThenCashAgainstEachSegmentsMargin)
{
    for (const char* seg : {"FO", "CM", "CD"}) margin("PRO1", seg, 100);
    margin("C9", "FO", 1000);  // not a "PRO Client" code
    master(day);
    EXPECT_EQ(run({"PRO1"}), 1);
    EXPECT_EQ(col("CLIENTCD").toString(), "M100");
    const struct {
        const char* column;
        QVariant value;  // null: untouched
    } cases[] = {// Guarantee 30, cash 50: 20 of the margin stays uncovered.
                 {"NFO", 100.0}, {"NFO_D", 100.0}, {"FO_A", 30.0}, {"FO_CASH_A", 0.0}, {"FO_B", 50.0}, {"FO_CASH_B", 0.0},
                 // Guarantee 130 covers it all: the cash pass skips the segment.
                 {"CM_A", 100.0}, {"CM_CASH_A", 30.0}, {"CM_B", QVariant()}, {"CM_CASH_B", QVariant()},
                 // Guarantee 30, cash 90.
                 {"CD_B", 70.0}, {"CD_CASH_B", 20.0},
                 // No margin: nothing touched; the master's empty cash of MCX stored as 0.
                 {"MCX", 0.0}, {"MCX_A", QVariant()}, {"MCX_CASH_B", QVariant()}, {"MCX_CASH", 0.0}, {"NCDEX_PLG", 0.0}};
    for (const auto& c : cases) {
        const QVariant v = col(c.column);
        if (c.value.isNull())
            EXPECT_TRUE(v.isNull()) << c.column;
        else
            EXPECT_DOUBLE_EQ(v.toDouble(), c.value.toDouble()) << c.column;
    }

    // A code with a blank does not match; an empty list counts every code; a re-run replaces.
    EXPECT_EQ(run({" PRO1"}), 0);
    EXPECT_EQ(rows(), 0);
    run();
    EXPECT_EQ(rows(), 1);
    EXPECT_DOUBLE_EQ(col("NFO").toDouble(), 1100);
}

TEST_P(FirmCollateral, RowOnlyWithAMasterRowAndMarginAndWithoutAMemberId)
{
    margin("PRO1", "FO", 100);
    margin("PRO1", "CM", -100);
    master(day);
    EXPECT_EQ(run({"PRO1"}), 0);  // the margins cancel out
    margin("PRO1", "CD", 100);
    db().exec("DELETE FROM SYSADM.CASH_ALLOCATE_COLL");
    master(day.addDays(-1));
    EXPECT_EQ(run({"PRO1"}), 0);  // no master row of the date
    master(day);
    // A station without a member id: the row keeps an empty code and is still allocated.
    EXPECT_EQ(run({"PRO1"}, QString()), 1);
    EXPECT_TRUE(col("CLIENTCD").isNull() || col("CLIENTCD").toString().isEmpty());
    EXPECT_DOUBLE_EQ(col("FO_A").toDouble(), 30);
    EXPECT_DOUBLE_EQ(col("CD_CASH_B").toDouble(), 20);
}

TEST_P(FirmCollateral, RepledgedSecuritiesAreShownNotTakenOffTheMargin)
{
    margin("PRO1", "FO", 100);
    master(day);
    insert("SYSADM.REPLEDGE_ACCOUNT", {"FO_NSDL"}, {{"RPFO"}});
    insert("SYSADM.SELFCC", {"EXCHANGE", "PROID"}, {{"FO", "UPRO1"}});
    insert("SYSADM.SHAREMST", {"SH_CODE"}, {{"S1"}});
    insert("SYSADM.RATEFILE", {"RATE_CODE", "RDATE", "CLOS", "RATE_VAR"}, {{"S1", day, 10.0, 50.0}});
    insert("SYSADM.DEMATLGR", {"DDATE", "TRXTYPE", "CLIENTCD", "TRADING_CODE", "SCRIPCD", "CREDIT", "DEBIT"},
           {{day, "R", "RPFO", "UPRO1", "S1", 8.0, 0.0}, {day, "R", "RPFO", "OTHER", "S1", 8.0, 0.0}});
    run({"PRO1"});
    EXPECT_DOUBLE_EQ(col("FO_PLG").toDouble(), 40);  // 8 x 10 x 50%, PRO1's trading code only
    EXPECT_DOUBLE_EQ(col("NFO_D").toDouble(), 100);
    EXPECT_DOUBLE_EQ(col("FO_A").toDouble(), 30);
}

TAMVEX_ON_ENGINES(FirmCollateral);
