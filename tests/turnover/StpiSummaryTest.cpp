// The STPI summary on both engines: the equity rows always there, the firm's own codes, the
// interest-rate split of the currency trades, brokerage without turnover for trades that are
// not confirmed, the bills beside the trades, the code sets without NULLs, the custodial row.
#include <gtest/gtest.h>

#include "StpiFixture.h"

using namespace tamvex;
using namespace tamvex::test;
using stpi::StpiRow;

namespace {

class StpiSummaryTest : public StpiDbTest {};

double amount(const std::optional<double>& v) { return v.value_or(-999); }

}  // namespace

TEST_P(StpiSummaryTest, ARangeWithoutBusinessGivesTheFourEquityRowsEmpty)
{
    scripSum("C1", "N", "NN2024090", 10, 1000, QDate(2024, 7, 1));  // outside the quarter
    foTrade("C1", QVariant(), "11", 5, 1, 100);                      // a trade...
    db().exec("UPDATE SYSADM.FOTRNMAST SET TRADE_DATE = :D", {{"D", QDate(2024, 3, 31)}});  // ...of the day before
    const std::vector<StpiRow> rows = stpi::stpiSummary(s(), quarter("P1"));
    ASSERT_EQ(rows.size(), 4u);
    for (const auto& [segment, type] : {std::pair{"EQUITY_NSE", "CLIENT"}, {"EQUITY_NSE", "PROP"}, {"EQUITY_BSE", "CLIENT"},
                                        {"EQUITY_BSE", "PROP"}}) {
        const StpiRow* r = find(rows, segment, type);
        ASSERT_TRUE(r) << segment << " " << type;
        EXPECT_FALSE(r->brok || r->turnover || r->nsetax || r->sebiFee) << segment << " " << type;
        EXPECT_EQ(amount(r->clearingCharges), 0);
        EXPECT_EQ(amount(r->ipf), 0);
    }
    // Empty dates match nothing either.
    EXPECT_EQ(stpi::stpiSummary(s(), {QDate(), QDate(), "P1"}).size(), 4u);
}

TEST_P(StpiSummaryTest, OwnCodesAreSplitAtCommasWithoutTrimming)
{
    scripSum("A1", "N", "NN2024090", 10, 1000);
    scripSum("B2", "N", "NN2024090", 20, 2000);
    scripSum("B2", "B", "BG2024090", 40, 4000);
    scripSum("C3", "N", "NW2024090", 80, 8000);
    scripSum("C3", "N", "NX2024090", 7, 700);      // a settlement type the return does not count
    scripSum("NSECLG", "N", "NN2024090", 5, 500);  // the station's own account
    scripSum("H1", "N", "NN2024090", 3, 300);      // an equity account the firm leaves out
    exclude("H", "H1");
    exclude("H", nullptr);  // an empty code excludes nothing

    struct Case {
        const char* pro;
        double nseClientBrok, nseProBrok, bseClientBrok, bseProBrok;
    };
    // BROK adds one rupee of sale brokerage per SCRIPSUM row.
    const Case cases[] = {
        {"A1,B2", 81, 32, 0, 41},        // both codes are the firm's
        {"A1, B2", 102, 11, 41, 0},      // " B2" is no code of the data: B2 stays a client
        {"A1,,B2", 81, 32, 0, 41},       // an empty part is no code
        {"", 113, -999, 41, -999},       // no own codes: the own rows sum nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pro);
        const std::vector<StpiRow> rows = stpi::stpiSummary(s(), quarter(c.pro));
        ASSERT_EQ(rows.size(), 4u);
        EXPECT_EQ(amount(find(rows, "EQUITY_NSE", "CLIENT")->brok), c.nseClientBrok);
        EXPECT_EQ(amount(find(rows, "EQUITY_NSE", "PROP")->brok), c.nseProBrok);
        EXPECT_EQ(amount(find(rows, "EQUITY_BSE", "CLIENT")->brok), c.bseClientBrok == 0 ? -999 : c.bseClientBrok);
        EXPECT_EQ(amount(find(rows, "EQUITY_BSE", "PROP")->brok), c.bseProBrok == 0 ? -999 : c.bseProBrok);
    }
    const std::vector<StpiRow> rows = stpi::stpiSummary(s(), quarter("A1,B2"));
    const StpiRow* client = find(rows, "EQUITY_NSE", "CLIENT");
    EXPECT_DOUBLE_EQ(amount(client->turnover), 8000);
    EXPECT_DOUBLE_EQ(amount(client->nsetax), 0.5);
    EXPECT_DOUBLE_EQ(amount(client->sebiFee), 0.25);
}

