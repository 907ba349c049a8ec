// Share allocation: the spread of an obligation over pledge entries, what Allocate leaves and
// "SHOW" lists, the transfer rows Update writes, the date's guard, Update only after this
// screen's own Allocate, and another workstation's allocation kept apart.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include "core/LoginTestHelpers.h"
#include "platform/db/Db.h"
#include "platform/ui/ReportGrid.h"
#include "postings/PostingsScreens.h"
#include "postings/share_allocation/ShareAllocation.h"
#include "support/Controls.h"
#include "support/TableRows.h"
#include "support/TopWindows.h"

using namespace tamvex;
using namespace tamvex::shalo;

namespace {

const char* kSett = "NN2024101";
const char* kDate = "14-06-2024";

// Two clients with demat accounts, two scrips in the master (SX is not).
void addMasters(Db& db)
{
    db.exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME, SHORTNM, DPCODE, DPACCOUNTNO) VALUES"
            " ('C1', 'CLIENT ONE', 'U1', 'IN300001', '10000001'), ('C2', 'CLIENT TWO', NULL, 'IN300002', '20000002')");
    db.exec("INSERT INTO SYSADM.SHAREMST (SH_CODE, SH_NAME, SH_SYMBOL, ISINCODE) VALUES"
            " ('S1', 'SCRIP ONE', 'ONE', 'INE000000011'), ('S2', 'SCRIP TWO', 'TWO', 'INE000000022')");
    db.exec("INSERT INTO SYSADM.SUBCLIENT (CLIENTCD, DPCODE, DPACNO) VALUES ('D1', 'IN300001', '10000001')");
    db.exec("INSERT INTO SYSADM.SUBCLIENT_FO (CLIENTCD, DPCODE, DPACNO) VALUES ('FOD1', 'IN300001', '10000001')");
}

// One DEMATLGR row.
void lgr(Db& db, const QString& settNo, const QString& type, const QString& client, const QString& scrip, double debit,
         double credit, const QString& tradingCode = {}, const QString& ref = {}, const QString& scrollNo = {})
{
    db.exec("INSERT INTO SYSADM.DEMATLGR (SETTNO, TRXTYPE, CLIENTCD, CLIENTTO, SCRIPCD, DEBIT, CREDIT, TRADING_CODE, DPM_ID,"
            " SCROLLNO, CLIENTDP, ACNO, DDATE) VALUES (:S, :T, :C, :C, :SC, :D, :CR, :TC, :R, :N, 'IN300001', '10000001', :DD)",
            {{"S", settNo}, {"T", type}, {"C", client}, {"SC", scrip}, {"D", debit}, {"CR", credit}, {"TC", tradingCode},
             {"R", ref}, {"N", scrollNo}, {"DD", QDate(2024, 6, 10)}});
}

// C1/S1 owes 100 with re-pledges 60 and 70 and a margin pledge of 80; C2/S1 owes 100 with
// one re-pledge of 30; C2/S2 owes 50 and has it in the beneficiary account; C1/SX owes 10
// and has a re-pledge of 10, but SX is not in the scrip master.
void addLedger(Db& db, const QString& settNo = kSett)
{
    lgr(db, settNo, "C", "C1", "S1", 100, 0);
    lgr(db, settNo, "C", "C2", "S1", 100, 0);
    lgr(db, settNo, "C", "C2", "S2", 50, 0);
    lgr(db, settNo, "C", "C1", "SX", 10, 0);
    lgr(db, "NN2024099", "B", "C2", "S2", 50, 0);
    lgr(db, "", "R", "D1", "S1", 60, 0, "U1", "P1");
    lgr(db, "", "R", "D1", "S1", 70, 0, "U1", "P2");
    lgr(db, "", "M", "D1", "S1", 80, 0, "U1", "M1");
    lgr(db, "", "R", "D1", "SX", 10, 0, "U1", "P9");
    // C2 has no SHORTNM: its pledges are found by the code itself as trading code.
    db.exec("UPDATE SYSADM.PARTYMST SET SHORTNM = 'C2' WHERE PAR_CODE = 'C2'");
    lgr(db, "", "R", "D2", "S1", 40, 10, "C2", "P3");
}

const char* kTransfers =
    "SELECT SCROLLNO, DDATE, CLIENTCD, SCRIPCD, DEBIT, CREDIT, DPCODE, CLIENTDP, ACNO, CLIENTTO, ISINCODE, MKTTO,"
    " TRXTYPE, TM_ID, TRADING_CODE, SETTNO, SCROLLDATE FROM SYSADM.DEMATLGR_TMOFF_PLEDGE_CLIENT ORDER BY CLIENTCD, DEBIT";

}  // namespace

