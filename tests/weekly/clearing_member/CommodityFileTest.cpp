// The commodity collector and the NCDEX and MCX files: activity per exchange, cash-margin and
// trading-member accounts, own cash, warehouse receipts, custodial participants, reruns and
// the golden files, on both engines.
#include "ClearingFixture.h"

using namespace tamvex;
using namespace tamvex::test::clearing;

namespace {

class CommodityFile : public ClearingTest {
protected:
    void SetUp() override
    {
        ClearingTest::SetUp();
        party("M1", {10}, {{"PAR_NAME", "MANGO, AGRO"}, {"TMMARGINACCOUNTCODE", "TMM1"}});
        party("N1", {11});
        fixes("M1", "MCX", "UCCM1", "CMM1");
        fixes("N1", "NCDEX", "UCCN1");
        posting("M1", kDay1.addDays(-3), 1000, {}, {{"EXCHANGE", "MCX"}}, "COMM");
        posting("M1", kDay2, 5, {}, {{"EXCHANGE", "MCX"}, {"SCRIPCD", "F&OMAR"}}, "COMM");  // margin transfer: left out
        posting("CMM1", kDay2, 300, {}, {{"EXCHANGE", "MCX"}, {"SCRIPCD", "F&OMAR"}}, "COMM");
        posting("CMM1", kDay2, 44, {}, {{"EXCHANGE", "NCDEX"}}, "COMM");   // the margin account's rows of another exchange: not M1's
        posting("TMM1", kDay3, -20, {}, {{"EXCHANGE", "MCX"}}, "COMM");
        posting("N1", kDay1, 70, {}, {{"EXCHANGE", "NCDEX"}}, "COMM");
        deposit("COMM", "M1", "FDR", "MCX", 5000, kDay1, kDay3);
        deposit("COMM", "M1", "BG", "MCX", 800, kDay1, kDay3);
        ownCollateral("M1", "MCX", kDay1, 100);
        ensureParaOptions(s());
        db().exec("UPDATE SYSADM.PARA SET COM_TM_PRO = 'M1'");
        cpMaster("CPM", "MCX", kDay1);
        cpMaster("CPN", "NCDEX", kDay1);
        s().settings().setValue(kMcxClearingMemberId, "MCXID");
        s().settings().setValue(kNcdexClearingMemberId, "NCXID");
    }
    void fixes(const QString& party, const QString& exchange, const QVariant& ucc, const QVariant& cashMargin = {})
    {
        insert("COMM.PARTYMST_FIXES", {{"PARTY_CD", party}, {"EXCHANGE", exchange}, {"SHORTCODE", ucc}, {"CASHMARGINACCOUNTCODE", cashMargin}});
    }
    LedgerFile show(const QString& exchange, const QDate& from = kDay1, const QDate& to = kDay3)
    {
        auto f = showCommodityCollateral(s(), boxes(exchange, from, to), parameters);
        EXPECT_TRUE(f);
        return f ? *f : LedgerFile();
    }
};

TEST_P(CommodityFile, StagingPerExchangeActivity)
{
    stageCommodity(s(), {kDay1, kDay3}, "MCX");
    EXPECT_EQ(staged("FIN_EN_ZRV", kDay1), QStringList({"MCX M1 1000"}));
    EXPECT_EQ(staged("FIN_EN_ZRV", kDay2), QStringList({"MCX M1 1300"}));
    EXPECT_EQ(staged("TFIN_EN_ZRV", kDay2), QStringList());
    EXPECT_EQ(staged("TFIN_EN_ZRV", kDay3), QStringList({"MCX M1 -20"}));
    EXPECT_EQ(staged("FDR_EN_ZRV", kDay1), QStringList({"MCX M1 5000"}));
    // NCDEX: the parties flagged at position 11; one without rows gets an empty exchange and 0.
    party("N2", {11});
    stageCommodity(s(), {kDay1, kDay1}, "NCDEX");
    EXPECT_EQ(staged("FIN_EN_ZRV", kDay1), QStringList({"NCDEX N1 70", " N2 0"}));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.EN_CP WHERE UDATE = :D", {{"D", kDay1}}).toInt(), 2);
}

TEST_P(CommodityFile, SecuritiesAndWarehouseReceipts)
{
    party("M2", {11});
    fixes("M2", "MCX", "UCCM2");
    settlement("NG2024001", kDay1.addDays(-1));
    const QDate v = kDay1.addDays(-1);
    valued("G1", "GSEC", 100, 90, v);
    collateral("M1", "G1", kDay1, 10, {{"SEGMENT", "COMMODITY"}, {"EXCHANGE_NEW", "MCX"}});
    collateral("M1", "G1", kDay1, 1, {{"SEGMENT", "COMMODITY"}, {"EXCHANGE_NEW", "MCX"}, {"TRADING_CODE", "Pro"}});
    collateral("M1", "G1", kDay1, 7, {{"SEGMENT", "COMMODITY"}});  // no exchange: staged without one, listed nowhere
    collateral("M1", "G1", kDay1, 9, {{"SEGMENT", "FO"}});         // not a commodity segment
    insert("COMM.STOCKPLEDGE", {{"CLIENTCODE", "M1"}, {"SYMBOL", "GOLD"}, {"EXCHANGE", "MCX"}, {"QTY", 2}, {"TRD_DATE", kDay1}});
    insert("COMM.STOCKPLEDGE", {{"CLIENTCODE", "M1"}, {"SYMBOL", "GOLD"}, {"EXCHANGE", "MCX"}, {"QTY", 3}, {"TRD_DATE", kDay2}});
    insert("COMM.STOCKPLEDGE", {{"CLIENTCODE", "M2"}, {"SYMBOL", "SILVER"}, {"EXCHANGE", "MCX"}, {"QTY", 4}, {"TRD_DATE", kDay1}});
    insert("COMM.STOCKPLEDGERATE", {{"SYMBOL", "GOLD"}, {"EXCHANGE", "MCX"}, {"WDATE", v}, {"RATE", 1000}, {"RATE_VAR", 10}});
    insert("COMM.STOCKPLEDGERATE", {{"SYMBOL", "SILVER"}, {"EXCHANGE", "MCX"}, {"WDATE", v}, {"RATE", 50}, {"RATE_VAR", 100}});
    stageCommodity(s(), {kDay1, kDay2}, "MCX");
    stageCommodity(s(), {kDay1, kDay2}, "MCX");
    EXPECT_EQ(staged("STOCK_EN_ZRV", kDay2, ", ACTYPE, SH_TYPE, FULL_VAL"),
              QStringList({" M1 630 C GSEC ", "MCX M1 900 C GSEC ", "MCX M1 4500 C WH 5000", "MCX M1 90 P GSEC ", "MCX M2 0 C WH 200"}));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.STOCK_EN_ZRV_DETAIL").toInt(), 4);

    const auto rows = rowsOf(show("MCX", kDay2, kDay2));
    ASSERT_EQ(rows.size(), 3u);
    // Securities and warehouse receipts of M1's client row; M2 is active at 11, listed with its receipts.
    EXPECT_EQ(rows[0].mid(3, 14), QStringList({"UCCM1", "MANGO  AGRO", "PANM1", "C", "CO", "1300 ", "800", "5000", "900", "0", "0",
                                               "0", "4500", "0"}));
    EXPECT_EQ(rows[1].mid(3, 6), QStringList({"UCCM1", "MANGO  AGRO", "PANM1", "P", "CO", "0 "}));
    EXPECT_EQ(rows[1][11], "90");
    EXPECT_EQ(rows[2].mid(3, 2), QStringList({"UCCM2", "NAME OF M2"}));
}

TEST_P(CommodityFile, NoValuationDateBeforeTheFirstSettlement)
{
    // The first "NG" settlement starts on day 2: day 1 and day 2 have no settlement starting
    // before them, so neither values securities or warehouse receipts (not even at their own
    // rates); day 3 values at day 2's.
    settlement("NG2024002", kDay2);
    valued("G1", "GSEC", 100, 90, kDay1);
    insert("SYSADM.RATEFILE", {{"RATE_CODE", "G1"}, {"RDATE", kDay2}, {"CLOS", 100}, {"RATE_VAR_NOELM", 90}});
    for (const QDate& d : {kDay1, kDay2})
        insert("COMM.STOCKPLEDGERATE", {{"SYMBOL", "GOLD"}, {"EXCHANGE", "MCX"}, {"WDATE", d}, {"RATE", 1000}, {"RATE_VAR", 10}});
    collateral("M1", "G1", kDay1, 10, {{"SEGMENT", "COMMODITY"}, {"EXCHANGE_NEW", "MCX"}});
    insert("COMM.STOCKPLEDGE", {{"CLIENTCODE", "M1"}, {"SYMBOL", "GOLD"}, {"EXCHANGE", "MCX"}, {"QTY", 2}, {"TRD_DATE", kDay1}});
    stageCommodity(s(), {kDay1, kDay3}, "MCX");
    for (const QDate& d : {kDay1, kDay2}) {
        EXPECT_EQ(staged("STOCK_EN_ZRV", d), QStringList()) << d.toString().toStdString();
        EXPECT_EQ(staged("FIN_EN_ZRV", d).size(), 1) << d.toString().toStdString();  // the rest is staged as usual
    }
    EXPECT_EQ(staged("STOCK_EN_ZRV", kDay3, ", SH_TYPE"), QStringList({"MCX M1 900 GSEC", "MCX M1 1800 WH"}));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.STOCK_EN_ZRV_DETAIL WHERE WDATE < :D", {{"D", kDay3}}).toInt(), 0);
}

TEST_P(CommodityFile, OwnCashParticipantsOfTheExchangeAndHistory)
{
    ensureCollateralTables(s());
    insert("SYSADM.VEVEVED_WEEKLY", {{"PAR_CODE", "F1"}, {"WDATE", kDay1}, {"EXCH", "FO"}});
    insert("SYSADM.VEVEVED_WEEKLY", {{"PAR_CODE", "N9"}, {"WDATE", kDay1}, {"EXCH", "NCDEX"}});
    show("MCX");
    const auto rows = rowsOf(show("MCX", kDay1, kDay1));
    std::vector<QStringList> firsts;
    for (const QStringList& r : rows) firsts.push_back(r.mid(3, 6));
    EXPECT_EQ(firsts, (std::vector<QStringList>{{"CPM", "CP CPM", "CPPANCPM", "C", "CO", "0 "},
                                                 {"UCCM1", "MANGO  AGRO", "PANM1", "C", "CO", "900 "},
                                                 {"UCCM1", "MANGO  AGRO", "PANM1", "P", "CO", "100 "}}));
    EXPECT_EQ(rows[0][0], "MCXID");
    EXPECT_EQ(rows[0].size(), 26);
    const auto count = [&](const char* where) {
        return db().scalar(QString("SELECT COUNT(*) FROM SYSADM.VEVEVED_WEEKLY WHERE %1").arg(where)).toInt();
    };
    EXPECT_EQ(count("EXCH = 'MCX'"), 3 + 2 + 2);  // day 1: three rows; days 2 and 3: M1's two
    EXPECT_EQ(count("EXCH <> 'MCX'"), 2);
    // NCDEX: its own participants; the date as ddmm-yyyy; 29 cells, "Action" left empty.
    const auto ncdex = rowsOf(show("NCDEX", kDay1, kDay1));
    ASSERT_EQ(ncdex.size(), 2u);
    EXPECT_EQ(ncdex[0].mid(0, 4), QStringList({"NCXID", "AAACM1234K", "1208-2024", "CPN"}));
    EXPECT_EQ(ncdex[1].size(), 29);
    EXPECT_EQ(ncdex[1][3], "UCCN1");
    EXPECT_EQ(ncdex[1][7], "70 ");
    EXPECT_EQ(ncdex[1][18], "70 ");
    EXPECT_EQ(count("EXCH = 'NCDEX'"), 2);
}

TEST_P(CommodityFile, ClientBoxPartyTestsAndEmptyPeriod)
{
    party("M3", {10}, {{"ACSTATUS", "Closed"}});
    fixes("M3", "MCX", "UCCM3");
    party("M4", {10});
    fixes("M4", "MCX", QVariant());  // no short code at the exchange
    posting("M3", kDay1, 1, {}, {{"EXCHANGE", "MCX"}}, "COMM");
    posting("M4", kDay1, 1, {}, {{"EXCHANGE", "MCX"}}, "COMM");
    FinBankRequest r = boxes("MCX", kDay1, kDay1);
    r.client = "UCCM1";
    auto f = showCommodityCollateral(s(), r, parameters);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->rows.size(), 2u);
    r.client = "NOBODY";
    EXPECT_TRUE(showCommodityCollateral(s(), r, parameters)->rows.empty());
    r.client.clear();
    QStringList codes;
    for (const QStringList& row : rowsOf(*showCommodityCollateral(s(), r, parameters))) codes << row[3];
    EXPECT_EQ(codes, QStringList({"CPM", "UCCM1", "UCCM1"}));
    EXPECT_TRUE(show("MCX", kDay3, kDay1).rows.empty());
}

TEST_P(CommodityFile, GoldenFiles)
{
    expectGoldenGrid(show("NCDEX", kDay1, kDay2), "clearing_ncdex.csv");
    expectGoldenGrid(show("MCX", kDay1, kDay2), "clearing_mcx.csv");
}

TAMVEX_ON_ENGINES(CommodityFile);

}  // namespace
