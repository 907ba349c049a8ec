#include <gtest/gtest.h>

#include "SessionFixture.h"
#include "core/rules/GstRates.h"
#include "platform/db/Db.h"

using namespace tamvex;
using tamvex::test::SessionDbTest;

namespace {

class GstRates : public SessionDbTest {
protected:
    void rate(const QString& code, const QVariant& per, const QDate& from, const QDate& to, const QString& flag)
    {
        db().exec("INSERT INTO SYSADM.STAXMASTER (TAXCODE, TAXPER, DATEFROM, DATETO, FLAG) VALUES (:C, :P, :F, :T, :G)",
                  {{"C", code}, {"P", per}, {"F", from}, {"T", to}, {"G", flag}});
    }
};

TEST_P(GstRates, RateInForceOnTheDate)
{
    rate("CGST", 9, QDate(2017, 7, 1), QDate(2024, 3, 31), "Y");
    rate("CGST", 6.5, QDate(2024, 4, 1), QDate(2099, 12, 31), "Y");
    rate("CGST", 50, QDate(2017, 7, 1), QDate(2099, 12, 31), "N");  // not in force
    rate("SGST", 9, QDate(2017, 7, 1), QDate(2099, 12, 31), "Y");
    rate("IGST", 18, QDate(2017, 7, 1), QDate(2099, 12, 31), "Y");
    rate("UTT", QVariant(), QDate(2017, 7, 1), QDate(2099, 12, 31), "Y");

    EXPECT_DOUBLE_EQ(GetCgstRate(s(), "01-07-2017"), 9);  // first day
    EXPECT_DOUBLE_EQ(GetCgstRate(s(), "31-03-2024"), 9);  // last day
    EXPECT_DOUBLE_EQ(GetCgstRate(s(), "01-04-2024"), 6.5);
    EXPECT_DOUBLE_EQ(GetCgstRate(s(), "30-06-2017"), 0);  // before every period
    EXPECT_DOUBLE_EQ(GetSgstRate(s(), "15-06-2024"), 9);
    EXPECT_DOUBLE_EQ(GetIgstRate(s(), "15-06-2024"), 18);
    EXPECT_DOUBLE_EQ(GetUttRate(s(), "15-06-2024"), 0);   // empty rate
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_THROW(GetIgstRate(s(), "2024-06-15"), DbError);
}

TEST_P(GstRates, OverlappingRowsInForceGiveTheOneThatStartsLast)
{
    rate("IGST", 18, QDate(2017, 7, 1), QDate(2099, 12, 31), "Y");
    rate("IGST", 12, QDate(2024, 1, 1), QDate(2024, 12, 31), "Y");
    EXPECT_DOUBLE_EQ(GetIgstRate(s(), "15-06-2024"), 12);
    EXPECT_DOUBLE_EQ(GetIgstRate(s(), "15-06-2025"), 18);
}

TAMVEX_ON_ENGINES(GstRates);

}  // namespace
