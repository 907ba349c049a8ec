// The pledged stock work table by firm variant, the balances, the statement lines and the
// per-client PDF export, on a few clients.
#include <QDir>
#include <QFile>

#include "core/rules/ReplaceRows.h"
#include "core/schema/BackOfficeSchema.h"
#include "core/screen/ScreenSupport.h"
#include "platform/db/Ddl.h"
#include "platform/ui/Report.h"
#include "pledge/PledgeFixture.h"
#include "pledge/statement/PledgeBalances.h"
#include "pledge/statement/PledgeStatement.h"
#include "pledge/statement/PledgeStock.h"
#include "pledge/statement/StatementClients.h"

namespace tamvex::test {
namespace {

class PledgeStatementTest : public PledgeDbTest {
protected:
    void SetUp() override
    {
        PledgeDbTest::SetUp();
        client("C1", "ANIL");
        client("C1S", "ANIL SUB");
        client("C2", "BINA");
        const QDate before = kAsOn.addDays(-3);
        // C1: a deposit of X, held X (partly through its sub-account), Z without rates, Y that nets to 0.
        deposit("C1", "X", 10, 0, before, {{"REFNO", "RIDED"}});
        lgr("C1", "X", "C", 0, 5, before);
        lgr("C1S", "X", "C", 0, 2, before, {{"MAINCODE", "C1"}});
        lgr("C1", "Z", "C", 0, 3, before);
        lgr("C1", "Y", "C", 4, 4, before);
        lgr("C1", "X", "C", 0, 50, kAsOn.addDays(1));  // after the as-on date
        lgr("C1", "X", "B", 6, 0, before, {{"SCROLLNO", "1"}});
        lgr("C1", "X", "L", 8, 0, before, {{"SCROLLNO", "PLCR"}});
        lgr("C1", "X", "L", 0, 3, kAsOn, {{"SCROLLNO", "PLUNREL"}});
        // C2: holdings without a deposit, and a pledge of Y.
        lgr("C2", "X", "C", 0, 7, before);
        lgr("C2", "Y", "L", 2, 0, before);
        client("PLGAC", "PLEDGEE BANK", {{"GROUPCODE", "Banks"}, {"GROUPLEVEL1", "Banks"}});
    }