TEST(ShareAllocationSpread, ObligationOverEntriesInOrder)
{
    const struct {
        double qty;
        std::vector<double> entries, given;
    } cases[] = {
        {100, {60, 70}, {60, 40}},
        {100, {40, 60}, {40, 60}},
        {100, {100}, {100}},
        {100, {30}, {30}},            // the other 70 are dropped
        {100, {0, 60, 70}, {0, 60, 40}},  // a re-pledge row in the margin pass keeps 0
        {100, {120, 5}, {100, 0}},
        {0.3, {0.1, 0.2, 0.5}, {0.1, 0.2, 0}},
        {10, {}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(spreadQuantity(c.qty, c.entries), c.given) << c.qty;
}

class ShareAllocation : public test::SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        addMasters(db());
        addLedger(db());
        s().settings().setValue("Firms/TradingMemberCode", "90001");
    }
    QStringList shown() { return test::tableRows(s().db(), allocatedEntriesSql(s())); }
};

TEST_P(ShareAllocation, AllocatesEachPassFromTheObligationLeft)
{
    const auto key = allocateShares(s(), {"nn2024101", kDate});
    ASSERT_TRUE(key);
    EXPECT_EQ(key->settNo, "NN2024101");
    EXPECT_EQ(key->holdingDate, QDate(2024, 6, 14));
    EXPECT_EQ(ui().messageTexts().last(), "Successfully Allocated\n5 entries, 4 with a re-pledge quantity.");
    // C2/S2 has its obligation in the beneficiary account: no row; M_QTY and R_QTY are each
    // limited by the full 100.
    EXPECT_EQ(test::tableRows(s().db(), "SELECT CLIENTTO, SCRIPCD, OBLIGATION, BENI, OBLIGATION_PAYIN, M_PLEDGE, R_PLEDGE,"
                                        " M_QTY, R_QTY FROM M_PLEDGE_FO ORDER BY CLIENTTO, SCRIPCD"),
              QStringList({"C1|S1|100|0|100|80|130|80|100", "C1|SX|10|0|10|0|10|0|10", "C2|S1|100|0|100|0|30|0|30"}));
    EXPECT_EQ(test::tableRows(s().db(), "SELECT CLIENTTO, SCRIPCD, SCROLLNO, DPCD, CLIENTID, M_PLEDGE, R_PLEDGE,"
                                        " M_PLEDGE_REL, R_PLEDGE_REL FROM M_PLEDGE_DATA_FO ORDER BY ROW_ID"),
              QStringList({"C1|S1|M1|IN30000110000001|IN30000110000001|80|0|80|0",
                           "C1|S1|P1|IN30000110000001|IN30000110000001|0|60|0|60",
                           "C1|S1|P2|IN30000110000001|IN30000110000001|0|70|0|40",
                           "C1|SX|P9|IN30000110000001|IN30000110000001|0|10|0|10",
                           "C2|S1|P3|~|IN30000110000001|0|30|0|30"}));
    // SHOW leaves out the scrip that is not in the master.
    EXPECT_EQ(shown(), QStringList({"IN30000110000001|D1|P1|IN30000110000001|~|C1|U1|S1|ONE|INE000000011|0|60|0|60",
                                    "IN30000110000001|D1|P2|IN30000110000001|~|C1|U1|S1|ONE|INE000000011|0|70|0|40",
                                    "~|D2|P3|IN30000110000001|~|C2|C2|S1|ONE|INE000000011|0|30|0|30"}));
    // Allocating again rebuilds the same result.
    ASSERT_TRUE(allocateShares(s(), {kSett, kDate}));
    EXPECT_EQ(shown().size(), 3);

    // No pledge entry left: it says so and the last allocation stays as it was.
    db().exec("DELETE FROM SYSADM.DEMATLGR WHERE TRXTYPE IN ('R', 'M')");
    EXPECT_FALSE(allocateShares(s(), {kSett, kDate}));
    EXPECT_EQ(ui().messageTexts().last(),
              "No pledge entry to allocate for SettNo NN2024101 and Holding Date 14-06-2024: nothing was allocated");
    EXPECT_EQ(shown().size(), 3);
}

