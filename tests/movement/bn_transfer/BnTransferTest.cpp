// "Transfer": the holding date's "BN" moves booked into the securities ledger once, as pairs.
#include <QLineEdit>

#include "../holding_block/MovementFixture.h"
#include "movement/holding_block/BnTransfer.h"
#include "movement/holding_block/HoldingBlock.h"
#include "movement/holding_block/HoldingBlockScreen.h"

namespace tamvex::test::movementtest {

using namespace movement;

class BnTransferTest : public MovementTest {
protected:
    void SetUp() override
    {
        MovementTest::SetUp();
        ensureMovementTable(s());
        for (const auto& [code, dp, account] : {std::tuple{"C0001", "IN300123", "11111111"}, {"C0002", "12081600", "22222222"},
                                               {"BEN01", "IN300999", "10003000"}})
            insert("SYSADM.PARTYMST", {{"PAR_CODE", code}, {"DPCODE", dp}, {"DPACCOUNTNO", account}});
    }
    void move(int controlNo, const QString& kind, const QString& client, const QString& scripCd, double qty,
              const QVariant& collCode = {}, const QDate& date = kHolding)
    {
        insert("SYSADM.DEMATLGR_POA", {{"CONTROLNO", controlNo}, {"SCROLLNO", "MGNTRF"}, {"DDATE", date}, {"MKTTO", kind},
                                       {"TRXTYPE", "B"}, {"CLIENTCD", "BEN01"}, {"DPCODE", "10003000"}, {"CLIENTTO", client},
                                       {"COLLCODE", collCode}, {"SCRIPCD", scripCd}, {"ISINCODE", "INE" + scripCd},
                                       {"DEBIT", qty}, {"CREDIT", 0.0}, {"SCROLLDATE", QDate(2024, 3, 5)}});
    }
    BnTransferResult transfer(bool temp = false) { return transferBnMoves(s(), {kHolding, temp}); }
    QString count(const QString& table) { return rowsOf("SELECT COUNT(*) FROM SYSADM." + table).front().front(); }
};

TEST_P(BnTransferTest, EachBnMoveBookedOnceAsAPairUnderOneControlNumber)
{
    move(11, "BN", "C0001", "S", 100, "K");
    move(12, "BN", "C0002", "T", 7);
    move(13, "PB", "C0001", "S", 1);
    move(14, "PO", "C0001", "S", 2);
    move(15, "MT", "C0001", "S", 3);
    move(16, "BN", "C0001", "S", 4, "K", kReport);
    EXPECT_EQ(transfer().pairs, 2);
    EXPECT_EQ(rowsOf("SELECT CLIENTCD, CLIENTTO, SCRIPCD, ISINCODE, DEBIT, CREDIT, DPCODE, CLIENTDP, ACNO, DDATE, SCROLLDATE,"
                     " SCROLLNO, MKTTO, TRXTYPE FROM SYSADM.DEMATLGR ORDER BY CLIENTCD, SCRIPCD"),
              (std::vector<QStringList>{
                  {"BEN01", "K", "S", "INES", "100", "0", "10003000", "IN300999", "10003000", "2024-03-05", "2024-03-05",
                   "MTF-TRF", "BN", "B"},
                  {"BEN01", "", "T", "INET", "7", "0", "10003000", "IN300999", "10003000", "2024-03-05", "2024-03-05", "MTF-TRF",
                   "BN", "B"},
                  {"C0001", "", "S", "INES", "0", "100", "11111111", "IN300123", "11111111", "2024-03-05", "2024-03-05",
                   "MTF-TRF", "BN", "B"},
                  {"C0002", "", "T", "INET", "0", "7", "22222222", "12081600", "22222222", "2024-03-05", "2024-03-05",
                   "MTF-TRF", "BN", "B"}}));
    // Each move marked with its pair's control number.
    EXPECT_EQ(rowsOf("SELECT A.CONTROLNO, COUNT(*), SUM(L.DEBIT) FROM SYSADM.DEMATLGR_POA A"
                     " JOIN SYSADM.DEMATLGR L ON L.CONTROLNO = A.POSTED_CONTROLNO GROUP BY A.CONTROLNO ORDER BY A.CONTROLNO"),
              (std::vector<QStringList>{{"11", "2", "100"}, {"12", "2", "7"}}));
    EXPECT_EQ(count("DEMATLGR_POA WHERE POSTED_CONTROLNO IS NOT NULL"), "2");

    // A second press books nothing again.
    EXPECT_EQ(transfer().pairs, 0);
    EXPECT_EQ(count("DEMATLGR"), "4");

    // A code without a master row: refused, naming it; nothing booked or marked.
    move(17, "BN", "C0009", "S", 5);
    const BnTransferResult refused = transfer();
    EXPECT_EQ(refused.missingParties, QStringList{"C0009"});
    EXPECT_EQ(refused.pairs, 0);
    EXPECT_EQ(count("DEMATLGR"), "4");
    EXPECT_EQ(count("DEMATLGR_POA WHERE POSTED_CONTROLNO IS NOT NULL"), "2");

    // "Temp": every move of the date into the twin, a trial replacing the earlier trial.
    db().exec("DELETE FROM SYSADM.DEMATLGR_POA WHERE CONTROLNO = 17");
    EXPECT_EQ(transfer(true).pairs, 2);
    EXPECT_EQ(transfer(true).pairs, 2);
    EXPECT_EQ(count("DEMATLGRTEMP"), "4");
    EXPECT_EQ(count("DEMATLGR"), "4");
    EXPECT_EQ(count("DEMATLGR_POA WHERE POSTED_CONTROLNO IS NOT NULL"), "2");

    // A move the ledger refuses (no quantity): nothing of the run is booked or marked.
    move(18, "BN", "C0002", "T", 3);
    move(19, "BN", "C0001", "S", 0);
    EXPECT_THROW(transfer(), DbError);
    EXPECT_EQ(count("DEMATLGR"), "4");
    EXPECT_EQ(count("DEMATLGR_POA WHERE POSTED_CONTROLNO IS NOT NULL"), "2");
}

TEST_P(BnTransferTest, TransferFromTheScreen)
{
    QWidget* screen = openFromMenu(kStockMovementMenu, "FrmHoldingBlock");
    ASSERT_TRUE(screen);
    auto* f = static_cast<FrmHoldingBlock*>(screen);
    control<QLineEdit>(*screen, "TxtHoldingDate")->setText("");
    f->Command7_Click();
    EXPECT_EQ(ui().messages.back().text, "Please Enter Holding Date");
    control<QLineEdit>(*screen, "TxtHoldingDate")->setText("14-06-2024");
    f->Command7_Click();
    EXPECT_EQ(ui().messages.back().text, "No data found for BN moves to transfer on 14-06-2024");
    move(11, "BN", "C0001", "S", 100, "K");
    f->Command7_Click();
    EXPECT_EQ(ui().messages.back().text, "Posting Successfull.\n1 BN move booked");
    EXPECT_EQ(count("DEMATLGR"), "2");
    move(12, "BN", "C0009", "S", 5);
    f->Command7_Click();
    EXPECT_EQ(ui().messages.back().title, "Validate");
    EXPECT_TRUE(ui().messages.back().text.contains("C0009"));
    EXPECT_EQ(count("DEMATLGR"), "2");
}

TAMVEX_ON_ENGINES(BnTransferTest);

}  // namespace tamvex::test::movementtest
