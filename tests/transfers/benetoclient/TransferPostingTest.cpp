// Booking transfers out of the beneficiary accounts and revising them: both legs of each pair,
// the holding checked inside the transaction, a failed save leaving nothing but its log row,
// and the screen's cell rules.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <chrono>
#include <memory>

#include "core/session/UserRights.h"
#include "platform/ui/EditGrid.h"
#include "support/Controls.h"
#include "support/TableRows.h"
#include "transfers/benetoclient/BeneficiaryToClientScreen.h"
#include "transfers/benetoclient/TransferFixture.h"
#include "transfers/benetoclient/TransferPosting.h"

using namespace tamvex;
using namespace tamvex::transfers;
using test::control;
using test::kDay;
using test::tableRows;

namespace {

class TransferPosting : public test::BeneTransferTest {
protected:
    void SetUp() override
    {
        BeneTransferTest::SetUp();
        s().gUserRights = std::make_shared<UserRights>(UserRights::unrestricted());
        s().gUserId = "clerk";
        s().setToday(kDay);
    }
    // The transfer rows ("CC"), legs of one pair next to each other.
    QStringList legs()
    {
        return tableRows(db(), "SELECT TRXTYPE, CLIENTCD, CLIENTTO, SCRIPCD, ISINCODE, CAST(DEBIT AS INTEGER), CAST(CREDIT AS INTEGER),"
                               " SCROLLNO, CLIENTDP, ACNO, TRF_REASON, PURPOSE, CONSIDERATION,"
                               " CASE WHEN DDATE = :D AND SCROLLDATE = :D THEN 'D' ELSE 'X' END"
                               " FROM SYSADM.DEMATLGR WHERE MKTTO = 'CC' ORDER BY CONTROLNO, TRXTYPE",
                         {{"D", kDay}});
    }
    qint64 pairsOf(const char* where = "1 = 1")
    {
        return db().scalar(QStringLiteral("SELECT COUNT(DISTINCT CONTROLNO) FROM SYSADM.DEMATLGR WHERE MKTTO = 'CC' AND %1")
                               .arg(QString::fromLatin1(where)))
            .toLongLong();
    }
    std::unique_ptr<QWidget> openScreen() { return std::unique_ptr<QWidget>(openBeneToClntTrf(s(), nullptr)); }
    static TransferPostOptions options()
    {
        TransferPostOptions o;
        o.transferDate = kDay;
        o.beneDpId = "IN309";
        o.beneClientId = "99";
        o.reason = "10-Implementation of Govt/Regulatory Direction/ Orders";
        o.purpose = "P";
        o.consideration = "X";
        return o;
    }
};

TEST_P(TransferPosting, EachLineBooksABeneficiaryAndAClientLegUnderOneControlNumber)
{
    const std::vector<TransferLine> lines{{1, "C1", "S1", "INE001", "SL1", "IN301", "11", "BEN1", 4},
                                          {2, "C1", "S2", "INE002", "SL2", "IN301", "11", "BEN2", 4},
                                          {3, "C2", "S1", "INE001", "SL1", "IN302", "22", "BEN1", 7}};
    EXPECT_EQ(postTransfers(s(), options(), lines), 3);
    EXPECT_EQ(legs(), QStringList({"B|BEN1|C1|S1|INE001|0|4|SL1|IN309|99|10|P|X|D", "C|C1|BEN1|S1|INE001|4|0|SL1|IN301|11|10|P|X|D",
                                   "B|BEN2|C1|S2|INE002|0|4|SL2|IN309|99|10|P|X|D", "C|C1|BEN2|S2|INE002|4|0|SL2|IN301|11|10|P|X|D",
                                   "B|BEN1|C2|S1|INE001|0|7|SL1|IN309|99|10|P|X|D", "C|C2|BEN1|S1|INE001|7|0|SL1|IN302|22|10|P|X|D"}));
    EXPECT_EQ(pairsOf(), 3);
    HoldingsOptions all;
    ASSERT_EQ(transferHoldings(s(), all).size(), 1u);
    EXPECT_DOUBLE_EQ(transferHoldings(s(), all)[0].holding, 6);

    // A grid shown before that save offers 10 of C1's S1: the holding (6) is checked again at
    // posting, and nothing of the refused save is written.
    const std::vector<TransferLine> stale{{1, "C2", "S1", "INE001", "SL3", "IN302", "22", "BEN1", 0.5},
                                          {2, "C1", "S1", "INE001", "SL3", "IN301", "11", "BEN1", 10}};
    EXPECT_THROW(postTransfers(s(), options(), stale), TransferRefused);
    EXPECT_EQ(pairsOf(), 3);
    EXPECT_EQ(transferReasonCode("1-Gift."), "1");
    EXPECT_EQ(transferReasonCode("Gift"), "Gi");
}

TEST_P(TransferPosting, TwoWorkstationsCannotTransferOneHoldingTwice)
{
    const std::vector<TransferLine> all{{1, "C1", "S1", "INE001", "SL1", "IN301", "11", "BEN1", 10}};
    auto other = workstation("1");
    TransferPostOptions waitBriefly = options();
    waitBriefly.wait.timeout = std::chrono::milliseconds(300);
    {
        // This workstation's save is under way (its transaction open) when the other one saves.
        Transaction tx(s().db());
        postTransfers(s(), options(), all);
        try {
            postTransfers(other->session, waitBriefly, all);
            ADD_FAILURE() << "the second save did not wait";
        } catch (const TransferSaveError& e) {
            EXPECT_EQ(e.step, 3);
        }
        tx.commit();
    }
    // Once the first is committed, the second finds the holding gone.
    EXPECT_THROW(postTransfers(other->session, waitBriefly, all), TransferRefused);
    EXPECT_EQ(pairsOf(), 1);
}

TEST_P(TransferPosting, TheScreenSavesChecksSlipsAndLogsAFailedSave)
{
    auto screen = openScreen();
    auto* grid = control<EditGrid>(*screen, "Grid1");
    control<QLineEdit>(*screen, "Text19")->setText("14-06-2024");
    control<QPushButton>(*screen, "Command3")->click();
    ASSERT_EQ(grid->rows(), 5);
    control<QPushButton>(*screen, "Command7")->click();
    EXPECT_EQ(ui().messageTexts().last(), "Transfer Date is Missing!");
    control<QLineEdit>(*screen, "Text10")->setText("14-06-2024");
    control<QPushButton>(*screen, "Command18")->click();  // every row takes its holding
    grid->setCellText(1, 10, "SL1");
    grid->setCellText(2, 9, "-1");  // typed, never left
    control<QPushButton>(*screen, "Command7")->click();
    EXPECT_EQ(ui().messageTexts().last(), "Invalid Qty !");
    grid->setCellText(2, 9, "4");
    control<QPushButton>(*screen, "Command7")->click();
    // The message says where the slip number goes.
    EXPECT_EQ(ui().messageTexts().last(),
              QString("Slip No is Missing!\nRow 2 (%1, %2): type the slip number in its \"Slip No\" cell, or type it for beneficiary"
                      " account %3 in the \"Ref No\" column of the account list (top right) before Show(F8).")
                  .arg(grid->cellText(2, 1), grid->cellText(2, 3), grid->cellText(2, 16)));
    EXPECT_FALSE(grid->cellText(2, 16).isEmpty());
    EXPECT_EQ(grid->activeRow(), 2);
    EXPECT_EQ(grid->activeCol(), 10);
    EXPECT_EQ(pairsOf(), 0);

    // Row 2's client leg cannot be stored (its depository account is too long): nothing of
    // the save stays, the step is told, one log row holds the failure.
    grid->setCellText(2, 10, "SL2");
    grid->setCellText(3, 10, "SL3");
    grid->setCellText(2, 15, QString(25, QLatin1Char('9')));
    control<QPushButton>(*screen, "Command7")->click();
    ASSERT_FALSE(ui().messages.empty());
    EXPECT_EQ(ui().messages.back().title, "Error at Line No- 6");
    EXPECT_EQ(pairsOf(), 0);
    EXPECT_EQ(tableRows(db(), "SELECT OPTION1, LOGINUSER FROM SYSADM.ERROR_LOG"), QStringList({"Bene to Client Transfer|CLERK"}));

    grid->setCellText(2, 15, "11");
    control<QComboBox>(*screen, "Combo4")->setCurrentIndex(1);
    control<QPushButton>(*screen, "Command7")->click();
    EXPECT_EQ(ui().messageTexts().last(), "No holdings found.");  // Show again: all transferred
    EXPECT_TRUE(ui().messageTexts().contains("Data Successfully Updated\n3 transfers saved"));
    EXPECT_EQ(control<QLineEdit>(*screen, "TxtAllocated")->text(), "3");
    EXPECT_EQ(pairsOf("TRF_REASON = '1'"), 3);
}

TEST_P(TransferPosting, EditModeShowsAndRevisesOneTransferOfOneAccount)
{
    // One reference over two accounts of C1's S1 (BEN1 gets 3 more to hold first).
    db().exec("INSERT INTO SYSADM.DEMATLGR (TRXTYPE, CLIENTCD, CLIENTTO, SCRIPCD, DEBIT, CREDIT, DDATE) VALUES"
              " ('B', 'BEN2', 'C1', 'S1', 5, 0, :D)",
              {{"D", kDay}});
    postTransfers(s(), options(), {{1, "C1", "S1", "INE001", "R9", "IN301", "11", "BEN1", 4},
                                   {2, "C1", "S1", "INE001", "R9", "IN301", "11", "BEN2", 2},
                                   {3, "C2", "S1", "INE001", "R9", "IN302", "22", "BEN1", 3}});
    auto screen = openScreen();
    auto* grid = control<EditGrid>(*screen, "Grid1");
    control<QCheckBox>(*screen, "Check4")->setChecked(true);
    control<QLineEdit>(*screen, "Text10")->setText("14-06-2024");
    control<QPushButton>(*screen, "Command3")->click();
    EXPECT_EQ(ui().messageTexts().last(), "Refno is Missing");
    control<QLineEdit>(*screen, "Text17")->setText("R9");
    control<QLineEdit>(*screen, "Text1")->setText("C1");
    control<QPushButton>(*screen, "Command3")->click();
    ASSERT_EQ(grid->rows(), 4);
    EXPECT_EQ(grid->cellText(0, 7), "Holding w/o Trasnfer ");
    // BEN1: 10 held, 4 transferred, 6 left.
    EXPECT_EQ(QStringList({grid->cellText(1, 7), grid->cellText(1, 9), grid->cellText(1, 10), grid->cellText(1, 11),
                           grid->cellText(1, 17)}),
              QStringList({"10.000", "4.000", "6.000", "R9", "BEN1"}));
    EXPECT_EQ(grid->cellText(2, 17), "BEN2");

    // BEN1's line becomes 5 under a new slip; BEN2's line keeps its 2 under R9.
    grid->setCellText(1, 9, "5");
    grid->setCellText(1, 11, "R10");
    grid->setCellText(2, 9, "0");
    control<QPushButton>(*screen, "Command7")->click();
    EXPECT_TRUE(ui().messageTexts().contains("Data Successfully Updated\n1 transfer line revised")) << ui().messageTexts().join('/').toStdString();
    EXPECT_EQ(tableRows(db(), "SELECT CLIENTCD, CLIENTTO, CAST(DEBIT + CREDIT AS INTEGER), SCROLLNO FROM SYSADM.DEMATLGR"
                              " WHERE MKTTO = 'CC' AND (CLIENTCD = 'C1' OR CLIENTTO = 'C1') ORDER BY CONTROLNO, TRXTYPE"),
              QStringList({"BEN1|C1|5|R10", "C1|BEN1|5|R10", "BEN2|C1|2|R9", "C1|BEN2|2|R9"}));
    EXPECT_EQ(grid->rows(), 3);  // the view under R9 keeps BEN2's line only

    // Boxes changed since Show, or a quantity beyond the holding: refused, nothing changed.
    control<QLineEdit>(*screen, "Text17")->setText("R10");
    grid->setCellText(1, 9, "1");
    control<QPushButton>(*screen, "Command7")->click();
    EXPECT_EQ(ui().messages.back().title, "Validate");
    control<QPushButton>(*screen, "Command3")->click();
    ASSERT_EQ(grid->rows(), 3);
    grid->setCellText(1, 9, "11");
    control<QPushButton>(*screen, "Command7")->click();
    EXPECT_TRUE(ui().messageTexts().last().startsWith("The holding no longer covers the quantity"));
    EXPECT_EQ(pairsOf("SCROLLNO = 'R10' AND CREDIT = 5"), 1);
}

TEST_P(TransferPosting, GridCellsCheckQuantitiesCopySlipsAndValueRows)
{
    auto screen = openScreen();
    auto* view = dynamic_cast<BeneToClntTrf_New*>(screen.get());
    auto* grid = control<EditGrid>(*screen, "Grid1");
    control<QLineEdit>(*screen, "Text19")->setText("14-06-2024");
    control<QPushButton>(*screen, "Command3")->click();
    ASSERT_EQ(grid->rows(), 5);
    struct Case {
        const char* typed;
        bool leaves;
        const char* after;
        const char* message;
    };
    const Case cases[] = {{"-5", false, "", "Invalid Qty !"}, {"10.5", false, "0", "Invalid Qty!"}, {"2.5", true, "2.500", nullptr},
                          {"", true, "", nullptr}};
    for (const Case& c : cases) {
        ui().clearShown();
        grid->setCellText(1, 9, c.typed);
        EXPECT_EQ(view->Grid1_LeaveCell(1, 9), c.leaves) << c.typed;
        EXPECT_EQ(grid->cellText(1, 9), c.after) << c.typed;
        EXPECT_EQ(ui().messageTexts(), c.message ? QStringList{c.message} : QStringList{}) << c.typed;
    }
    // Slip 4711 on row 2 fills the empty slip cells below it, not row 1 nor a typed one.
    grid->setCellText(3, 10, "4700");
    grid->setCellText(2, 10, "4711");
    view->Grid1_LeaveCell(2, 10);
    EXPECT_EQ(QStringList({grid->cellText(1, 10), grid->cellText(2, 10), grid->cellText(3, 10), grid->cellText(4, 10)}),
              QStringList({"", "4711", "4700", ""}));
    // A click on C2's row takes its holding and values that client alone.
    view->Grid1_Click(3, 1);
    EXPECT_EQ(grid->cellText(3, 9), "7.000");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text15")->text(), "700.00");
    EXPECT_EQ(control<QLabel>(*screen, "Label22")->text(), "C2");
    control<QLineEdit>(*screen, "Text1")->setText("C3");
    view->ShowFinBal();
    EXPECT_EQ(control<QLineEdit>(*screen, "Text12")->text(), "0.00");
}

}  // namespace

TAMVEX_ON_ENGINES(TransferPosting);
