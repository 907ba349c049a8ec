// The commodity database's report rows: the worked example on both layouts, the party's code
// at the exchange, the registration and non-zero tests, and the 01SEP2023 rules.
#include "daily_collateral/assembly/AssemblyFixture.h"
#include "daily_collateral/screens/ReportDisplay.h"

using namespace tamvex;
using namespace tamvex::daily;
using tamvex::test::Amounts;
using tamvex::test::AssemblyDbTest;

class CommodityAssembly : public AssemblyDbTest {
protected:
    void SetUp() override
    {
        AssemblyDbTest::SetUp();
        s().gDbMode = "COM";
        segment("MCX", "N", "PROMCX");
        segment("NCDEX", "Y", "PRONC");
    }
    // Client K of the worked example: registered, a PARTYMST_FIXES row for MCX without SHORTCODE.
    void workedExample()
    {
        client("K");
        put("PARTYMST_FIXES", {{"PARTY_CD", "K"}, {"EXCHANGE", "MCX"}});
        registered("K", "MCX");
        staged("EN_ZRV", "MCX", "K", -1000);
        staged("EN_MRG_ZRV", "MCX", "K", -1200);
        put("EN_ALLO_ZRV", {{"WDATE", day}, {"EXCH", "MCX"}, {"CODE", "K"}, {"CASH", 600}, {"FD", 100}, {"BG", 50}, {"CLEAR", 750}, {"BANK", 0}});
        put("VOUFILE", {{"VOUTYPE", "BPV"}, {"VOUDATE", day}, {"CLIENTCODE", "K"}, {"DEBIT", 400}, {"SETTNO", "2024101"}});
        approved("MCX", "S1", "CASH");
        approved("MCX", "S2", "NON-CASH");
        staged("EN_P_R_ZRV", "MCX", "K", 300, {{"ACTYPE", "C"}, {"SCRIPCD", "S1"}});
        staged("EN_R_ZRV", "MCX", "K", 200, {{"ACTYPE", "C"}, {"SCRIPCD", "S2"}});
    }
};

TEST_P(CommodityAssembly, WorkedExampleOnBothLayouts)
{
    workedExample();
    const Amounts expected{{10, -1200}, {11, -250}, {12, 150}, {15, 300}, {16, 200}, {25, 300}, {30, 600}, {31, 50}, {32, 100}, {34, 200}};
    for (ReportScreen screen : {ReportScreen::Daily65, ReportScreen::Daily51}) {
        ASSERT_TRUE(calc(inputs(screen))) << ui().messageTexts().join("\n").toStdString();
        EXPECT_EQ(nonZero(amounts(kEnDailyRep, "K", "MCX")), expected);
        const auto row = reportRow(kEnDailyRep, "K", "MCX");
        ASSERT_TRUE(row);
        EXPECT_EQ(row->text("CMPAN"), "CMPANMCX");
        EXPECT_EQ(row->text("TMPAN"), "TMPAN1");
        EXPECT_EQ(row->text("UCC_CODE"), "K");
        EXPECT_EQ(row->text("PAR_NAME"), "Client K");
        EXPECT_EQ(row->text("CLPAN"), "PANK");
        if (screen == ReportScreen::Daily65) {
            EXPECT_EQ(row->text("A52"), "NON MTF");
            EXPECT_EQ(row->text("A64"), "NA");
            EXPECT_EQ(row->text("A65"), "0");
            EXPECT_EQ(amounts(kEnDailyRep, "K", "MCX").count(53), 1u);
        } else {
            EXPECT_TRUE(row->isNull("A52"));
            EXPECT_TRUE(row->isNull("A53"));
        }
    }
    EXPECT_EQ(keys(kEnDailyReport), QStringList{});  // no allocation stages on this database

    // Show lists the rows as the commodity grid has them.
    ShowRequest show;
    show.screen = ReportScreen::Daily65;
    show.date = day;
    show.tmPan = "MEMBERPAN";
    QStringList grid;
    ASSERT_TRUE(calc(inputs()));
    listReportRows(s(), show, [&](const QString& row) { grid << row; });
    ASSERT_EQ(grid.size(), 1);
    const QStringList c = tamvex::test::cells(grid[0]);
    EXPECT_EQ(c.mid(0, 12), (QStringList{"03-06-2024", "CMPANMCX", "MEMBERPAN", "", "", "PANK", "C", "CO", "K", "-1200", "-250", "150"}));
    EXPECT_EQ(c.mid(51, 2), (QStringList{"NON MTF", "0"}));
}