    pledge::StatementOptions options(const QString& clients = {}) const
    {
        pledge::StatementOptions o;
        o.asOn = kAsOn;
        o.asOnText = "14-06-2024";
        o.rateDate = kRateDay;
        o.clients = clients;
        return o;
    }
    void buildStock(const pledge::StatementOptions& o)
    {
        const pledge::ListedClients clients = pledge::ListedClients::ofBox(s().db(), o.clients);
        const pledge::StockOptions stock{o.asOn, o.rateDate, o.includeL, o.qxpl, o.tvn, o.qxpl ? pledge::qxplLink(s()) : QString()};
        Transaction tx(s().db());
        RowReplace replace(s(), {"the pledge statement", "14-06-2024"});
        pledge::buildPledgedStock(s(), replace, stock, clients);
        tx.commit();
    }
    QStringList stock(const QDate& day = kAsOn)
    {
        return rows("SELECT CODE, SH_CODE, ISINCODE, PLEDGEABLE, STOCK, RATE, STOCKVAL, VALUE2, DPCODE, DPNAME FROM SYSADM.SECURITY_PLEDGE"
                    " WHERE WDATE = :D ORDER BY CODE, SH_CODE, PLEDGEABLE, STOCK",
                    {{"D", day}});
    }
    // One statement line: client, name, stock, rate, value, haircut value, pledged, pledged
    // value, balance, borrowing, pledgee.
    static QString line(const QVariantList& l)
    {
        QStringList cells;
        for (const char* f : {"CLIENTCD", "NAME", "STOCK", "CLOSPRICE", "STOCKVAL", "VALUATION2", "PLEDGE", "PLGVALUE", "BAL",
                              "BORROW", "PLG_DETAIL"}) {
            const QVariant v = l[pledge::statementFields().indexOf(QString::fromLatin1(f))];
            cells << (v.isNull() ? QString("-") : v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'f', 2) : v.toString());
        }
        return cells.join('=');
    }
};

TEST_P(PledgeStatementTest, StockRowsFollowTheVariantAndTheCollateralFilter)
{
    struct Case {
        const char* name;
        bool tvn, includeL;
        QStringList rows;
    };
    const Case cases[] = {
        // Held X of the client and its sub-account, at the closing rate (not the clearing
        // rate) with a 20% haircut; Z without rates; C2 without a deposit is left out.
        {"default", false, false,
         {"C1=X=INX000000001=N=7.00=100.00=700.00=140.00=-=-", "C1=X=INX000000001=Y=10.00=100.00=1000.00=200.00=-=-",
          "C1=Z=INZ000000001=N=3.00=0.00=0.00=-=-=-"}},
        // The pledge-account balance lets C2's holdings in; the open pledges are "Y" rows.
        {"default with L", false, true,
         {"C1=X=INX000000001=N=7.00=100.00=700.00=140.00=-=-", "C1=X=INX000000001=Y=5.00=100.00=500.00=100.00=-=-",
          "C1=X=INX000000001=Y=10.00=100.00=1000.00=200.00=-=-", "C1=Z=INZ000000001=N=3.00=0.00=0.00=-=-=-",
          "C2=X=INX000000001=N=7.00=100.00=700.00=140.00=-=-", "C2=Y=INY000000001=Y=2.00=50.00=100.00=10.00=-=-"}},
        // Beneficiary-account holdings, the haircut fraction taken twice.
        {"TVN", true, false,
         {"C1=X=INX000000001=N=6.00=100.00=600.00=24.00=-=-", "C1=X=INX000000001=Y=10.00=100.00=1000.00=40.00=-=-"}},
    };
    // C3: held X and a pledge of X released in full; no deposit, so no case lists it.
    client("C3", "CHAND");
    lgr("C3", "X", "C", 0, 9, kAsOn.addDays(-3));
    lgr("C3", "X", "L", 4, 0, kAsOn.addDays(-3));
    lgr("C3", "X", "L", 0, 4, kAsOn);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pledge::StatementOptions o = options();
        o.tvn = c.tvn;
        o.includeL = c.includeL;
        buildStock(o);
        EXPECT_EQ(stock(), c.rows);
    }
}

TEST_P(PledgeStatementTest, QxplReadsTheSecondBackOfficeAtItsClosingRates)
{
    db().ensureOwner("QX");
    ddl::createTable(db(), "QX", "DEMATLGR", kDematLgrLayout);
    ddl::createTable(db(), "QX", "SHAREMST", "SH_CODE VARCHAR2(20), SH_NAME VARCHAR2(100), ISINCODE VARCHAR2(20)");
    ddl::createTable(db(), "QX", "CLOSRATE", "ISINCODE VARCHAR2(20), WDATE DATE, RATE NUMBER(15,4)");
    for (const char* scrip : {"X", "Y"})
        insertRow(db(), "QX.SHAREMST", {{"SH_CODE", scrip}, {"SH_NAME", QString(scrip) + "Q"}, {"ISINCODE", QString("Q") + scrip}});
    insertRow(db(), "QX.CLOSRATE", {{"ISINCODE", "QX"}, {"WDATE", kRateDay}, {"RATE", 80}});
    const QDate d = kAsOn.addDays(-1);
    lgr("C1", "X", "C", 0, 5, d, {}, "QX.DEMATLGR");                      // held, exchange "NS"
    lgr("C1", "X", "C", 0, 3, d, {{"EXCHANGE", "PR"}}, "QX.DEMATLGR");    // pledged
    lgr("C1", "Y", "C", 0, 2, d, {{"EXCHANGE", "PR"}}, "QX.DEMATLGR");    // no closing rate
    lgr("C2", "X", "C", 0, 4, d, {}, "QX.DEMATLGR");                      // no "PR" balance
    pledge::StatementOptions o = options();
    o.qxpl = o.tvn = true;
    // Without the setting, or with a link the data source does not hold, the build refuses.
    EXPECT_THROW(buildStock(o), kit::Refusal);
    s().settings().setValue("Firms/QxplLinkName", "NOSUCH");
    EXPECT_THROW(buildStock(o), kit::Refusal);
    s().settings().setValue("Firms/QxplLinkName", "qx");
    buildStock(o);
    EXPECT_EQ(stock(), QStringList({"C1=X=QX=N=5.00=80.00=400.00=200.00=-=-", "C1=X=QX=Y=3.00=80.00=240.00=120.00=-=-",
                                    "C1=Y=QY=Y=2.00=-=-=-=-=-"}));
}