TEST_P(ShareAllocation, UpdateWritesOneTransferRowPerRepledgeEntryThenGuardsTheDate)
{
    const auto key = allocateShares(s(), {kSett, kDate});
    qint64 written = 0;
    EXPECT_EQ(updateTransfers(s(), {kSett, kDate}, key, &written), UpdateOutcome::Updated);
    EXPECT_EQ(written, 3);
    EXPECT_EQ(ui().messageTexts().last(), " Successfully Updated\n3 transfer row(s) written.");
    EXPECT_EQ(test::tableRows(db(), kTransfers),
              QStringList({"MGNTRF|2024-06-14|C1|S1|40|0|FOD1|IN300001|10000001|C1|INE000000011|GC|M|90001|U1|~|~",
                           "MGNTRF|2024-06-14|C1|S1|60|0|FOD1|IN300001|10000001|C1|INE000000011|GC|M|90001|U1|~|~",
                           "MGNTRF|2024-06-14|C2|S1|30|0|FOD1|IN300002|20000002|C2|INE000000011|GC|M|90001|C2|~|~"}));
    EXPECT_EQ(db().scalar("SELECT COUNT(DISTINCT CONTROLNO) FROM SYSADM.DEMATLGR_TMOFF_PLEDGE_CLIENT").toLongLong(), 3);

    // After Update neither button works for the date.
    EXPECT_FALSE(allocateShares(s(), {kSett, kDate}));
    EXPECT_EQ(ui().messageTexts().last(), "Already Process Done");
    EXPECT_EQ(updateTransfers(s(), {kSett, kDate}, key), UpdateOutcome::AlreadyUpdated);
    EXPECT_EQ(ui().messageTexts().last(), "Already Updated");
    EXPECT_EQ(test::tableRows(db(), kTransfers).size(), 3);
    // Another date is free.
    EXPECT_TRUE(allocateShares(s(), {kSett, "15-06-2024"}));
}

TEST_P(ShareAllocation, UpdateOnlyAfterOwnAllocateOfTheSameSettlementAndDate)
{
    const struct {
        std::optional<AllocationKey> own;
        ShareAllocationOptions boxes;
        UpdateOutcome outcome;
    } cases[] = {
        {std::nullopt, {kSett, kDate}, UpdateOutcome::NotAllocated},
        {AllocationKey{kSett, QDate(2024, 6, 13)}, {kSett, kDate}, UpdateOutcome::NotAllocated},
        {AllocationKey{"NN2024102", QDate(2024, 6, 14)}, {kSett, kDate}, UpdateOutcome::NotAllocated},
        {AllocationKey{kSett, QDate(2024, 6, 14)}, {kSett, "31-02-2024"}, UpdateOutcome::Refused},
    };
    for (const auto& c : cases) EXPECT_EQ(updateTransfers(s(), c.boxes, c.own), c.outcome) << c.boxes.holdingDateText.toStdString();
    EXPECT_TRUE(ui().messageTexts().contains(
        "Press Allocate for SettNo NN2024101 and Holding Date 14-06-2024 first: Update writes only that allocation"));
    EXPECT_TRUE(ui().messageTexts().contains("Invalid Date"));
    EXPECT_TRUE(test::tableRows(db(), kTransfers).isEmpty());

    // An allocation that gives no re-pledge quantity says so and writes nothing.
    const auto none = allocateShares(s(), {"NN2024777", kDate});
    ASSERT_TRUE(none);
    EXPECT_EQ(updateTransfers(s(), {"NN2024777", kDate}, none), UpdateOutcome::Nothing);
    EXPECT_TRUE(test::tableRows(db(), kTransfers).isEmpty());
}

TEST_P(ShareAllocation, AnotherWorkstationsAllocationNeverReachesThisUpdate)
{
    const auto mine = allocateShares(s(), {kSett, kDate});
    ASSERT_TRUE(mine);
    // The other workstation allocates a settlement where only C1/S1 owes, for the same date.
    lgr(db(), "NN2024555", "C", "C1", "S1", 20, 0);
    auto other = workstation();
    const auto theirs = allocateShares(other->session, {"NN2024555", kDate});
    ASSERT_TRUE(theirs);
    EXPECT_EQ(test::tableRows(other->session.db(), allocatedEntriesSql(other->session)).size(), 1);
    // This Update writes this workstation's allocation, not the last one made anywhere.
    EXPECT_EQ(updateTransfers(s(), {kSett, kDate}, mine), UpdateOutcome::Updated);
    EXPECT_EQ(test::tableRows(db(), "SELECT CLIENTCD, DEBIT FROM SYSADM.DEMATLGR_TMOFF_PLEDGE_CLIENT ORDER BY CLIENTCD, DEBIT"),
              QStringList({"C1|40", "C1|60", "C2|30"}));
    // ...and the other's Update of the same date now finds the date done.
    EXPECT_EQ(updateTransfers(other->session, {"NN2024555", kDate}, theirs), UpdateOutcome::AlreadyUpdated);
    EXPECT_EQ(test::tableRows(db(), kTransfers).size(), 3);
}

