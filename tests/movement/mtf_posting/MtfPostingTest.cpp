// The MTF posting: the figures of each client from its risk row and cash component, the fund
// moves above 1,000 posted as two-leg vouchers that replace this screen's earlier ones of the
// same dates and no other "MTF-" voucher, and the screen from its menu entry.
#include <QLineEdit>

#include "../holding_block/MovementFixture.h"
#include "movement/mtf_posting/MtfPosting.h"
#include "movement/mtf_posting/MtfPostingScreen.h"
#include "platform/ui/ReportGrid.h"

namespace tamvex::test::movementtest {

using namespace movement;

namespace {

const QDate kMtf(2024, 6, 14);
const QDate kPost(2024, 6, 17);

}  // namespace

class MtfPostingTest : public MovementTest {
protected:
    // A risk row whose MSE is `mse` (MTF_BAL), NL and TL the closing and today's ledger, MNS the
    // day's sale; a cash component of the MTF date when given.
    void risk(const QString& code, double mse, double nl, double tl, double mns, std::optional<double> cash = std::nullopt)
    {
        std::map<QString, QVariant> r{{"PARTY_CD", code}, {"MTF_BAL", mse}, {"LDG_BAL_CLOSING", nl}, {"LEDGER_TODAY", tl},
                                      {"MTF_NSESALE_TODAY", -mns}};
        for (const char* zero : {"MTF_NF_VAR", "MTF_BF_VAR", "MTF_NC_VAR", "MTF_BC_VAR", "MTF_NF_FULL", "MTF_BF_FULL", "MTF_NC_FULL",
                                 "MTF_BC_FULL", "MGN_POSTED", "ADLM", "SHORT_SALE", "BG", "BGTP", "IFSD", "FDR", "FDRTP", "MGNBAL"})
            r[zero] = 0.0;
        insert("SYSADM.RMS_PCR", r);
        if (cash) insert("SYSADM.RMS_MTF", {{"PARTY_CD", code}, {"MGNDATE", kMtf}, {"CASH_COMP", *cash}});
    }
    std::map<QString, std::pair<double, double>> moves()
    {
        std::map<QString, std::pair<double, double>> out;
        for (const MtfPostingMove& m : mtfFundMoves(s(), kMtf)) out[m.client] = {m.mtfIn, m.mtfOut};
        return out;
    }
};

TEST_P(MtfPostingTest, FiguresGiveTheFundToMoveInOrOut)
{
    risk("IN1", -20000, 15000, 18000, 0);            // NMSE -21,000, HL 18,000: 18,000 in
    risk("IN0", -20000, 0, -5, 0);                   // nothing to take from the ledger
    risk("OUT0", 40000, 0, 0, 12000);                // no RMS_MTF row: cash component 0
    risk("OUT1", 40000, 0, 0, 12000, 25000.0);       // 12,000 out
    risk("OUT2", 40000, 0, 0, 30000, 25000.0);       // the cash component limits it
    risk("NEG", 40000, 0, 0, 12000, -100.0);         // a negative cash component counts as 0
    risk("EDGE", -20000, 1000, 1000, 0);             // 1,000 exactly is not posted
    risk("ABOVE", -20000, 1000.01, 900, 0);          // 1,000.01 is
    risk("ZERO", 0, 5000, 5000, 0, 9000.0);          // MSE 0: not taken
    insert("SYSADM.RMS_PCR", {{"PARTY_CD", "EMPTY"}, {"LDG_BAL_CLOSING", 5000.0}});  // MSE empty: not taken
    insert("SYSADM.RMS_MTF", {{"PARTY_CD", "OUT0"}, {"MGNDATE", kPost}, {"CASH_COMP", 50000.0}});  // another date

    Result r = mtfFigures(s(), kMtf);
    QStringList clients;
    while (r.next()) {
        clients << r.row().text(0);
        if (r.row().text(0) == "IN1") {
            EXPECT_DOUBLE_EQ(r.row().num(7), 18000);   // HL
            EXPECT_DOUBLE_EQ(r.row().num(8), -21000);  // NMSE
            EXPECT_EQ(r.row().text(11), "NSE");
        }
    }
    EXPECT_EQ(clients, (QStringList{"ABOVE", "EDGE", "IN0", "IN1", "NEG", "OUT0", "OUT1", "OUT2"}));
    const auto m = moves();
    EXPECT_EQ(m.size(), 4u);
    EXPECT_DOUBLE_EQ(m.at("IN1").first, 18000);
    EXPECT_DOUBLE_EQ(m.at("OUT1").second, 12000);
    EXPECT_DOUBLE_EQ(m.at("OUT2").second, 25000);
    EXPECT_NEAR(m.at("ABOVE").first, 1000.01, 1e-9);
}

TEST_P(MtfPostingTest, PostsLegsAndReplacesOnlyItsOwnVouchers)
{
    risk("IN1", -20000, 15000, 18000, 0);
    risk("OUT1", 40000, 0, 0, 12000, 25000.0);
    s().gUserId = "OP7";
    // The stock movement screen's voucher of the same dates, and an older posting of this screen.
    insert("SYSADM.PARTYTRN", {{"PARTY_CD", "IN1"}, {"WDATE", kPost}, {"VALUE_DATE", kMtf}, {"BILLNO", "MTF-1"}, {"CHQNO", "0"},
                               {"DEBIT", 300.0}, {"CONTROLNO", 1}});
    insert("SYSADM.PARTYTRN", {{"PARTY_CD", "IN1"}, {"WDATE", kPost}, {"VALUE_DATE", kMtf}, {"BILLNO", "MTF-2"},
                               {"CHQNO", "MTFTRF"}, {"DEBIT", 999.0}, {"CONTROLNO", 2}});
    const MtfPostingOptions o{kMtf, kPost};
    for (int run = 0; run < 2; ++run) EXPECT_EQ(postMtfPostingMoves(s(), o).vouchers, 2);

    const auto rows = db().rows("SELECT PARTY_CD, DEBIT, CREDIT, NARR, CHQNO, SETTNO, SEGMENT, TRN_TYPE, USERID, POSTED, TRNSLNO,"
                                " TR_DATE, VALUE_DATE, WDATE, CASE WHEN BILLNO = CONCAT('MTF-', TO_CHAR(CONTROLNO)) THEN 'Y' END,"
                                " CONTROLNO FROM SYSADM.PARTYTRN WHERE CHQNO = 'MTFTRF' ORDER BY CONTROLNO, PARTY_CD");
    ASSERT_EQ(rows.size(), 4u);
    const QString in = "Fund Moved Against Mtf Shortage (NSE)", out = "Fund Moved From  MTF To Normal(NSE)";
    struct Leg {
        const char* party;
        double debit, credit;
        QString narr;
    } legs[] = {{"IN1", 18000, 0, in}, {"M-IN1", 0, 18000, in}, {"M-OUT1", 12000, 0, out}, {"OUT1", 0, 12000, out}};
    for (int i = 0; i < 4; ++i) {
        const Row& r = rows[size_t(i)];
        EXPECT_EQ(r.text(0), legs[i].party);
        EXPECT_DOUBLE_EQ(r.num(1), legs[i].debit) << i;
        EXPECT_DOUBLE_EQ(r.num(2), legs[i].credit) << i;
        EXPECT_EQ(r.text(3), legs[i].narr);
        EXPECT_EQ((QStringList{r.text(4), r.text(5), r.text(6), r.text(7), r.text(8), r.text(9)}),
                  (QStringList{"MTFTRF", "N", "NSE", "V", "OP7", "Y"}));
        EXPECT_EQ(r.num(10), 0);
        EXPECT_EQ(r.date(11), kMtf);
        EXPECT_EQ(r.date(12), kMtf);
        EXPECT_EQ(r.date(13), kPost);
        EXPECT_EQ(r.text(14), "Y");  // BILLNO "MTF-" and the pair's number
    }
    EXPECT_EQ(rows[0].num(15), rows[1].num(15));
    EXPECT_NE(rows[1].num(15), rows[2].num(15));
    // The other screen's voucher stays.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN WHERE BILLNO = 'MTF-1'").toInt(), 1);

    // Nothing above 1,000: nothing changes.
    db().exec("DELETE FROM SYSADM.RMS_PCR");
    EXPECT_EQ(postMtfPostingMoves(s(), o).vouchers, 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN WHERE CHQNO = 'MTFTRF'").toInt(), 4);
}

TEST_P(MtfPostingTest, ScreenFromTheMenuShowsAndPosts)
{
    insert("SYSADM.SETTFILE", {{"SETTNO", "NG24300"}, {"PERIODFROM", s().today()}, {"PAYINDATE", kPost}});
    risk("IN1", -20000, 15000, 18000, 0);
    QWidget* w = openFromMenu(kMtfPostingMenu, "MTF");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "MTF Posting");
    auto& f = *static_cast<FrmMtf*>(w);
    auto* mtfDate = control<QLineEdit>(f, "TxtHoldingDate");
    auto* posting = control<QLineEdit>(f, "TxtFOMarginDate");
    EXPECT_EQ(mtfDate->text(), s().today().toString("dd-MM-yyyy"));
    EXPECT_EQ(posting->text(), "17-06-2024");

    mtfDate->setText("14-06-2024");
    f.Command1_Click();
    auto* grid = control<ReportGrid>(f, "Grid1");
    ASSERT_EQ(grid->rows(), 2);
    EXPECT_EQ(grid->cellText(0, 1), "CLIENTCD");
    EXPECT_EQ(grid->cellText(0, 13), "CASH_COMP");
    EXPECT_EQ(grid->cellText(1, 1), "IN1");

    posting->setText("");
    f.Command9_Click();
    EXPECT_EQ(ui().messages.back().text, "Posting Date is Missing.");
    posting->setText("17-06-2024");
    f.Command9_Click();
    EXPECT_EQ(ui().messages.back().text, "Voucher Posted Successfully.\n1 voucher posted");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN WHERE CHQNO = 'MTFTRF' AND WDATE = :D", {{"D", kPost}}).toInt(), 2);
    mtfDate->setText("13-06-2024");
    db().exec("DELETE FROM SYSADM.RMS_PCR");
    f.Command9_Click();
    EXPECT_EQ(ui().messages.back().text, "No fund move above 1,000 for the MTF Date 13-06-2024: nothing posted.");
    f.Command4_Click();
}

TAMVEX_ON_ENGINES(MtfPostingTest);

}  // namespace tamvex::test::movementtest