TEST_P(PledgeStatementTest, ClientBoxReplacesOnlyTheListedClientsOfTheDate)
{
    const QString table = pledge::securityPledgeTable(s());
    for (const auto& [day, code] : {std::pair{kAsOn, "C1"}, {kAsOn, "C2"}, {kAsOn.addDays(-1), "C1"}})
        insertRow(db(), table, {{"WDATE", day}, {"CODE", code}, {"SH_CODE", "OLD"}, {"PLEDGEABLE", "N"}, {"STOCK", 1}});
    auto codes = [&] {
        return rows("SELECT CODE, SH_CODE, STOCK FROM SYSADM.SECURITY_PLEDGE WHERE WDATE = :D AND SH_CODE IN ('OLD', 'X')"
                    " AND PLEDGEABLE = 'N' ORDER BY CODE",
                    {{"D", kAsOn}});
    };
    buildStock(options("C9,C1"));
    EXPECT_EQ(codes(), QStringList({"C1=X=7.00", "C2=OLD=1.00"}));
    db().exec("UPDATE SYSADM.SECURITY_PLEDGE SET STOCK = 99 WHERE CODE = 'C1' AND SH_CODE = 'X' AND PLEDGEABLE = 'N'");
    buildStock(options("C2, C1"));  // " C1" is no client: C1's rows stay as they were
    EXPECT_EQ(codes(), QStringList({"C1=X=99.00"}));
    buildStock(options());
    EXPECT_EQ(codes(), QStringList({"C1=X=7.00"}));
    EXPECT_EQ(stock(kAsOn.addDays(-1)), QStringList({"C1=OLD=-=N=1.00=-=-=-=-=-"}));
}

TEST_P(PledgeStatementTest, VanduKeepsPledgeAccountsAndTheirDepositoryNames)
{
    s().gCompanyName = "VANDU SHARES";
    insertRow(db(), "SYSADM.SUBCLIENT", {{"CLIENTCD", "FIRM"}, {"DPACNO", "PLG1"}, {"DPCODE", "IN300"}});
    insertRow(db(), "SYSADM.DPMASTER", {{"DPCODE", "IN300"}, {"DPNAME", "HDFC BANK"}});
    client("C3", "CHITRA");
    lgr("C3", "Y", "B", 20, 0, kAsOn.addDays(-5), {{"DPCODE", "BEN1"}});
    lgr("C3", "Y", "L", 8, 0, kAsOn, {{"DPCODE", "PLG1"}});
    lgr("C3", "Y", "L", 2, 0, kAsOn, {{"DPCODE", "PLG9"}});  // no such account
    buildStock(options("C1,C2,C3"));
    // C2's last pledge-account row is older than the as-on date; C1 released part of its
    // pledge on it. Beneficiary and pledge-account rows, the haircut fraction twice.
    EXPECT_EQ(stock(), QStringList({"C1=X=INX000000001=N=6.00=100.00=600.00=24.00=-=-",
                                    "C1=X=INX000000001=Y=5.00=100.00=500.00=20.00=-=-",
                                    "C3=Y=INY000000001=N=20.00=50.00=1000.00=10.00=BEN1=HDFC BANK",
                                    "C3=Y=INY000000001=Y=2.00=50.00=100.00=1.00=PLG9=-",
                                    "C3=Y=INY000000001=Y=8.00=50.00=400.00=4.00=PLG1=HDFC BANK"}));
}