TEST_P(CommodityAssembly, CodesRegistrationsAndTheNonZeroTest)
{
    // K2 is reported under its SHORTCODE; K3 has no PARTYMST_FIXES row for NCDEX; K4 is
    // registered under its party code only; K5 has nothing but MTM; K6 is all zero.
    for (const char* c : {"K2", "K3", "K4", "K5", "K6"}) client(c);
    put("PARTYMST_FIXES", {{"PARTY_CD", "K2"}, {"EXCHANGE", "MCX"}, {"SHORTCODE", "X2"}});
    put("PARTYMST_FIXES", {{"PARTY_CD", "K3"}, {"EXCHANGE", "MCX"}});
    put("PARTYMST_FIXES", {{"PARTY_CD", "K4"}, {"EXCHANGE", "MCX"}, {"SHORTCODE", "X4"}});
    for (const char* c : {"K5", "K6"}) put("PARTYMST_FIXES", {{"PARTY_CD", c}, {"EXCHANGE", "MCX"}});
    for (const char* c : {"X2", "K3", "K4", "K5", "K6"}) registered(c, "MCX");
    staged("EN_MRG_ZRV", "MCX", "K2", 10);
    staged("EN_MRG_ZRV", "NCDEX", "K3", 20);
    staged("EN_MRG_ZRV", "MCX", "K4", 30);
    staged("EN_MTM_ZRV", "MCX", "K5", 40);
    staged("EN_MRG_ZRV", "MCX", "K6", 0);
    // A pro row needs a PARTYMST_FIXES row too; a listed pro code is not excluded here.
    put("EN_ALLO_PRO", {{"WDATE", day}, {"EXCH", "MCX"}, {"CODE", "PROMCX"}, {"CASH", 500}, {"BG", 70}});
    put("EN_ALLO_PRO", {{"WDATE", day}, {"EXCH", "NCDEX"}, {"CODE", "PRONC"}, {"CASH", 900}});
    put("PARTYMST_FIXES", {{"PARTY_CD", "PROMCX"}, {"EXCHANGE", "MCX"}});
    CalcInputs in = inputs();
    in.proClient = "K2";
    ASSERT_TRUE(calc(in)) << ui().messageTexts().join("\n").toStdString();
    EXPECT_EQ(keys(kEnDailyRep), (QStringList{"K2 MCX C", "K5 MCX C", "PROMCX MCX P"}));
    EXPECT_EQ(reportRow(kEnDailyRep, "K2", "MCX")->text("UCC_CODE"), "X2");
    EXPECT_EQ(nonZero(amounts(kEnDailyRep, "K5", "MCX")), Amounts{});
    EXPECT_EQ(nonZero(amounts(kEnDailyRep, "PROMCX", "MCX", "P")), (Amounts{{11, 500}, {13, 70}, {30, 500}, {31, 70}}));
}

TEST_P(CommodityAssembly, RulesOf01Sep2023)
{
    // Closed accounts count; the registration is per segment; all-zero rows stay only for
    // codes active in the last twelve months.
    client("KC", {{"ACSTATUS", "Closed"}});
    client("KZ");
    client("KA");
    client("KW");
    for (const char* c : {"KC", "KZ", "KA", "KW"}) put("PARTYMST_FIXES", {{"PARTY_CD", c}, {"EXCHANGE", "MCX"}});
    for (const char* c : {"KC", "KZ", "KA"}) registered(c, "MCX");
    registered("KW", "NCDEX");
    staged("EN_MRG_ZRV", "MCX", "KC", -75);
    for (const char* c : {"KZ", "KA", "KW"}) staged("EN_MRG_ZRV", "MCX", c, 0);
    table("COBILL", "CLIENTID VARCHAR2(20), BDATE DATE, EXCHANGE VARCHAR2(10)");  // the commodity owner's bills
    put("COBILL", {{"CLIENTID", "KA"}, {"BDATE", QDate(2024, 1, 10)}, {"EXCHANGE", "MCX"}});
    CalcInputs in = inputs();
    in.rules01Sep2023 = true;
    ASSERT_TRUE(calc(in)) << ui().messageTexts().join("\n").toStdString();
    EXPECT_EQ(keys(kEnDailyRep), (QStringList{"KA MCX C", "KC MCX C"}));
    EXPECT_EQ(nonZero(amounts(kEnDailyRep, "KC", "MCX")), (Amounts{{10, -75}}));

    in.rules01Sep2023 = false;
    ASSERT_TRUE(calc(in));
    EXPECT_EQ(keys(kEnDailyRep), QStringList{});
}

TAMVEX_ON_ENGINES(CommodityAssembly);
