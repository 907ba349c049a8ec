// The first layout of the client ledger file (13 columns) and its Pelko and Corvel variant,
// capital market and commodity, on both engines.
#include "FinBankFixture.h"

using namespace tamvex;
using namespace tamvex::test::finbank;

namespace {

class FinBankFirstLayout : public FinBankTest {
protected:
    void SetUp() override
    {
        FinBankTest::SetUp();
        client("C1", {{"SHORTNM", "U1"}, {"ITAXNO", "AAAPC1111C"}, {"MGNCODE", "M1"}});
        client("C3", {{"ITAXNO", QVariant()}});
        client("C4");
        balance("DRCRCODE_MARGIN", "C1", kDay1, 1000.25);
        balance("DRCRCODE", "C1", kDay1, 900);
        balance("DRCRCODE_MARGIN_PRO", "C1", kDay1, 0.1);
        balance("DRCRCODE_PRO", "C1", kDay1, 0.2);
        balance("E_CODE", "C1", kDay1, 50);
        balance("E_CODE", "X8", kDay1, 70);  // no client master: left out
        balance("DRCRCODE_MARGIN", "X9", kDay2, -30);
        balance("DRCRCODE", "X9", kDay2, -30);
        balance("DRCRCODE_MARGIN", "C3", kDay2, 0);
        balance("DRCRCODE_MARGIN", "C4", kDay2, 0);
        insert("SYSADM.FOBILL", {{"CLIENTID", "C3"}, {"BDATE", QDate(2024, 1, 5)}});
        insert("SYSADM.CM_SETTLED_CLIENTS", {{"CODE", "C1"}, {"TRADE_DATE", QDate(2023, 3, 1)}});
        insert("SYSADM.CM_SETTLED_CLIENTS", {{"CODE", "C1"}, {"TRADE_DATE", kDay2}});
        for (const auto& [type, amount] : {std::pair{"FDR", 50000}, {"BG", 20000}})
            insert("SYSADM.FDRBG", {{"WDATE", kDay1}, {"CODE", "C1"}, {"BAL", amount}, {"EXCH", "NSE"}, {"TYPE", type}});
    }
    LedgerFile show(bool pelko = false) { return showFirstLayout(s(), period(), parameters, pelko); }
};

TEST_P(FinBankFirstLayout, CapitalMarketFile)
{
    const LedgerFile f = show();
    ASSERT_EQ(f.captions.size(), 13);
    // X9 has no client-master row: under its own code, after C1 (U1 sorts last of the
    // non-zero rows), the nil row of the active C3 at the end; C4 is not active.
    expectExported(f, period(), "ledger_first_nse.csv");
}

TEST_P(FinBankFirstLayout, FirmRules)
{
    struct Case {
        const char* company;
        bool pelko;
        QStringList expected;  // columns 7 to 10 of C1 on day 1
    };
    const Case cases[] = {
        {"MERIDIAN STOCK BROKING", false, {"1050.35", "900.2", "0", "0"}},
        {"QZC INVESTMENTS", false, {"-48949.65", "-49099.8", "20000", "50000"}},
        {"PELKO SHARES", true, {"950.2", "900.2", "0", "0"}},  // A from DRCRCODE
        {"CORVEL FINANCE", true, {"1050.35", "900.2", "0", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.company);
        s().gCompanyName = c.company;
        const auto rows = rowsFor(show(c.pelko), "U1");
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].mid(6, 4), c.expected);
        EXPECT_EQ(rows[0][12], "01-03-2023");  // the latest settlement on or before the day, however old
    }
}

TEST_P(FinBankFirstLayout, CommodityFile)
{
    s().gDbMode = "COM";
    ddl::createTable(db(), "SYSADM", "COBILL", "CLIENTID VARCHAR2(20), BDATE DATE, EXCHANGE VARCHAR2(10)");
    insert("SYSADM.PARTYMST_FIXES", {{"PARTY_CD", "C1"}, {"EXCHANGE", "MCX"}, {"SHORTCODE", "MC1"}});
    insert("SYSADM.PARTYMST_FIXES", {{"PARTY_CD", "C3"}, {"EXCHANGE", "NCDEX"}});
    ensureTable(s(), kComSettledClients);
    insert("SYSADM.COM_SETTLED_CLIENTS", {{"CODE", "C1"}, {"TRADE_DATE", kDay1}});
    const auto rows = rowsOf(show());
    ASSERT_EQ(rows.size(), 1u);  // only the client with an MCX row
    EXPECT_EQ(rows[0], (QStringList{"AAACM1234K", "12-08-2024", "MC1", "AAAPC1111C", "NAME OF C1", "NON MTF", "1000.35", "900.2",
                                    "0", "0", "0", "0", "12-08-2024"}));
}

TEST_P(FinBankFirstLayout, PeriodWithoutDays)
{
    for (const QDate& to : {QDate(), QDate(2024, 8, 11)}) {
        const LedgerFile f = showFirstLayout(s(), period(to), parameters, false);
        EXPECT_EQ(f.captions.size(), 13);
        EXPECT_TRUE(f.rows.empty());
    }
}

}  // namespace

TAMVEX_ON_ENGINES(FinBankFirstLayout);