TEST_P(PledgeStatementTest, BalancesSumTheClientsAccountsAndLinkedBackOffices)
{
    client("C4", "SUNIL", {{"MARGINACCOUNT", "M4"}, {"MGNCODE", "G4"}});
    client("C5", "LEVEL THREE", {{"MARGINACCOUNT", "M5"}, {"GROUPLEVEL3", "X"}});
    client("C6", "DM-DEALER");
    money("C1", 1000, 300, kAsOn.addDays(-2));
    money("C1", 0, 50, kAsOn.addDays(1));
    money("M4", 0, 200, kAsOn);  // C4 has only its margin and MGN accounts
    money("G4", 0, 25.5, kAsOn);
    money("M5", 0, 99, kAsOn);   // no margin share under a third group level
    money("C6", 0, 10, kAsOn);
    money("PLGAC", 5000, 0, kAsOn);
    db().ensureOwner("CURR");
    insertRow(db(), "CURR.CUPARTYMST",
              {{"PAR_CODE", "C1"}, {"PAR_NAME", "ANIL"}, {"GROUPCODE", "Sundry Debtors/Creditors"}, {"GROUPLEVEL1", "Sundry Debtors/Creditors"}});
    money("C1", 0, 25, kAsOn, "CURR.PARTYTRN");
    auto balances = [&](const QString& box) {
        const pledge::ListedClients clients = pledge::ListedClients::ofBox(s().db(), box);
        Transaction tx(s().db());
        RowReplace replace(s(), {"the pledge statement", "14-06-2024"});
        pledge::buildPledgeBalances(s(), replace, kAsOn, clients);
        tx.commit();
        return rows("SELECT CODE, BAL FROM SYSADM.DRCR_PLEDGE WHERE WDATE = :D ORDER BY CODE", {{"D", kAsOn}});
    };
    EXPECT_EQ(balances({}), QStringList({"C1=-700.00", "C4=225.50"}));
    s().gCurrLink = "CURR";
    EXPECT_EQ(balances("C1"), QStringList({"C1=-675.00", "C4=225.50"}));
    EXPECT_EQ(pledge::pledgeCodeBalance(s(), kAsOn, "PLGAC"), 5000);
    EXPECT_EQ(pledge::pledgeCodeBalance(s(), kAsOn, "NONE,PLGAC"), 5000);
    EXPECT_EQ(pledge::pledgeCodeBalance(s(), kAsOn, "PLGAC,C1"), 5675);  // the total of both, made positive
    EXPECT_EQ(pledge::pledgeCodeBalance(s(), kAsOn, ""), 0);
}

TEST(PledgeStatementFactors, BorrowingAndApportioning)
{
    EXPECT_DOUBLE_EQ(pledge::borrowingFactor("  50000abc", 5000), 0.1);
    EXPECT_DOUBLE_EQ(pledge::borrowingFactor("abc", 5000), 0);
    EXPECT_DOUBLE_EQ(pledge::borrowingFactor("100", 0), 0);
    EXPECT_DOUBLE_EQ(pledge::apportioningFactor(5000, 1000), 1);       // capped at 100%
    EXPECT_DOUBLE_EQ(pledge::apportioningFactor(250, 1000), 0.25);
    EXPECT_DOUBLE_EQ(pledge::apportioningFactor(12.345, 100), 0.1234);  // a half to the even digit
    EXPECT_DOUBLE_EQ(pledge::apportioningFactor(100, 0), 0);
}

