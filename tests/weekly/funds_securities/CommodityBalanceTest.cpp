// The weekly balance of the commodity exchanges, from the capital-market back office and
// in commodity mode, the firm variants, the commodity securities and physical positions,
// and the upload files, on both engines.
#include "FundsFixture.h"
#include "core/schema/import_tables/ClearingImportTables.h"
#include "core/session/Settings.h"
#include "platform/ui/ScriptedUi.h"
#include "weekly/funds_securities/balance/BalanceShow.h"
#include "weekly/funds_securities/balance/CommoditySecurities.h"
#include "weekly/funds_securities/upload/UploadFiles.h"

using namespace tamvex;
using namespace tamvex::test::funds;

namespace {

class CommodityBalance : public FundsTest {
protected:
    void SetUp() override
    {
        FundsTest::SetUp();
        s().gComDbUser = "COMM";
        scrip("S1", "INE001A01011");
        rate("S1", 100.0, 50.0);
        for (const char* x : {"MCX", "NCDEX", "ICEX", "NMCE"})
            insert("COMM.PARA", {{"EXCHANGE", x}, {"NSETRDID", QString("%1-ID").arg(x)}});
        // K1 with balances, securities and a settlement; K2 nil and opened in the period;
        // K3 without a registration for the exchanges.
        for (const char* owner : {"SYSADM", "COMM"}) {
            client("K1", {{"PAR_NAME", "KAMAL DESAI"}, {"BRANCHIND", "AHD"}}, owner);
            client("K2", {{"INTRODATE", QDate(2024, 6, 1)}, {"ITAXNO", QVariant()}}, owner);
            client("K3", {}, owner);
        }
        for (const char* code : {"K1", "K2"})
            for (const char* x : {"MCX", "NCDEX", "ICEX", "NMCE"})
                insert("COMM.PARTYMST_FIXES", {{"PARTY_CD", code}, {"EXCHANGE", x}, {"SHORTCODE", QString("S") + code}});
        balance("K1", 800, "MCXCOMBAL", 300);
        db().exec("UPDATE SYSADM.DRCRCODE SET NCDEXBAL = 200, ICEXBAL = 100.5, NMCEBAL = -5 WHERE CODE = 'K1'");
        balance("K2", 0);
        balance("K3", 50, "MCXCOMBAL", 50);
        insert("SYSADM.DEMATLGR", {{"TRXTYPE", "C"}, {"CLIENTCD", "K1"}, {"SCRIPCD", "S1"}, {"CREDIT", 5.4}, {"DDATE", kAsOn}});
        insert("SYSADM.SECURITYDEPOSIT", {{"CLIENTCD", "K1"}, {"SCRIPCD", "S1"}, {"DQTYCREDIT", 2.0}, {"TRXDATE", kAsOn}});
        insert("SYSADM.CM_SETTLED_CLIENTS", {{"CODE", "K1"}, {"TRADE_DATE", QDate(2024, 8, 1)}});
        calculated();
    }
    fundsec::BalanceResult show(const fundsec::BalanceRequest& r, const fundsec::FundsParameters& p = {})
    {
        auto result = fundsec::showBalance(s(), p, r);
        if (!result) throw std::logic_error("nothing shown");
        return *result;
    }
    static QStringList clientRow(const fundsec::BalanceResult& b, int i)
    {
        return b.sheet.rows[size_t(b.sheet.rowCount() - b.clientRows + i)].mid(1);
    }
};

}  // namespace

