// The MTF fund-move builders of the tab "Movement New" and "Vou Post".
#include <QComboBox>
#include <QLineEdit>

#include "../holding_block/MovementFixture.h"
#include "movement/holding_block/HoldingBlockScreen.h"
#include "movement/holding_block/MtfFundMoves.h"
#include "platform/ui/ReportGrid.h"

namespace tamvex::test::movementtest {

using namespace movement;

TEST(RevMiniAmount, TheLeadingNumberAndZeroForNoLimit)
{
    EXPECT_DOUBLE_EQ(revMiniAmount("0"), 0);
    EXPECT_DOUBLE_EQ(revMiniAmount("5000"), 5000);
    EXPECT_DOUBLE_EQ(revMiniAmount("5000abc"), 5000);
    EXPECT_DOUBLE_EQ(revMiniAmount("abc"), 0);
    EXPECT_DOUBLE_EQ(revMiniAmount(""), 0);
}

class MtfFundMovesTest : public MovementTest {
protected:
    const QDate kNext{2024, 6, 17};

    void client(const QString& code, double net) { insert("SYSADM.RMS_PCR", {{"PARTY_CD", code}, {"MTF_NSE_NET", net}}); }
    void ledger(const QString& code, const QDate& date, double credit, double debit = 0, const QVariant& type = {})
    {
        insert("SYSADM.PARTYTRN", {{"PARTY_CD", code}, {"WDATE", date}, {"CREDIT", credit}, {"DEBIT", debit}, {"TRN_TYPE", type}});
    }
    FundBuildResult build(bool reverse, double minimum = 0, const QString& exchange = "NSE")
    {
        return buildMtfFundMoves(s(), {kHolding, kNext, exchange, reverse, minimum});
    }
    std::vector<QStringList> funds()
    {
        return rowsOf("SELECT CLIENTCD, EXCHANGE, AMOUNT, MTF_NET_SHORT, REVFLAG, POST_FLAG FROM SYSADM.MTF_STOCK_VOUCHER"
                      " ORDER BY CLIENTCD, EXCHANGE, REVFLAG");
    }
    void fundRow(const QString& code, const QString& exchange, double amount, const QVariant& rev = {}, const QVariant& posted = {},
                 const QDate& date = kHolding)
    {
        insert("SYSADM.MTF_STOCK_VOUCHER", {{"WDATE", date}, {"CLIENTCD", code}, {"EXCHANGE", exchange}, {"AMOUNT", amount},
                                            {"REVFLAG", rev}, {"POST_FLAG", posted}});
    }
};

TEST_P(MtfFundMovesTest, MovementBuilderCoversTheNetAndFivePerCentUpToTheLargerBalance)
{
    client("F1", -10000);  // T 8,000, T1 12,000: 10,500
    ledger("F1", kReport, 8000);
    ledger("F1", kNext, 4000);
    client("F2", -10000);  // T 8,000, T1 9,000: 9,000
    ledger("F2", kReport, 8000);
    ledger("F2", kNext, 1000);
    client("F3", -10000);  // nothing up to the holding date: no row
    ledger("F3", kNext, 5000);
    client("F4", -10000);  // balance 0: no row
    ledger("F4", kReport, 100, 100);
    client("F5", -10000);  // "M" entries do not count; entries after the next working day neither
    ledger("F5", kReport, 5000, 0, "M");
    ledger("F5", kReport, 100);
    ledger("F5", kNext.addDays(1), 7000);
    client("F6", -3000);   // below a minimum of 5,000
    ledger("F6", kReport, 9000);
    client("F7", 10000);   // a surplus: the reverse builder's
    ledger("F7", kReport, 9000);
    fundRow("F9", "NSE", 1);         // unposted: replaced
    fundRow("F9", "NSE", 2, "Y");    // the other kind: kept
    fundRow("F9", "BSE", 3);         // the other exchange: kept

    EXPECT_EQ(build(false).written, 4);
    EXPECT_EQ(build(false, 5000).written, 3);
    EXPECT_EQ(funds(), (std::vector<QStringList>{{"F1", "NSE", "10500", "10000", "", ""},
                                                 {"F2", "NSE", "9000", "10000", "", ""},
                                                 {"F5", "NSE", "100", "10000", "", ""},
                                                 {"F9", "BSE", "3", "", "", ""},
                                                 {"F9", "NSE", "2", "", "Y", ""}}));
}

TEST_P(MtfFundMovesTest, ReverseBuilderReleasesTheNetLessFivePerCentAndPostedMovesStopBoth)
{
    client("R1", 2345.67);
    client("R2", -500);
    fundRow("R9", "NSE", 9, "Y", "Y");  // a posted reverse row: no refusal, kept
    EXPECT_FALSE(build(true).posted);
    EXPECT_FALSE(build(true).posted);
    EXPECT_EQ(funds(), (std::vector<QStringList>{{"R1", "NSE", "2228.39", "2345.67", "Y", ""}, {"R9", "NSE", "9", "", "Y", "Y"}}));
    {
        Result listed = listMtfFundMoves(s(), kHolding, "NSE", true);
        ASSERT_TRUE(listed.next());
        EXPECT_EQ(listed.row().text(1), "R1");
        EXPECT_EQ(listed.row().text(2), "2228.39");
        ASSERT_TRUE(listed.next());
        EXPECT_EQ(listed.row().text(1), "R9");  // posted rows are listed too
    }

    fundRow("R8", "NSE", -4, QVariant(), "Y");  // a posted movement row
    for (bool reverse : {false, true}) {
        const FundBuildResult r = build(reverse);
        EXPECT_TRUE(r.posted);
        EXPECT_EQ(r.written, 0);
    }
    EXPECT_FALSE(build(true, 0, "BSE").posted);
    EXPECT_EQ(funds().size(), 4u);
}

TEST_P(MtfFundMovesTest, VouPostPostsEveryUnpostedMoveOfTheDateOnce)
{
    fundRow("C", "NSE", -300);             // into MTF
    fundRow("D", "BSE", 2228.39, "Y");     // out of MTF
    fundRow("E", "NSE", -50, "Y");         // a reverse row below 0: into MTF
    fundRow("F", "NSE", 70, "N", "Y");     // posted already
    fundRow("G", "NSE", 80, {}, {}, kReport);  // another date
    VouPostOptions o;
    o.holdingDate = kHolding;
    o.postingDate = QDate(2024, 6, 18);
    o.userId = "OPER";
    const VouPostResult r = postMtfFundMoves(s(), o);
    EXPECT_EQ(r.rows, 3);
    EXPECT_EQ(r.pairs, 3);
    EXPECT_EQ(rowsOf("SELECT PARTY_CD, DEBIT, CREDIT, NARR, SETTNO, SEGMENT, CHQNO, TRN_TYPE, POSTED, USERID, WDATE, VALUE_DATE,"
                     " TR_DATE, TRNSLNO FROM SYSADM.PARTYTRN ORDER BY PARTY_CD"),
              (std::vector<QStringList>{
                  {"C", "300", "0", "Fund Moved Against Mtf Stock Shortage (NSE)", "N", "NSE", "0", "V", "Y", "OPER", "2024-06-18",
                   "2024-06-14", "2024-06-14", "0"},
                  {"D", "0", "2228.39", "Fund Moved From MTF To Normal(BSE)", "B", "BSE", "0", "V", "Y", "OPER", "2024-06-18",
                   "2024-06-14", "2024-06-14", "0"},
                  {"E", "50", "0", "Fund Moved From Normal To MTF(NSE)", "N", "NSE", "0", "V", "Y", "OPER", "2024-06-18",
                   "2024-06-14", "2024-06-14", "0"},
                  {"M-C", "0", "300", "Fund Moved Against Mtf Stock Shortage (NSE)", "N", "NSE", "0", "V", "Y", "OPER",
                   "2024-06-18", "2024-06-14", "2024-06-14", "0"},
                  {"M-D", "2228.39", "0", "Fund Moved From MTF To Normal(BSE)", "B", "BSE", "0", "V", "Y", "OPER", "2024-06-18",
                   "2024-06-14", "2024-06-14", "0"},
                  {"M-E", "0", "50", "Fund Moved From Normal To MTF(NSE)", "N", "NSE", "0", "V", "Y", "OPER", "2024-06-18",
                   "2024-06-14", "2024-06-14", "0"}}));
    // Each pair: one control number, the bill number made of it.
    for (const Row& pair : db().rows("SELECT MIN(CONTROLNO), MAX(CONTROLNO), MIN(BILLNO), MAX(BILLNO), COUNT(*) FROM SYSADM.PARTYTRN"
                                     " GROUP BY CONTROLNO")) {
        EXPECT_EQ(pair.num(4), 2);
        EXPECT_EQ(pair.text(2), "MTF-" + pair.text(0));
        EXPECT_EQ(pair.text(3), pair.text(2));
    }
    EXPECT_EQ(rowsOf("SELECT CLIENTCD, POST_FLAG FROM SYSADM.MTF_STOCK_VOUCHER ORDER BY CLIENTCD"),
              (std::vector<QStringList>{{"C", "Y"}, {"D", "Y"}, {"E", "Y"}, {"F", "Y"}, {"G", ""}}));

    // A second press finds nothing; "Temp" posts into the twin.
    EXPECT_EQ(postMtfFundMoves(s(), o).rows, 0);
    fundRow("H", "NSE", -10);
    o.temp = true;
    EXPECT_EQ(postMtfFundMoves(s(), o).pairs, 1);
    EXPECT_EQ(rowsOf("SELECT PARTY_CD FROM SYSADM.PARTYTRNTEMP ORDER BY PARTY_CD"), (std::vector<QStringList>{{"H"}, {"M-H"}}));
    EXPECT_EQ(rowsOf("SELECT COUNT(*) FROM SYSADM.PARTYTRN").front().front(), "6");

    // A move the ledger cannot take (no client): nothing of the run is written or marked.
    fundRow("J", "NSE", 5, {}, {}, kNext);
    fundRow("", "NSE", 6, {}, {}, kNext);
    o.holdingDate = kNext;
    o.temp = false;
    EXPECT_THROW(postMtfFundMoves(s(), o), DbError);
    EXPECT_EQ(rowsOf("SELECT COUNT(*) FROM SYSADM.PARTYTRN").front().front(), "6");
    EXPECT_EQ(rowsOf("SELECT COUNT(*) FROM SYSADM.MTF_STOCK_VOUCHER WHERE POST_FLAG = 'Y'").front().front(), "5");
}

TEST_P(MtfFundMovesTest, MovementNewAndVouPostFromTheMenu)
{
    client("R1", 1000);
    QWidget* screen = openFromMenu(kStockMovementMenu, "FrmHoldingBlock");
    ASSERT_TRUE(screen);
    auto* f = static_cast<FrmHoldingBlock*>(screen);
    control<QLineEdit>(*screen, "TxtHoldingDate")->setText("14-06-2024");
    control<QComboBox>(*screen, "CmbTrxnType")->setCurrentText("MTF Reverce Movement");
    f->Command14_Click();
    auto* grid = control<ReportGrid>(*screen, "Grid6");
    ASSERT_EQ(grid->rows(), 2);
    EXPECT_EQ(grid->cellText(0, 2), "CLIENTCD");
    EXPECT_EQ(grid->cellText(1, 2), "R1");
    EXPECT_EQ(grid->cellText(1, 3), "950");

    control<QLineEdit>(*screen, "TxtFOMarginDate")->setText("");
    f->Command9_Click();
    EXPECT_EQ(ui().messages.back().text, "Please Enter Posting Date");
    EXPECT_EQ(rowsOf("SELECT COUNT(*) FROM SYSADM.PARTYTRN").front().front(), "0");
    control<QLineEdit>(*screen, "TxtFOMarginDate")->setText("18-06-2024");
    f->Command9_Click();
    EXPECT_EQ(ui().messages.back().text, "Voucher Posted Successfully.\n1 voucher posted for 1 fund move");
    EXPECT_EQ(rowsOf("SELECT PARTY_CD, DEBIT, CREDIT FROM SYSADM.PARTYTRN ORDER BY PARTY_CD"),
              (std::vector<QStringList>{{"M-R1", "950", "0"}, {"R1", "0", "950"}}));
    f->Command9_Click();
    EXPECT_EQ(ui().messages.back().text, "No data found for unposted fund moves on 14-06-2024");
}

TAMVEX_ON_ENGINES(MtfFundMovesTest);

}  // namespace tamvex::test::movementtest