TEST_P(ShareAllocation, FirmVanduAlsoCountsTheFoLedger)
{
    // An F&O re-pledge of 25 for C2/S1: counted only for "VAN*"/"VAND*" firms.
    db().exec("INSERT INTO SYSADM.DEMATLGR_FO (TRXTYPE, CLIENTCD, SCRIPCD, DEBIT, CREDIT, TRADING_CODE, DPM_ID, CLIENTDP, ACNO)"
              " VALUES ('R', 'FOD1', 'S1', 25, 0, 'C2', 'F1', 'IN300001', '10000001')");
    ASSERT_TRUE(allocateShares(s(), {kSett, kDate}));
    EXPECT_EQ(shown().size(), 3);
    s().gCompanyName = "VANDU SECURITIES";
    ASSERT_TRUE(allocateShares(s(), {kSett, kDate}));
    EXPECT_EQ(test::tableRows(s().db(), "SELECT R_QTY FROM M_PLEDGE_FO WHERE CLIENTTO = 'C2' AND SCRIPCD = 'S1'"),
              QStringList({"55"}));
    EXPECT_EQ(test::tableRows(s().db(), "SELECT SCROLLNO, R_PLEDGE_REL FROM M_PLEDGE_DATA_FO WHERE CLIENTTO = 'C2' ORDER BY ROW_ID"),
              QStringList({"P3|30", "F1|25"}));
}

class ShareAllocationScreen : public test::LoginDbTest {};

TEST_P(ShareAllocationScreen, AllocateShowUpdateFromTheMenu)
{
    addMasters(db());
    addLedger(db());
    db().exec("INSERT INTO SYSADM.SETTFILE (SETTNO, PERIODFROM, PAYINDATE) VALUES ('NN2024100', :A, :A), ('NN2024101', :B, :C),"
              " ('NN2024102', :C, :C)",
              {{"A", QDate(2024, 6, 3)}, {"B", QDate(2024, 6, 10)}, {"C", QDate(2024, 6, 17)}});
    MenuRegistry registry;
    registerPostingsScreens(registry);
    Main window(s(), registry);
    logInAdministrator(window);
    QApplication::processEvents();
    ASSERT_TRUE(window.menuControl("sh_alo")->isEnabled());
    window.menuControl("sh_alo")->trigger();
    QApplication::processEvents();
    QWidget* screen = test::visibleTopWindow("Share_Allo_Vandu");
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->windowTitle(), "Share Allocate");
    EXPECT_EQ(test::control<QLineEdit>(*screen, "Text1")->text(), "15-06-2024");
    EXPECT_EQ(test::control<QLineEdit>(*screen, "Text2")->text(), "NN2024101");
    // Update before this screen's own Allocate writes nothing.
    test::control<QPushButton>(*screen, "Command2")->click();
    EXPECT_TRUE(ui().messageTexts().last().startsWith("Press Allocate for SettNo NN2024101"));
    test::control<QPushButton>(*screen, "Command3")->click();
    EXPECT_EQ(ui().messageTexts().last(), "Successfully Allocated\n5 entries, 4 with a re-pledge quantity.");
    test::control<QPushButton>(*screen, "Command1")->click();
    auto* grid = test::control<ReportGrid>(*screen, "Grid1");
    ASSERT_EQ(grid->rows(), 4);
    EXPECT_EQ(grid->cellText(0, 1), "DPCD");
    EXPECT_EQ(grid->cellText(0, 14), "R_PLEDGE_REL");
    EXPECT_EQ(grid->cellText(1, 3), "P1");
    EXPECT_EQ(grid->displayText(2, 14), "40");  // quantities whole
    // The boxes changed since Allocate: Update refuses; back to them, it writes.
    test::control<QLineEdit>(*screen, "Text2")->setText("NN2024102");
    test::control<QPushButton>(*screen, "Command2")->click();
    EXPECT_TRUE(ui().messageTexts().last().startsWith("Press Allocate for SettNo NN2024102"));
    test::control<QLineEdit>(*screen, "Text2")->setText("NN2024101");
    test::control<QPushButton>(*screen, "Command2")->click();
    EXPECT_EQ(ui().messageTexts().last(), " Successfully Updated\n3 transfer row(s) written.");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.DEMATLGR_TMOFF_PLEDGE_CLIENT WHERE DDATE = :D",
                          {{"D", QDate(2024, 6, 15)}}).toLongLong(), 3);
    test::control<QPushButton>(*screen, "Command4")->click();
    QApplication::processEvents();
    EXPECT_FALSE(test::visibleTopWindow("Share_Allo_Vandu"));
}

TAMVEX_ON_ENGINES(ShareAllocation);
TAMVEX_ON_ENGINES(ShareAllocationScreen);