TEST_P(PledgeStatementTest, StatementLinesJoinHeldAndPledgedStockOfOpenClients)
{
    client("C3", "CLOSED ONE", {{"ACSTATUS", "Closed"}, {"ACSTATUSDATE", kAsOn.addDays(-10)}});
    deposit("C3", "X", 1, 0, kAsOn);
    for (const char* c : {"C1", "C3"}) money(c, 1000, 300, kAsOn);
    money("PLGAC", 5000, 0, kAsOn);
    pledge::StatementOptions o = options();
    o.pledgeCodes = "PLGAC";
    o.limit = "50000";
    o.pledgeeDetail = "BANK OF TEST";
    struct Case {
        const char* firm;
        QStringList lines;
    };
    // Held 7 and pledged 10 of X at one rate form one line; C2 has no ledger rows, C3 is closed.
    const Case cases[] = {
        {"DEMO BROKING LTD",
         {"C1=XCO-INX000000001=17.00=100.00=1700.00=340.00=10.00=1000.00=-700.00=50.00=BANK OF TEST",
          "C1=ZCO-INZ000000001=3.00=0.00=0.00=-=0.00=0.00=-700.00=0.00=BANK OF TEST"}},
        // Hesko: the balance of 5000 against 1000 pledged caps the share at 100%.
        {"HESKO SECURITIES",
         {"C1=XCO-INX000000001=17.00=100.00=1700.00=340.00=10.00=1000.00=-700.00=50.00=BANK OF TEST",
          "C1=ZCO-INZ000000001=3.00=0.00=0.00=-=0.00=0.00=-700.00=0.00=BANK OF TEST"}},
        // Vandu: its own rows, and half the pledged value whatever the Limit.
        {"VANDU SHARES", {"C1=XCO-INX000000001=11.00=100.00=1100.00=44.00=5.00=500.00=-700.00=250.00=BANK OF TEST"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firm);
        s().gCompanyName = c.firm;
        pledge::StatementFactors f;
        QStringList got;
        const pledge::StatementLines lines = pledge::pledgeshow(s(), o, &f);
        for (const QVariantList& l : lines) got << line(l);
        EXPECT_EQ(got, c.lines);
        EXPECT_EQ(f.pledgeCodeBalance, 5000);
        // The Show's report read straight from the statement holds the report the lines make.
        const auto expected = pledge::statementReport(s(), o, lines);
        const auto shown = pledge::pledgeshowReport(s(), o);
        ASSERT_EQ(shown->rowCount(), expected->rowCount());
        for (int r = 0; r < expected->rowCount(); ++r) EXPECT_EQ(shown->row(r), expected->row(r)) << "row " << r;
    }
    s().gCompanyName = "HESKO SECURITIES";
    money("PLGAC", 0, 4750, kAsOn);  // 250 against 1000 pledged: a quarter
    const pledge::StatementLines lines = pledge::pledgeshow(s(), o);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(line(lines[0]), "C1=XCO-INX000000001=17.00=100.00=1700.00=340.00=10.00=250.00=-700.00=1000.00=BANK OF TEST");
}

TEST_P(PledgeStatementTest, ExportBuildsOnceAndWritesOneFileForEachClientWithLines)
{
    money("C1", 1000, 300, kAsOn);
    client("C7", "SEVEN");
    deposit("C7", "Y", 4, 0, kAsOn);
    money("C7", 0, 10, kAsOn);
    money("C2", 0, 10, kAsOn);  // a balance but no stock: no file
    const QString folder = QDir(s().programFolder()).filePath("14062024");
    EXPECT_TRUE(pledge::exportStatements(s(), options("C1,C2X")).isEmpty() == false);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList({"PLEDGE_14062024_C1.pdf"}));
    EXPECT_EQ(pledge::exportStatements(s(), options()),
              QStringList({folder + "/PLEDGE_14062024_C1.pdf", folder + "/PLEDGE_14062024_C7.pdf"}));
    // The date's rows are those of the export's build.
    EXPECT_EQ(rows("SELECT DISTINCT CODE FROM SYSADM.DRCR_PLEDGE WHERE WDATE = :D ORDER BY CODE", {{"D", kAsOn}}),
              QStringList({"C1", "C2", "C7"}));
    EXPECT_TRUE(pledge::exportStatements(s(), options("C2")).isEmpty());
    QFile f(folder + "/PLEDGE_14062024_C7.pdf");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5) == "%PDF-");
    // A client code that is no file name stays inside the folder.
    client("../X", "ODD");
    deposit("../X", "X", 1, 0, kAsOn);
    money("../X", 0, 1, kAsOn);
    EXPECT_EQ(pledge::exportStatements(s(), options("../X")), QStringList({folder + "/PLEDGE_14062024___X.pdf"}));
}

TAMVEX_ON_ENGINES(PledgeStatementTest);

}  // namespace
}  // namespace tamvex::test