TEST_P(CommodityBalance, ExchangesFromTheCapitalMarket)
{
    fundsec::BalanceRequest r = request("MCXCOM");
    r.includeNil = true;
    fundsec::BalanceResult mcx = show(r);
    EXPECT_EQ(mcx.memberId, "MCX-ID");
    EXPECT_EQ(mcx.sheet.cols, 15);
    EXPECT_EQ(mcx.sheet.fixedRows, 2);
    EXPECT_EQ(mcx.sheet.text(1, 4), "Fund Balance(MCX)");
    ASSERT_EQ(mcx.clientRows, 2);
    EXPECT_EQ(clientRow(mcx, 0), QStringList({"KAMAL DESAI", "K1", "ABCDE1234F", "300.00", "800.00", "1", "7", "1", "2",
                                              "200.00", "0", "0", "0.00", "01-AUG-24"}));
    EXPECT_EQ(clientRow(mcx, 1), QStringList({"NAME OF K2", "K2", "NNNNN1111N", "0.00", "0.00", "0", "0", "0", "0", "0.00", "0",
                                              "0", "0.00", "NA"}));

    r.exchange = "NCDEX";
    r.includeNil = false;
    fundsec::FundsParameters p;
    p.en7DaysClient = "X";
    fundsec::BalanceResult ncdex = show(r, p);
    EXPECT_EQ(ncdex.memberId, "NCDEX-ID");
    EXPECT_EQ(ncdex.sheet.fixedRows, 1);
    EXPECT_EQ(clientRow(ncdex, 0).mid(0, 5), QStringList({"KAMAL DESAI", "SK1", "ABCDE1234F", "200.00", "800.00"}));
    EXPECT_EQ(clientRow(ncdex, 0).last(), "01/08/2024");

    r.exchange = "ICEX";
    r.includeBranch = true;
    fundsec::BalanceResult icex = show(r);
    EXPECT_EQ(icex.sheet.cols, 17);
    EXPECT_EQ(icex.sheet.text(0, 16), "BRANCH");
    EXPECT_EQ(clientRow(icex, 0).mid(0, 5), QStringList({"16/08/2024", "KAMAL DESAI", "K1", "ABCDE1234F", "100.50"}));
    EXPECT_EQ(clientRow(icex, 0).last(), "AHD");

    // NMCE keeps both heading rows, its own fund-balance heading among them.
    r = request("NMCE");
    fundsec::BalanceResult nmce = show(r);
    EXPECT_EQ(nmce.sheet.fixedRows, 2);
    EXPECT_EQ(nmce.sheet.text(1, 4), "Fund Balance(NMCE)");
    EXPECT_EQ(nmce.sheet.text(1, 14), "Last balance settlement date");
    EXPECT_EQ(clientRow(nmce, 0)[3], "-5.00");

    // Kavro: the margin table and no pledged figures; a client without the table's row is no client.
    s().gCompanyName = "KAVRO SECURITIES";
    balance("K1", 10, "MCXCOMBAL", 10, "DRCRCODE_MARGIN");
    fundsec::BalanceResult kavro = show(request("MCXCOM"));
    EXPECT_EQ(kavro.balanceTable, "DRCRCODE_MARGIN");
    EXPECT_EQ(clientRow(kavro, 0).mid(3, 8), QStringList({"10.00", "10.00", "1", "7", "0", "0", "0.00", "0"}));
}

TEST_P(CommodityBalance, PhysicalCommoditiesOfTheFirmsLikeVan)
{
    s().gCompanyName = "VANTAGE COMMODITIES";
    db().exec("UPDATE COMM.PARTYMST SET BRANCHIND = 'HO' WHERE PAR_CODE IN ('K1', 'K2')");
    client("PUR1", {{"BRANCHIND", "PURCHASE"}}, "COMM");
    const auto entry = [&](const char* party, const char* counter, const char* symbol, const char* side, double qty,
                           const QDate& day = kAsOn) {
        insert("COMM.PHY_ENTRY", {{"PARTY_CD", party}, {"CONTRACODE", counter}, {"EXCHANGE", "PHY"}, {"ENTRYDATE", day},
                                  {"SYMBOL", symbol}, {"BUYSELL", side}, {"QTY", qty}});
    };
    entry("K1", "PUR1", "GOLD", "BUY", 10);
    entry("PUR1", "K1", "GOLD", "SELL", 10);  // nets K1's gold to 0
    entry("K1", "PUR1", "SILVER", "SELL", 4);
    entry("K1", "PUR1", "COPPER", "BUY", 1);
    entry("K2", "PUR1", "ZINC", "BUY", 3);
    entry("K2", "PUR1", "LEAD", "BUY", 3, QDate(2024, 3, 31));  // before the financial year
    s().settings().setValue("Firms/PhysicalExcludedParties", "K9, K2");
    fundsec::BalanceRequest r = request("MCXCOM");
    r.includeNil = true;
    fundsec::BalanceResult b = show(r);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.SECURITY_FUND").toInt(), 2);
    ASSERT_EQ(b.clientRows, 2);  // K2's commodities are left out: a nil row
    EXPECT_EQ(clientRow(b, 0)[10], "2");
    EXPECT_EQ(clientRow(b, 1)[10], "0");
    EXPECT_EQ(fundsec::PHY_DATA(s(), r), 1);

    // A client whose only figure is its commodities is reported.
    s().settings().setValue("Firms/PhysicalExcludedParties", "");
    db().exec("DELETE FROM SYSADM.DEMATLGR");
    db().exec("DELETE FROM SYSADM.SECURITYDEPOSIT");
    db().exec("UPDATE SYSADM.DRCRCODE SET BAL = 0, MCXCOMBAL = 0");
    r.includeNil = false;
    b = show(r);
    ASSERT_EQ(b.clientRows, 2);
    EXPECT_EQ(clientRow(b, 1)[1], "K2");
    EXPECT_EQ(clientRow(b, 1)[10], "1");
}

