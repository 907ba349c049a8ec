// The first steps of the client end-of-day Calc: the margin increment of the date's latest
// margins and the deactivation of segments missing from UCC_SEGMENT; on both engines.
#include <gtest/gtest.h>

#include "core/schema/import_tables/ClearingImportTables.h"
#include "daily_collateral/DailyFixture.h"
#include "daily_collateral/client_eod/calc/CalcPreparation.h"
#include "daily_collateral/client_eod/ClientEodTables.h"

using namespace tamvex;
using namespace tamvex::daily;
using tamvex::test::DailyDbTest;

class ClientEodCalcPreparation : public DailyDbTest {
protected:
    void SetUp() override
    {
        DailyDbTest::SetUp();
        ensureCalcPreparationTables(s());
        ensureTable(s(), kUccCode);
    }
    QVariant marginP(const QDate& date, const char* code)
    {
        return db().scalar("SELECT MARGIN_P FROM SYSADM.LATEST_MARGIN WHERE WDATE = :D AND CODE = :C", {{"D", date}, {"C", code}});
    }
    QString active(const QDate& date, const char* code, const char* seg)
    {
        return db()
            .scalar("SELECT ACTIVE FROM SYSADM.UCC_CODE WHERE TDATE = :D AND CODE = :C AND SEG = :S",
                    {{"D", date}, {"C", code}, {"S", seg}})
            .toString();
    }
    const QDate day = d("2024-06-14");
    const QDate prev = d("2024-06-13");
};

TEST_P(ClientEodCalcPreparation, MarginIncrementTouchesOnlyTheDate)
{
    insert("SYSADM.LATEST_MARGIN", {"WDATE", "CODE", "SEGMENT", "MARGIN"},
           {{day, "A1", "CM", 1000.0}, {day, "B2", "FO", 80.0}, {prev, "A1", "CM", 500.0}});
    EXPECT_EQ(raiseLatestMargins(s(), day, 10), 2);
    EXPECT_DOUBLE_EQ(marginP(day, "A1").toDouble(), 1100);
    EXPECT_DOUBLE_EQ(marginP(day, "B2").toDouble(), 88);
    EXPECT_TRUE(marginP(prev, "A1").isNull());
    // No increment: MARGIN_P equals MARGIN.
    raiseLatestMargins(s(), day, 0);
    EXPECT_DOUBLE_EQ(marginP(day, "A1").toDouble(), 1000);
}

TEST_P(ClientEodCalcPreparation, SegmentsOutsideTheListAreDeactivated)
{
    insert("SYSADM.UCC_CODE", {"CODE", "SEG", "TDATE", "ACTIVE"},
           {{"A1", "FO", day, "Y"},
            {"A1", "CM", day, "Y"},
            {"A1", "CM", prev, "Y"},
            {"A1N", "COM", day, "Y"},
            {"B2", "CM", day, "Y"}});
    // A1 keeps FO only; A1N is listed with NCOM, which as one text would match (A1, NCOM).
    insert("SYSADM.UCC_SEGMENT", {"CODE", "SEG"}, {{"A1", "FO"}, {"A1", "NCOM"}, {"A1N", "NCOM"}});
    prepareCalc(s(), day, 0);
    EXPECT_EQ(active(day, "A1", "FO"), "Y");
    EXPECT_EQ(active(day, "A1", "CM"), "N");
    EXPECT_EQ(active(prev, "A1", "CM"), "Y");  // another date
    EXPECT_EQ(active(day, "A1N", "COM"), "N");
    EXPECT_EQ(active(day, "B2", "CM"), "Y");  // not listed: flags kept
}

TAMVEX_ON_ENGINES(ClientEodCalcPreparation);