TEST_P(StpiSummaryTest, CurrencyTradesSplitByInstrumentAndOnlyConfirmedTradesAddTurnover)
{
    db().exec("INSERT INTO CURR.CUPARA (EXCHANGE, PROCODE, COMCMID) VALUES (NULL, 'PRO1', NULL), ('BSE', NULL, 'CMB')");
    currencyTrade("C1", "NSE", "FUTCUR", "11", 2, 10, 83.5);     // non-IRF, confirmed
    currencyTrade("C1", "NSE", "OPTCUR", "22", -3, 5, 1.25);     // non-IRF, brokerage only
    currencyTrade("C2", "NSE", "FUTIRC", "11", 4, -2, 99, 2000);  // IRF
    currencyTrade("C2", "NSE", "FUT", "11", 50, 1, 1);           // too short for either group
    currencyTrade("PRO1", "BSE", "FUTCUR", "11", 1, 1, 80);       // own business at the BSE
    currencyTrade("CMB", "BSE", "FUTCUR", "11", 9, 1, 80);        // the BSE clearing code
    currencyTrade("CMB", "NSE", "FUTCUR", "11", 6, 1, 80);        // ...is a client at the NSE
    currencyBill("C1", "NSE", 1.5, 2.5, 3.5, 4.5);
    currencyBill("C2", "NSE", 0.5, 0.5, 0.5, 0.5);
    currencyBill("C3", "BSE", 9, 9, 9, 9);  // a bill without trades of its row
    currencyBill("C4", nullptr, 7, 7, 7, 7);

    const std::vector<StpiRow> rows = stpi::stpiSummary(s(), quarter());
    const StpiRow* nse = find(rows, "CDS_NSE", "CLIENT");
    ASSERT_TRUE(nse);
    EXPECT_DOUBLE_EQ(amount(nse->brok), 2 + 3 + 6);
    EXPECT_DOUBLE_EQ(amount(nse->turnover), 10 * 83.5 * 1000 + 80 * 1000);
    EXPECT_DOUBLE_EQ(amount(nse->nsetax), 2);
    EXPECT_DOUBLE_EQ(amount(nse->clearingCharges), 3);
    EXPECT_DOUBLE_EQ(amount(nse->sebiFee), 4);
    EXPECT_DOUBLE_EQ(amount(nse->ipf), 5);
    const StpiRow* irf = find(rows, "CDS_NSEIRF", "CLIENT");
    ASSERT_TRUE(irf);
    EXPECT_DOUBLE_EQ(amount(irf->brok), 4);
    EXPECT_DOUBLE_EQ(amount(irf->turnover), 2 * 99 * 2000);
    EXPECT_DOUBLE_EQ(amount(irf->nsetax), 2) << "the bills are not split by instrument";
    const StpiRow* bsePro = find(rows, "CDS_BSE", "PRO");
    ASSERT_TRUE(bsePro);
    EXPECT_DOUBLE_EQ(amount(bsePro->turnover), 80000);
    EXPECT_FALSE(bsePro->nsetax) << "trades without a bill: empty charges";
    EXPECT_FALSE(find(rows, "CDS_BSE", "CLIENT")) << "the BSE clearing code is no client there";
    EXPECT_FALSE(find(rows, "CDS_BSEIRF", "CLIENT"));
    EXPECT_FALSE(find(rows, "CDS_NSE", "PRO"));
    EXPECT_EQ(rows.size(), 4u + 3u);
}

