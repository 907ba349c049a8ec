// The broker's own collateral per segment: what of CASH_ALLOCATE is left after the margin
// detail allocation, empty values as the sums leave them, EN_ALLO_PRO per SELFCC code, and
// PRO_CALC left for the assembly; on both engines.
#include "CollectorFixture.h"

#include "daily_collateral/collectors/StagingTables.h"

using namespace tamvex;
using namespace tamvex::daily;
using tamvex::test::CollectorTest;
using tamvex::test::kReportDay;

namespace {

class BrokerCollateral : public CollectorTest {
protected:
    void SetUp() override
    {
        CollectorTest::SetUp();
        for (const char* seg : {"CM", "FO", "CD"}) put(QStringLiteral("SELFCC"), {{"EXCHANGE", seg}, {"FLAG", "Y"}, {"PROID", "PRO1"}});
        put(QStringLiteral("SELFCC"), {{"EXCHANGE", "SLB"}, {"FLAG", "Y"}});  // no code
    }
    void cash() { put(QStringLiteral("CASH_ALLOCATE"), {{"WDATE", kReportDay}, {"CM_CASH", 1000.0}, {"CM_FD", 300.0},
                                                        {"CM_FUNDED_BG", 200.0}, {"CM_NONFUNDED_BG", 50.0}}); }
    void allocation(double firstPassLeft, double secondPassLeft)
    {
        put(QStringLiteral("ALLOCATION_PRO"), {{"WDATE", kReportDay}, {"CLIENTCD", "PRO1"}, {"CM_B", 100.0}, {"CM_CASH_B", 900.0}});
        put(QStringLiteral("ALLOCATION_MRG"), {{"WDATE", kReportDay}, {"CLIENTCD", "A"}, {"CM", 700.0}, {"CM_CASH_A", firstPassLeft}});
        put(QStringLiteral("ALLOCATION_MRG_1"), {{"WDATE", kReportDay}, {"CLIENTCD", "A"}, {"CM_CASH_A", secondPassLeft}});
        put(QStringLiteral("ALLOCATION_MRG_2"), {{"WDATE", kReportDay}, {"CLIENTCD", "A"}, {"CM_A", 700.0}, {"CM_FD_A", 120.0},
                                                 {"CM_BG_A", 80.0}});
    }
    QStringList pro() { return staged(kEnAlloPro, QStringLiteral("EXCH, CODE, CASH, FD, BG, CLEAR, BANK")); }
};

TEST_P(BrokerCollateral, WhatIsLeftOfEachSegmentToTheBroker)
{
    ensureTable(db(), QStringLiteral("SYSADM"), kEnAlloPro);
    put(QStringLiteral("EN_ALLO_PRO"), {{"WDATE", kReportDay.addDays(-1)}, {"EXCH", "CM"}, {"CODE", "OLD"}, {"CASH", 1.0}});
    struct Case {
        const char* what;
        bool withCash;
        double firstPassLeft, secondPassLeft;
        QStringList expect;
    };
    // CD and FO (no amounts entered) have nothing left; the SLB row has no code.
    const auto withOthers = [](const char* cm) {
        return QStringList{"CD PRO1 0.00 0.00 0.00 0.00 0.00", QString::fromLatin1(cm), "FO PRO1 0.00 0.00 0.00 0.00 0.00",
                           "SLB - 0.00 0.00 0.00 0.00 0.00"};
    };
    for (const Case& c : {
             // Nothing allocated: FD = S_FD, BG = both guarantees, CASH = S_CASH less both.
             Case{"no allocation", true, -1, -1, withOthers("CM PRO1 500.00 300.00 250.00 0.00 0.00")},
             // FD 300 - 120, BG 50 + (200 - 80), CASH = 100 + (least left 400 - 180 - 120).
             Case{"allocated", true, 600, 400, withOthers("CM PRO1 200.00 180.00 170.00 0.00 0.00")},
             Case{"no floor", true, 600, 10, withOthers("CM PRO1 -190.00 180.00 170.00 0.00 0.00")},
             // No CASH_ALLOCATE row: the broker's own margin cash plus the least cash left.
             Case{"no master row", false, 600, 400, withOthers("CM PRO1 500.00 0.00 0.00 0.00 0.00")},
         }) {
        for (const char* t : {"CASH_ALLOCATE", "ALLOCATION_PRO", "ALLOCATION_MRG", "ALLOCATION_MRG_1", "ALLOCATION_MRG_2"})
            db().exec(QStringLiteral("DELETE FROM SYSADM.%1").arg(QLatin1String(t)));
        if (c.withCash) cash();
        if (c.firstPassLeft >= 0) allocation(c.firstPassLeft, c.secondPassLeft);
        collectCm();
        EXPECT_EQ(pro(), c.expect) << c.what;
    }
    // Without either master row a segment's cash stays empty; other dates keep their rows.
    db().exec("DELETE FROM SYSADM.ALLOCATION_PRO");
    db().exec("DELETE FROM SYSADM.CASH_ALLOCATE");
    db().exec("DELETE FROM SYSADM.ALLOCATION_MRG");
    db().exec("DELETE FROM SYSADM.ALLOCATION_MRG_1");
    collectCm();
    EXPECT_EQ(pro(), QStringList({"CD PRO1 - 0.00 0.00 0.00 0.00", "CM PRO1 - 0.00 0.00 0.00 0.00", "FO PRO1 - 0.00 0.00 0.00 0.00",
                                  "SLB - - 0.00 0.00 0.00 0.00"}));
    cash();
    db().exec("INSERT INTO SYSADM.CASH_ALLOCATE (WDATE, SLB_CASH, SLB_FD) VALUES (:D, 10, 4)", {{"D", kReportDay}});
    collectCm();
    EXPECT_TRUE(pro().contains("SLB - 6.00 4.00 0.00 0.00 0.00")) << pro().join('\n').toStdString();
    EXPECT_EQ(staged(kEnAlloPro, QStringLiteral("CODE"), kReportDay.addDays(-1)), QStringList({"OLD"}));

    // The assembly reads each segment's FD from this connection's PRO_CALC.
    EXPECT_EQ(s().db().scalar(QStringLiteral("SELECT SUM(CM_FD) FROM PRO_CALC WHERE EXCH = 'CM'")).toDouble(), 300.0);
}

}  // namespace

TAMVEX_ON_ENGINES(BrokerCollateral);