TEST_P(CommodityBalance, TheVanduVariant)
{
    s().gCompanyName = "VANDU COMMODITIES";
    insert("SYSADM.PARA_FIXES", {{"EXCHANGE", "MCXCO"}, {"NSETRDID", "V-MCX"}});
    db().exec("UPDATE SYSADM.PARTYMST SET SHORTNM = 'SHORT3' WHERE PAR_CODE = 'K3'");
    insert("SYSADM.PARTYMST_FIXES", {{"PARTY_CD", "K3"}, {"EXCHANGE", "MCX"}, {"ENABLEFLAG", "Closed"}});
    fundsec::BalanceRequest r = request("MCXCOM");
    r.includeNil = true;
    fundsec::FundsParameters p;
    p.en7DaysClient = "X";
    s().gInclClosed = "Y";
    fundsec::BalanceResult b = show(r, p);
    EXPECT_EQ(b.memberId, "V-MCX");
    // The owner's client master and short names; nil and balance rows in code order.
    ASSERT_EQ(b.clientRows, 3);
    EXPECT_EQ(clientRow(b, 0)[1], "K1");
    EXPECT_EQ(clientRow(b, 1)[1], "K2");
    EXPECT_EQ(clientRow(b, 2)[1], "SHORT3");
    EXPECT_EQ(clientRow(b, 1).last(), "01-JAN-00");
    // Closed by the exchange row, and a client without one, are left out with INCL_CLOSED "N".
    s().gInclClosed = "N";
    insert("SYSADM.PARTYMST_FIXES", {{"PARTY_CD", "K1"}, {"EXCHANGE", "MCX"}});
    b = show(r, p);
    ASSERT_EQ(b.clientRows, 1);
    EXPECT_EQ(clientRow(b, 0)[1], "K1");

    r.exchange = "NCDEX";
    s().gInclClosed = "Y";
    b = show(r, p);
    EXPECT_EQ(clientRow(b, 1).last(), "01/01/1900");
}

TEST_P(CommodityBalance, UploadFilesAsGoldenFiles)
{
    fundsec::BalanceRequest r = request("NCDEX");
    r.includeNil = true;
    const fundsec::BalanceResult ncdex = show(r);
    const auto n = fundsec::exportForUpload(s(), &ncdex, {"NCDEX", r.asOnText, false});
    ASSERT_TRUE(n);
    EXPECT_TRUE(n->endsWith("/NCDEX_NCDEX-ID_WEEKLYDAYWISE_FUNDSECBAL_16082024.csv"));
    expectGolden(*n, "ncdex_upload.csv");

    r.exchange = "ICEX";
    const fundsec::BalanceResult icex = show(r);
    const auto i = fundsec::exportForUpload(s(), &icex, {"ICEX", r.asOnText, false});
    ASSERT_TRUE(i);
    EXPECT_TRUE(i->endsWith("/ICEX-ID_CFSC_160824.csv"));
    expectGolden(*i, "icex_upload.csv");
}