TEST_P(StpiSummaryTest, DerivativesRowsTakeTheirExchangesBillsAndLeaveEmptyCodesAlone)
{
    // No clearing-member code anywhere (FOCMID NULL) and the own code in PARAMETERS.
    db().exec("INSERT INTO SYSADM.PARA (COMPANY, EXCHANGE, FOCMID) VALUES ('NAVKAR SHARES LTD', 'NFO', NULL)");
    db().exec("INSERT INTO SYSADM.PARAMETERS (EXCHANGE, FOPROCODE) VALUES (NULL, 'FPRO')");
    db().exec("INSERT INTO SYSADM.PARA_FIXES (EXCHANGE, FOCMID) VALUES ('BFO', 'BCM')");
    foTrade("C1", QVariant(), "11", -7, 10, 250);
    foTrade("C1", QVariant(), "BF", 3, 10, 250);
    foTrade("C1", "BFO", "11", 2, -4, 100);
    foTrade("BCM", "BFO", "11", 2, -4, 100);
    foTrade("FPRO", QVariant(), "11", 1, 2, 50);
    foBill("C1", "NFO", 1, 2, 3, 4);
    foBill("C1", "BFO", 10, 20, 30, 40);
    foBill("C1", QVariant(), 100, 100, 100, 100);  // no exchange: no row
    foBill("FPRO", "NFO", 0.5, 0.5, 0.5, 0.5);
    exclude("X", "C9");

    const std::vector<StpiRow> rows = stpi::stpiSummary(s(), quarter());
    const StpiRow* nse = find(rows, "FNO_NSE", "CLIENT");
    ASSERT_TRUE(nse);
    EXPECT_DOUBLE_EQ(amount(nse->brok), 10);
    EXPECT_DOUBLE_EQ(amount(nse->turnover), 2500);
    EXPECT_DOUBLE_EQ(amount(nse->nsetax), 1);
    EXPECT_DOUBLE_EQ(amount(nse->clearingCharges), 4);  // TAX3
    EXPECT_DOUBLE_EQ(amount(nse->sebiFee), 2);          // TAX1
    EXPECT_DOUBLE_EQ(amount(nse->ipf), 3);              // TAX2
    const StpiRow* bse = find(rows, "FNO_BSE", "CLIENT");
    ASSERT_TRUE(bse);
    EXPECT_DOUBLE_EQ(amount(bse->brok), 2) << "the BSE clearing code is left out";
    EXPECT_DOUBLE_EQ(amount(bse->nsetax), 10);
    const StpiRow* pro = find(rows, "FNO_NSE", "PRO");
    ASSERT_TRUE(pro);
    EXPECT_DOUBLE_EQ(amount(pro->turnover), 100);
    EXPECT_DOUBLE_EQ(amount(pro->nsetax), 0.5);
    EXPECT_FALSE(find(rows, "FNO_BSE", "PRO"));

    // An excluded client counts in no derivatives row.
    exclude("X", "C1");
    const std::vector<StpiRow> without = stpi::stpiSummary(s(), quarter());
    EXPECT_FALSE(find(without, "FNO_NSE", "CLIENT"));
    EXPECT_FALSE(find(without, "FNO_BSE", "CLIENT"));
}

TEST_P(StpiSummaryTest, CustodialRowSumsChargesBesideTheTransactionChargeLedger)
{
    insertRow(db(), "SYSADM.CUST_FOCHARGES", {{"CLIENTCD", "CU1"}, {"TRADE_DATE", day()}, {"BROK", -12.0}, {"TURNOVER", 5000.0},
                                              {"SEBI_CHRG", 0.75}});
    insertRow(db(), "SYSADM.CUST_FOCHARGES", {{"CLIENTCD", "CNSE"}, {"TRADE_DATE", QDate(2023, 1, 2)}, {"BROK", 1.0}});
    const auto ledger = [&](const char* party, const char* etax, double credit) {
        insertRow(db(), "SYSADM.PARTYTRN", {{"PARTY_CD", party}, {"VALUE_DATE", day()}, {"TRN_TYPE", "F"}, {"SCRIPCD", "FTRNX"},
                                            {"ETAX_CLIENT", etax}, {"CREDIT", credit}});
    };
    ledger("NSETRX", "CU1", 2.5);
    ledger("CGST01", "CU1", 100);  // a GST line
    ledger("NSETRX", "CNSE", 100);  // the pool account is no custodial client
    const std::vector<StpiRow> rows = stpi::stpiSummary(s(), quarter());
    const StpiRow* cust = find(rows, "FNO_NSE", "CLIENT_CUST");
    ASSERT_TRUE(cust);
    EXPECT_DOUBLE_EQ(amount(cust->brok), 12);
    EXPECT_DOUBLE_EQ(amount(cust->turnover), 5000);
    EXPECT_DOUBLE_EQ(amount(cust->nsetax), 2.5);
    EXPECT_DOUBLE_EQ(amount(cust->sebiFee), 0.75);
    EXPECT_DOUBLE_EQ(amount(cust->clearingCharges), 0);
    EXPECT_EQ(rows.size(), 5u);
}

TAMVEX_ON_ENGINES(StpiSummaryTest);
