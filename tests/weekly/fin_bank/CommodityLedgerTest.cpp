// The commodity client ledger files in the "16012021" and "14022022" layouts: clients with
// an MCX row, the per-exchange balances, the firm profiles, "Include Branch", the closed
// accounts' vouchers and the unclaimed flag of the chosen exchange, on both engines.
#include "FinBankFixture.h"

using namespace tamvex;
using namespace tamvex::test::finbank;

namespace {

class FinBankCommodityLedger : public FinBankTest {
protected:
    void SetUp() override
    {
        FinBankTest::SetUp();
        s().gDbMode = "COM";
        ddl::createTable(db(), "SYSADM", "COBILL", "CLIENTID VARCHAR2(20), BDATE DATE, EXCHANGE VARCHAR2(10)");
        db().exec("UPDATE SYSADM.PARA SET EXCHANGE = 'MCX', EN_BANKNO = '99887766'");
        client("K1", {{"BRANCHIND", "HO"}});
        client("K2");
        client("K3");
        fixes("K1", "MCX", "MK1");
        fixes("K1", "NCDEX", "NK1", "Disabled");
        fixes("K2", "MCX", {}, "Closed");
        fixes("K3", "NCDEX");
        balance("DRCRCODE_MARGIN", "K1", kDay1, 2000, {{"MCXBAL", 1500}, {"NCDEXBAL", 500}});
        balance("DRCRCODE", "K1", kDay1, 1900);
        balance("DRCRCODE_MARGIN", "K2", kDay1, 100);
        balance("DRCRCODE", "K2", kDay1, 100);
        balance("DRCRCODE_MARGIN", "K3", kDay1, 70);
        insert("SYSADM.FDRBG", {{"WDATE", kDay1}, {"CODE", "K1"}, {"BAL", 1000}, {"EXCH", "MCX"}, {"TYPE", "FDR"}});
        payment("K1", 300, {});
        payment("K1", 900, "QSETT");
        payment("K2", 40, {});
        insert("SYSADM.FOMARGIN", {{"WDATE", kDay1}, {"CLIENTCD", "K1"}, {"TOTALMGN", 250}});
        trial(kDay1, "Net Debtors/Creditors Summary", "#", 1100, "Creditors");
    }
    void fixes(const QString& code, const QString& exchange, const QString& shortCode = {}, const QString& flag = {})
    {
        insert("SYSADM.PARTYMST_FIXES", {{"PARTY_CD", code}, {"EXCHANGE", exchange}, {"SHORTCODE", shortCode}, {"ENABLEFLAG", flag}});
    }
    void payment(const QString& code, double amount, const QString& cheque)
    {
        insert("SYSADM.VOUFILE", {{"VOUTYPE", "BPV"}, {"CLIENTCODE", code}, {"VOUDATE", kDay1}, {"DEBIT", amount}, {"CHQNO", cheque}});
    }
    std::optional<LedgerFile> show(bool layout2022, const FinBankRequest& r)
    {
        return showNewLayout(s(), r, parameters, layout2022);
    }
    static FinBankRequest branch(const QString& exchange = "MCX")
    {
        FinBankRequest r = period(kDay3, exchange);
        r.includeBranch = true;
        return r;
    }
};

TEST_P(FinBankCommodityLedger, Layout2021WithBranch)
{
    const FinBankRequest r = branch();
    auto f = show(false, r);
    ASSERT_TRUE(f);
    ASSERT_EQ(f->captions.size(), 26);
    // K1 under its MCX code: A and B less the deposit, C with the payment but not the
    // settlement's; K2's payment is left out (closed on MCX); K3 has no MCX row.
    expectExported(*f, r, "ledger_2021_mcx_branch.csv");

    para("INCL_CLOSED", "Y");
    EXPECT_EQ(rowsFor(*show(false, r), "K2")[0][8], "140");
}

TEST_P(FinBankCommodityLedger, Layout2022UnclaimedByTheChosenExchange)
{
    const FinBankRequest ncdex = period(kDay3, "NCDEX");
    auto f = show(true, ncdex);
    ASSERT_TRUE(f);
    ASSERT_EQ(f->captions.size(), 26);
    expectExported(*f, ncdex, "ledger_2022_ncdex.csv");
    // On MCX the same client is enabled, and K2 has its settings row.
    f = show(true, period(kDay3, "MCX"));
    ASSERT_TRUE(f);
    const auto k1 = rowsFor(*f, "MK1");
    ASSERT_EQ(k1.size(), 1u);
    EXPECT_EQ(k1[0].mid(20, 4), (QStringList{"NA", "NO", "NA", "NA"}));
    EXPECT_EQ(rowsFor(*f, "K2").size(), 1u);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.VEVEVED_FIN_CODE").toLongLong(), 2);

    // Without an MCX row of PARA the file says so and nothing is stored anew.
    db().exec("UPDATE SYSADM.PARA SET EXCHANGE = 'NCDEX'");
    db().exec("DELETE FROM SYSADM.VEVEVED_FIN_CODE");
    ui().clearShown();
    EXPECT_FALSE(show(true, ncdex).has_value());
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_TRUE(ui().messages[0].text.contains("MCX"));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.VEVEVED_FIN_CODE").toLongLong(), 0);
}

TEST_P(FinBankCommodityLedger, FirmProfiles)
{
    insert("SYSADM.SHORT_RPT", {{"PARTY_CD", "K1"}, {"WDATE", kDay1}, {"FDR_BAL", 5}, {"FDRTP_BAL", 6}, {"BGTP_BAL", 7}, {"PHY_STOCK_VAR", 8}});
    insert("SYSADM.PARTYTRN", {{"PARTY_CD", "K1"}, {"WDATE", kDay1}, {"BILLNO", "DLY001"}, {"DEBIT", 500}});
    insert("SYSADM.PARTYTRN", {{"PARTY_CD", "K1"}, {"WDATE", kDay2}, {"BILLNO", "OPT001"}, {"CREDIT", 50}});
    struct Case {
        const char* company;
        QStringList expected;  // B, C, BG, FDR of K1 on day 1
    };
    const Case cases[] = {
        {"MERIDIAN STOCK BROKING", {"900", "1200", "0", "1000"}},
        {"VANDU COMMODITIES", {"1400", "1700", "7", "1011"}},  // the day's bill out of B
        {"PELKO SHARES", {"900", "1200", "0", "1000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.company);
        s().gCompanyName = c.company;
        auto f = show(false, period(kDay3, "MCX"));
        ASSERT_TRUE(f);
        const auto k1 = rowsFor(*f, "MK1");
        ASSERT_FALSE(k1.empty());
        EXPECT_EQ((QStringList{k1[0][7], k1[0][8], k1[0][12], k1[0][13]}), c.expected);
    }
}

}  // namespace

TAMVEX_ON_ENGINES(FinBankCommodityLedger);