TEST_P(CommodityBalance, CommodityModeReadsItsOwnBackOffice)
{
    Session& x = s();
    x.gDbMode = "COM";
    x.USER = "COMM";
    ddl::createTable(db(), "COMM", "SECURITYDEPOSIT",
                     "CLIENTCD VARCHAR2(20), SCRIPCD VARCHAR2(20), TRXDATE DATE, DQTYCREDIT NUMBER(15,3), DQTYDEBIT NUMBER(15,3),"
                     " REFNO VARCHAR2(20)");
    TABLECREATE(x);
    fundsec::ensureFundsSecuritiesSchema(x);
    scrip("S1", "INE001A01011", {}, "COMM");
    insert("COMM.RATEFILE", {{"RATE_CODE", "S1"}, {"RATE_DATE", kRateDay}, {"CLOS", 10.0}, {"RATE_VAR", 30.0}});
    insert("COMM.SECURITYDEPOSIT", {{"CLIENTCD", "K1"}, {"SCRIPCD", "S1"}, {"DQTYCREDIT", 3.0}, {"TRXDATE", kAsOn}});
    insert("COMM.SECURITYDEPOSIT", {{"CLIENTCD", "K2"}, {"SCRIPCD", "S1"}, {"DQTYDEBIT", 1.0}, {"TRXDATE", kAsOn}});
    ensureTable(x, kComSettledClients);
    insert("COMM.DRCRCODE", {{"WDATE", kAsOn}, {"CODE", "K1"}, {"BAL", 75.0}, {"MCXBAL", 70.0}});
    calculated();
    insert("COMM.COM_SETTLED_CLIENTS", {{"CODE", "K1"}, {"TRADE_DATE", QDate(2024, 8, 9)}});
    insert("COMM.COBILL", {{"CLIENTID", "K2"}, {"BDATE", kAsOn}, {"EXCHANGE", "MCX"}});

    fundsec::BalanceRequest r = request("MCX");
    r.includeNil = true;
    fundsec::BalanceResult b = show(r);
    EXPECT_EQ(b.memberId, "MCX-ID");
    // Deposits held ("N") at the commodity rate, K2's negative deposit kept.
    EXPECT_EQ(db().rows("SELECT CODE, PLEDGEABLE, STOCK, RATE, VAR, STOCKVAL FROM COMM.SECURITY_FUND ORDER BY CODE").size(), 2u);
    ASSERT_EQ(b.clientRows, 2);
    EXPECT_EQ(clientRow(b, 0), QStringList({"KAMAL DESAI", "K1", "ABCDE1234F", "70.00", "75.00", "1", "3", "0", "0", "0.00", "0",
                                            "0", "0.00", "09-AUG-24"}));
    EXPECT_EQ(clientRow(b, 1).mid(1, 7), QStringList({"K2", "NNNNN1111N", "0.00", "0.00", "1", "-1", "0"}));
    r.ignoreNegative = true;
    r.includeNil = false;
    b = show(r);
    EXPECT_EQ(b.clientRows, 1);
}

TEST_P(CommodityBalance, CommoditySecuritiesOfTheNseDatabase)
{
    db().ensureOwner("NSEDB");
    ddl::createTable(db(), "NSEDB", "SHAREMST", "SH_CODE VARCHAR2(20), SH_NAME VARCHAR2(100), ISINCODE VARCHAR2(20)");
    ddl::createTable(db(), "NSEDB", "RATEFILE", "RATE_CODE VARCHAR2(20), RDATE DATE, CLOS NUMBER(15,4), RATE_VAR NUMBER(15,4)");
    ddl::createTable(db(), "NSEDB", "CLGRATE", "CLG_SCRIPCD VARCHAR2(20), CDATE DATE, CLG_RATE NUMBER(15,4), RATE_VAR NUMBER(15,4)");
    ASSERT_TRUE(s().db().hasOwner("NSEDB"));
    insert("NSEDB.SHAREMST", {{"SH_CODE", "S1"}, {"SH_NAME", "NSE ONE"}, {"ISINCODE", "INE001A01011"}});
    insert("NSEDB.SHAREMST", {{"SH_CODE", "S2"}, {"SH_NAME", "NSE TWO"}, {"ISINCODE", "INE002A01012"}});
    insert("NSEDB.RATEFILE", {{"RATE_CODE", "S1"}, {"RDATE", kRateDay}, {"RATE_VAR", 12.0}});
    insert("NSEDB.CLGRATE", {{"CLG_SCRIPCD", "S1"}, {"CDATE", kRateDay}, {"CLG_RATE", 10.0}, {"RATE_VAR", 50.0}});
    insert("SYSADM.SECURITYDEPOSIT", {{"CLIENTCD", "K2"}, {"SCRIPCD", "S2"}, {"DQTYCREDIT", 4.0}, {"TRXDATE", kAsOn}});
    s().gNseLink = "NSEDB";
    fundsec::BalanceRequest r = request("MCX");
    EXPECT_EQ(fundsec::SEC_COM(s(), r), 2);
    EXPECT_EQ(fundsec::SEC_COM(s(), r), 2);  // a second run leaves the same rows
    QStringList rows;
    for (const Row& row : db().rows("SELECT CODE, SH_NAME, STOCK, RATE, VAR, STOCKVAL, VALUE2 FROM SYSADM.SECURITY_FUND ORDER BY CODE"))
        rows << QString("%1 %2 %3 %4 %5 %6 %7").arg(row.text(0), row.text(1), row.text(2), row.text(3), row.text(4), row.text(5),
                                                  row.isNull(6) ? "-" : row.text(6));
    // STOCKVAL without haircut; the closing row's haircut counts; no rate: 0.
    EXPECT_EQ(rows, QStringList({"K1 NSE ONE 2 10 12 20 -", "K2 NSE TWO 4 0 0 0 -"}));
    EXPECT_EQ(s().gAsOnDate, "14-08-2024");
}

TAMVEX_ON_ENGINES(CommodityBalance);
