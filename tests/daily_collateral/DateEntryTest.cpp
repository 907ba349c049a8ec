// The rate boxes filled when the report date is left: the current NSE settlement, the
// NSE and BSE rate dates (settlement numbers on the old screen), Yorr, commodity mode.
#include <gtest/gtest.h>

#include "DailyFixture.h"
#include "daily_collateral/screens/ReportDateEntry.h"
#include "platform/db/Ddl.h"

using namespace tamvex;
using namespace tamvex::daily;
using tamvex::test::DailyDbTest;

class DailyDateEntry : public DailyDbTest {
protected:
    void settlements(const QString& table)
    {
        insert(table, {"SETTNO", "PERIODFROM"},
               {{"NG2023168", d("2023-08-30")},
                {"NG2023169", d("2023-08-31")},
                {"NG2023170", d("2023-09-01")},  // Friday
                {"BG2023168", d("2023-08-31")},
                {"BG2023169", d("2023-09-01")},
                {"NN2023101", d("2023-08-28")},
                {"NN2023102", d("2023-08-31")},
                {"BR2023050", d("2023-08-29")},
                {"XX0000001", d("2023-09-02")}});
    }
};

TEST_P(DailyDateEntry, CapitalMarketRateBoxes)
{
    settlements("SYSADM.SETTFILE");
    struct Case {
        const char* company;
        ReportScreen screen;
        const char* date;
        const char* settDate;
        const char* nse;
        const char* bse;
    };
    for (const Case& c : {
             // Sunday: the current settlement began on Friday; the boxes show the ones before it.
             Case{"MERIDIAN", ReportScreen::Daily65, "2023-09-03", "2023-09-01", "31-08-2023", "31-08-2023"},
             // Yorr keeps the report date, so Friday's settlement is the one before it.
             Case{"YORR BROKING", ReportScreen::Daily65, "2023-09-03", "2023-09-03", "01-09-2023", "01-09-2023"},
             Case{"MERIDIAN", ReportScreen::ReportNew, "2023-09-01", "2023-09-01", "31-08-2023", "31-08-2023"},
             // No NG settlement on or before the date: the date itself, and no earlier one.
             Case{"MERIDIAN", ReportScreen::Daily65, "2023-08-29", "2023-08-29", "", ""},
             // The old screen: settlement numbers of the NN and BR settlements.
             Case{"MERIDIAN", ReportScreen::Daily51, "2023-09-03", "2023-08-31", "NN2023101", "BR2023050"},
         }) {
        s().gCompanyName = c.company;
        const RateBoxes b = lookUpRateBoxes(s(), c.screen, d(c.date));
        EXPECT_TRUE(b.lookedUp);
        EXPECT_EQ(b.settDate, d(c.settDate)) << c.company << " " << c.date;
        EXPECT_EQ(b.nse, c.nse) << c.company << " " << c.date;
        EXPECT_EQ(b.bse, c.bse) << c.company << " " << c.date;
    }
}

TEST_P(DailyDateEntry, CommodityModeLooksUpOverTheNseLinkOnly)
{
    s().gDbMode = "COM";
    settlements("SYSADM.SETTFILE");
    EXPECT_FALSE(lookUpRateBoxes(s(), ReportScreen::Daily65, d("2023-09-03")).lookedUp);

    // The session's connection reaches the other database.
    s().db().ensureOwner("NSELNK");
    ddl::createTable(s().db(), "NSELNK", "SETTFILE", "SETTNO VARCHAR2(15), PERIODFROM DATE");
    auto bulk = s().db().bulkInsert("NSELNK.SETTFILE", {"SETTNO", "PERIODFROM"});
    for (const auto& [no, from] : std::vector<std::pair<const char*, const char*>>{
             {"NG2023169", "2023-08-31"}, {"NG2023170", "2023-09-01"}, {"BG2023168", "2023-08-31"}, {"BG2023169", "2023-09-01"}})
        bulk->add({no, d(from)});
    bulk->finish();
    s().gNseLink = "NSELNK";
    const RateBoxes b = lookUpRateBoxes(s(), ReportScreen::Daily65, d("2023-09-01"));
    EXPECT_TRUE(b.lookedUp);
    EXPECT_FALSE(b.settDate.isValid());
    EXPECT_EQ(b.nse, "31-08-2023");  // before the report date itself
    EXPECT_EQ(b.bse, "31-08-2023");
}

TAMVEX_ON_ENGINES(DailyDateEntry);
