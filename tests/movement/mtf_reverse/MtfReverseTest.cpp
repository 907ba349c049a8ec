// The MTF reverse movement: the holdings of surplus clients that go back from the firm's MTF
// account, the reverse fund rows, the fund release by voucher, their save and the screen.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "../holding_block/MovementFixture.h"
#include "movement/holding_block/HoldingBlockScreen.h"
#include "movement/holding_block/MovementSave.h"
#include "movement/holding_block/MtfReverse.h"
#include "platform/ui/Detail.h"
#include "platform/ui/ReportGrid.h"

namespace tamvex::test::movementtest {

using namespace movement;

class MtfReverseTest : public MovementTest {
protected:
    // A client with an MTF surplus `net` at NSE.
    void surplus(const QString& code, double net, const std::map<QString, QVariant>& pcr = {},
                 const std::map<QString, QVariant>& master = {})
    {
        std::map<QString, QVariant> p{{"PAR_CODE", code},          {"PAR_NAME", "NAME OF " + code}, {"DPCODE", "IN300123"},
                                      {"DPACCOUNTNO", "2" + code}, {"COLLCODE", "K" + code},        {"MGNCODE", "MG" + code}};
        for (const auto& [k, v] : master) p[k] = v;
        insert("SYSADM.PARTYMST", p);
        std::map<QString, QVariant> r{{"PARTY_CD", code}, {"MTF_NSE_NET", net}, {"MTF_BSE_NET", 0.0}};
        for (const auto& [k, v] : pcr) r[k] = v;
        insert("SYSADM.RMS_PCR", r);
    }
    // An entry on the client's MTF ledger account.
    void mtfLedger(const QString& code, const QDate& date, double amount, const QString& segment = "NSE")
    {
        insert("SYSADM.PARTYTRN",
               {{"PARTY_CD", "M-" + code}, {"WDATE", date}, {amount >= 0 ? "CREDIT" : "DEBIT", std::abs(amount)}, {"SEGMENT", segment}});
    }
    void openPosition(const QString& code)
    {
        insert("SYSADM.MTF_DETAIL", {{"WDATE", kHolding}, {"EXCHANGE", "NSE"}, {"CLIENTCD", code}, {"SCRIPCD", "A"}, {"TOT_QTY", 5.0}});
    }
    // Shares kept under a holding code in the firm's MTF account MTF-SRC.
    void held(const QString& holdingCode, const QString& scripCd, double qty)
    {
        insert("SYSADM.DEMATLGR", {{"DDATE", kReport}, {"TRXTYPE", "B"}, {"CLIENTCD", "MTF-SRC"}, {"CLIENTTO", holdingCode},
                                   {"SCRIPCD", scripCd}, {"DEBIT", qty}, {"CREDIT", 0.0}});
    }
    ReverseOptions options()
    {
        ReverseOptions o;
        o.holdingDate = kHolding;
        o.closeRateDate = kClose;
        o.exchange = "NSE";
        o.sourceCode = "MTF-SRC";
        o.targetCode = "PLG-MTF";
        o.userId = "POSTER";
        return o;
    }
    static std::vector<QStringList> brief(const std::vector<MovementRow>& rows)
    {
        std::vector<QStringList> out;
        for (const MovementRow& r : rows)
            out.push_back({r.client, r.scrip, plainNumber(r.balance), plainNumber(r.trfQty), r.collCode, plainNumber(r.shortfall),
                           r.marker});
        return out;
    }
    std::vector<QStringList> funds(const QString& table = "MTF_STOCK_VOUCHER")
    {
        return rowsOf("SELECT CLIENTCD, EXCHANGE, AMOUNT, REVFLAG, POST_FLAG FROM SYSADM." + table + " ORDER BY CLIENTCD, EXCHANGE");
    }
    void scrips()
    {
        mtfScrip("A", 60, 100);   // 100 shares: 6,000
        mtfScrip("B", 160, 100);  // 50 shares: 8,000
        mtfScrip("C", 50, 100);   // 200 shares: 10,000
        scrip("N", 0, 0);         // no rate
        mtfScrip("M", 10, 100, {{"MTF_MOVE_ALLOW", "M"}});
    }
};

TEST_P(MtfReverseTest, HoldingsGoBackLargestValueFirstAndTheBalanceBecomesAFundRow)
{
    scrips();
    const QDate later = kHolding.addDays(3);
    // Open position, debit balance: no fund row; holdings worth the net less 5 % go back.
    surplus("C1", 10000);
    openPosition("C1");
    mtfLedger("C1", kReport, -1000);
    for (const auto& [scripCd, qty] : {std::pair{"A", 100.0}, {"B", 50.0}, {"N", 10.0}, {"M", 10.0}}) held("C1", scripCd, qty);
    // Open position, credit balance: the balance as fund row, every holding whole; 40 of A
    // already moved back today.
    surplus("C2", 4000);
    openPosition("C2");
    mtfLedger("C2", kReport, 2000);
    held("C2", "A", 100);
    held("C2", "B", 50);
    movement::ensureMovementTable(s());
    insert("SYSADM.DEMATLGR_POA", {{"DDATE", kHolding}, {"TRXTYPE", "B"}, {"CLIENTCD", "PLG-MTF"}, {"CLIENTTO", "C2"},
                                   {"SCRIPCD", "A"}, {"DEBIT", 40.0}, {"CREDIT", 0.0}});
    // No position: 500 up to the holding date, -300 over all dates.
    surplus("C3", 100);
    mtfLedger("C3", kReport, 500);
    mtfLedger("C3", later, -800);
    // No position: 700 up to the holding date, 400 over all dates.
    surplus("C4", 100);
    mtfLedger("C4", kReport, 700);
    mtfLedger("C4", later, -300);
    // No position: -100 up to the holding date, 200 over all dates: nothing.
    surplus("C5", 100);
    mtfLedger("C5", kReport, -100);
    mtfLedger("C5", later, 300);
    // Entries only in the other segment, or no surplus: not looked at.
    surplus("C6", 100);
    mtfLedger("C6", kReport, 900, "BSE");
    held("C6", "A", 10);
    surplus("C7", 0);
    mtfLedger("C7", kReport, 900);
    held("C7", "A", 10);

    const ReverseResult r = mtfReverseMovement(s(), options());
    EXPECT_EQ(brief(r.rows), (std::vector<QStringList>{{"C1", "B", "9500", "50", "C1", "10000", ""},
                                                       {"C1", "A", "1500", "25", "C1", "10000", ""},
                                                       {"C2", "B", "999999999", "50", "C2", "4000", ""},
                                                       {"C2", "A", "999991999", "60", "C2", "4000", ""}}));
    EXPECT_EQ(mtfMovementCells(r.rows[0]), QStringList({"C1", "NAME OF C1", "B", "SCRIP B", "IN300123", "2C1", "INEB", "9500",
                                                        "50", "8000", "50", "MTF-SRC", "C1", "8000", "8000", "10000", ""}));
    EXPECT_EQ(funds(), (std::vector<QStringList>{{"C2", "NSE", "2000", "Y", ""}, {"C3", "NSE", "-300", "Y", ""},
                                                 {"C4", "NSE", "400", "Y", ""}}));

    // Without a source account no holding is found; the fund rows are still written.
    ReverseOptions o = options();
    o.sourceCode.clear();
    const ReverseResult none = mtfReverseMovement(s(), o);
    EXPECT_TRUE(none.rows.empty());
    EXPECT_EQ(funds().size(), 3u);
}

TEST_P(MtfReverseTest, ShowReplacesTheUnpostedReverseRowsTempApartAndASharedCodeOnce)
{
    mtfScrip("A", 60, 100);
    insert("SYSADM.MTF_STOCK_VOUCHER", {{"WDATE", kHolding}, {"CLIENTCD", "C9"}, {"EXCHANGE", "NSE"}, {"AMOUNT", 9.0}, {"REVFLAG", "Y"}});
    insert("SYSADM.MTF_STOCK_VOUCHER",
           {{"WDATE", kHolding}, {"CLIENTCD", "C8"}, {"EXCHANGE", "NSE"}, {"AMOUNT", 8.0}, {"REVFLAG", "Y"}, {"POST_FLAG", "Y"}});
    insert("SYSADM.MTF_STOCK_VOUCHER", {{"WDATE", kHolding}, {"CLIENTCD", "C7"}, {"EXCHANGE", "NSE"}, {"AMOUNT", 7.0}});
    insert("SYSADM.MTF_STOCK_VOUCHER", {{"WDATE", kHolding}, {"CLIENTCD", "C6"}, {"EXCHANGE", "BSE"}, {"AMOUNT", 6.0}, {"REVFLAG", "Y"}});
    // C1's holdings are kept under the collateral code KK, which C0 shares.
    surplus("C1", 5000, {}, {{"COLLCODE", "KK"}});
    insert("SYSADM.PARTYMST", {{"PAR_CODE", "C0"}, {"PAR_NAME", "NAME OF C0"}, {"DPCODE", "IN300123"}, {"DPACCOUNTNO", "2C0"},
                               {"COLLCODE", "KK"}});
    mtfLedger("C1", kReport, 100);
    held("KK", "A", 10);
    ReverseOptions o = options();
    o.useCollateral = true;
    mtfReverseMovement(s(), o);
    const ReverseResult r = mtfReverseMovement(s(), o);
    EXPECT_EQ(brief(r.rows), (std::vector<QStringList>{{"KK", "A", "999999999", "10", "C1", "5000", ""}}));
    EXPECT_EQ(r.rows[0].clientName, "NAME OF C0");
    EXPECT_EQ(r.rows[0].clientId, "2C0");
    EXPECT_EQ(funds(), (std::vector<QStringList>{{"C1", "NSE", "100", "Y", ""}, {"C6", "BSE", "6", "Y", ""},
                                                 {"C7", "NSE", "7", "", ""}, {"C8", "NSE", "8", "Y", "Y"}}));

    // "Temp": the twin table, its own rows replaced, with the MTF net as SHORTAGE.
    o.temp = true;
    mtfReverseMovement(s(), o);
    mtfReverseMovement(s(), o);
    EXPECT_EQ(rowsOf("SELECT CLIENTCD, AMOUNT, REVFLAG, SHORTAGE FROM SYSADM.MTF_STOCK_VOUCHERTEMP"),
              (std::vector<QStringList>{{"C1", "100", "Y", "5000"}}));
    EXPECT_EQ(funds().size(), 4u);
}

TEST_P(MtfReverseTest, FundReleasePostsTheSalesOnceAndListsTheRestAsAccountMoves)
{
    scrips();
    // Net 50,000, sales 30,000, balance 10,000: 30,000 by voucher, 20,000 in shares.
    surplus("R1", 50000, {{"MTF_NSESALE_TODAY", -30000.0}, {"MTF_NSE_BAL", 10000.0}});
    held("R1", "A", 100);
    held("R1", "B", 50);
    held("R1", "C", 200);
    // Balance 80,000, no sales: 50,000 by voucher, nothing in shares.
    surplus("R2", 50000, {{"MTF_NSE_BAL", 80000.0}});
    held("R2", "A", 10);
    // No sales, balance below 0: no voucher; the whole net in shares.
    surplus("R3", 50000, {{"MTF_NSE_BAL", -5.0}, {"MTF_NSESALE_TODAY", 0.0}});
    held("R3", "A", 10);
    // No margin account: not posted, named.
    surplus("R4", 1000, {{"MTF_NSESALE_TODAY", 1000.0}}, {{"MGNCODE", QVariant()}});

    const ReverseResult r = mtfReleaseMovement(s(), options());
    EXPECT_FALSE(r.posted);
    EXPECT_EQ(brief(r.rows), (std::vector<QStringList>{{"R1", "C", "20000", "200", "R1", "20000", "N"},
                                                       {"R1", "B", "10000", "50", "R1", "20000", "N"},
                                                       {"R1", "A", "2000", "34", "R1", "20000", "N"},
                                                       {"R3", "A", "50000", "10", "R3", "50000", "N"}}));
    ASSERT_EQ(r.released.size(), 3u);
    EXPECT_EQ(r.noMarginCode, QStringList{"R4"});
    const char* vouchers = "SELECT PARTY_CD, DEBIT, CREDIT, NARR, BILLNO, TRN_TYPE, SETTNO, SEGMENT, ETAX_CLIENT, USERID,"
                           " WDATE, VALUE_DATE FROM SYSADM.%1 ORDER BY PARTY_CD";
    const std::vector<QStringList> posted{
        {"MGR1", "30000", "0", "MTF Movement-R1-14062024", "MCF-R1", "F", "N", "NSE", "R1", "POSTER", "2024-06-14", "2024-06-14"},
        {"MGR2", "50000", "0", "MTF Movement-R2-14062024", "MCF-R2", "F", "N", "NSE", "R2", "POSTER", "2024-06-14", "2024-06-14"},
        {"R1", "0", "30000", "MTF Movement-R1-14062024", "MCF-R1", "F", "N", "NSE", "", "POSTER", "2024-06-14", "2024-06-14"},
        {"R2", "0", "50000", "MTF Movement-R2-14062024", "MCF-R2", "F", "N", "NSE", "", "POSTER", "2024-06-14", "2024-06-14"}};
    EXPECT_EQ(rowsOf(QString::fromLatin1(vouchers).arg("PARTYTRN")), posted);
    EXPECT_EQ(rowsOf("SELECT BILLNO, COUNT(DISTINCT CONTROLNO), COUNT(*) FROM SYSADM.PARTYTRN GROUP BY BILLNO ORDER BY BILLNO"),
              (std::vector<QStringList>{{"MCF-R1", "1", "2"}, {"MCF-R2", "1", "2"}}));
    EXPECT_EQ(rowsOf("SELECT CODE, MTF_NET, SALE_TODAY, FIN_BAL, AMT_POST, EXCHANGE, TYPE, SCRIP FROM SYSADM.RMS_STATUS_DETAIL"
                     " ORDER BY CODE"),
              (std::vector<QStringList>{{"R1", "50000", "30000", "10000", "30000", "NSE", "MTF Reverce Movement", ""},
                                        {"R2", "50000", "0", "80000", "50000", "NSE", "MTF Reverce Movement", ""}}));

    // Once per date and exchange, even with a client added since; "Temp" is checked apart.
    surplus("R5", 1000, {{"MTF_NSESALE_TODAY", 1000.0}});
    const ReverseResult again = mtfReleaseMovement(s(), options());
    EXPECT_TRUE(again.posted);
    EXPECT_TRUE(again.rows.empty());
    EXPECT_EQ(rowsOf("SELECT COUNT(*) FROM SYSADM.PARTYTRN").front().front(), "4");
    ReverseOptions temp = options();
    temp.temp = true;
    EXPECT_FALSE(mtfReleaseMovement(s(), temp).posted);
    EXPECT_EQ(rowsOf("SELECT COUNT(*) FROM SYSADM.PARTYTRNTEMP").front().front(), "6");
    EXPECT_EQ(rowsOf("SELECT COUNT(*) FROM SYSADM.PARTYTRN").front().front(), "4");

    // The save: every row a "BN" move out of the source account; the summaries carry the release.
    SaveOptions o;
    o.holdingDate = kHolding;
    o.execDate = QDate(2024, 6, 15);
    o.exchange = "NSE";
    o.source = {"IN300999", "10003000", "MTF-SRC"};
    const SaveResult saved = saveMtfMoves(s(), o, QString::fromLatin1(kMtfReverseMovement), true, r.rows, r.released);
    EXPECT_EQ(saved.moves, 4);
    EXPECT_EQ(rowsOf("SELECT DISTINCT CLIENTCD, DPCODE, MKTTO FROM SYSADM.DEMATLGR_POA"),
              (std::vector<QStringList>{{"MTF-SRC", "10003000", "BN"}}));
    EXPECT_EQ(rowsOf("SELECT CODE, SECURITY_MOVE, SHORTAGE, NET_SHORT, MTF_NET, SALE_TODAY, FIN_BAL, AMT_POST FROM SYSADM.RMS_STATUS"
                     " ORDER BY CODE"),
              (std::vector<QStringList>{{"R1", "20040", "20000", "-40", "50000", "30000", "10000", "30000"},
                                        {"R2", "0", "0", "0", "50000", "0", "80000", "50000"},
                                        {"R3", "600", "50000", "49400", "0", "0", "0", "0"}}));
}

TEST_P(MtfReverseTest, ShowsSavesAndReleasesFromTheMenu)
{
    insert("SYSADM.SUBCLIENT", {{"CLIENTCD", "MTF-SRC"}, {"DPCODE", "IN300999"}, {"DPACNO", "10003000"}, {"ACCOUNT_TYPE", "Benf A/c"}});
    insert("SYSADM.SUBCLIENT", {{"CLIENTCD", "PLG-MTF"}, {"DPCODE", "IN300999"}, {"DPACNO", "10004000"}, {"ACCOUNT_TYPE", "Benf A/c"}});
    mtfScrip("A", 60, 100);
    surplus("C1", 1000, {{"MTF_NSESALE_TODAY", 400.0}});
    mtfLedger("C1", kReport, 100);
    held("C1", "A", 100);
    QWidget* screen = openFromMenu(kStockMovementMenu, "FrmHoldingBlock");
    ASSERT_TRUE(screen);
    auto* f = static_cast<FrmHoldingBlock*>(screen);
    control<QLineEdit>(*screen, "TxtHoldingDate")->setText("14-06-2024");
    control<QLineEdit>(*screen, "TxtCloseRateDate")->setText("12-06-2024");
    control<QLineEdit>(*screen, "TxtMTFDate")->setText("14-06-2024");
    control<QComboBox>(*screen, "CmbTrxnType")->setCurrentText("MTF Reverce Movement");
    control<QComboBox>(*screen, "CmbSourceBen")->setCurrentIndex(0);
    control<QComboBox>(*screen, "CmbTargetBen")->setCurrentIndex(1);
    f->CmbSourceBen_Click();
    f->CmbTargetBen_Click();

    // No MTF report for the date: asked; No changes nothing.
    ui().answer(Answer::No);
    f->Command2_Click();
    EXPECT_EQ(ui().questions.back().text, "MTF Exchange Report Not Prepare. Do You Want Coninue Anyway?");
    EXPECT_TRUE(funds().empty());
    ui().answer(Answer::Yes);
    f->Command2_Click();
    auto* grid = control<ReportGrid>(*screen, "Grid1");
    ASSERT_EQ(grid->rows(), 2);
    EXPECT_EQ(grid->cellText(0, 16), "SHORTAGE");
    EXPECT_EQ(grid->cellText(1, 11), "100");
    EXPECT_EQ(grid->cellText(1, 12), "MTF-SRC");
    EXPECT_EQ(grid->cellText(1, 17), "");
    EXPECT_EQ(funds(), (std::vector<QStringList>{{"C1", "NSE", "100", "Y", ""}}));
    f->Command3_Click();
    EXPECT_TRUE(ui().messages.back().text.startsWith("Entry Saved Successfully.\n1 move saved; the grid is kept in "));
    EXPECT_EQ(rowsOf("SELECT CLIENTCD, CLIENTTO, MKTTO, DEBIT FROM SYSADM.DEMATLGR_POA"),
              (std::vector<QStringList>{{"PLG-MTF", "C1", "MT", "100"}}));

    // With "Posting": the release is posted at once and shown in "Detail"; the rest of the net
    // goes back from the source account, all of it already moved back today.
    control<QCheckBox>(*screen, "Check1")->setChecked(true);
    ui().answer(Answer::Yes);
    f->Command2_Click();
    EXPECT_EQ(grid->rows(), 1);
    Detail& detail = Detail::sharedInstance();
    EXPECT_TRUE(detail.isVisible());
    EXPECT_EQ(detail.Grid1->cellText(0, 5), "AMT_POST");
    EXPECT_EQ(detail.Grid1->cellText(1, 1), "C1");
    EXPECT_EQ(detail.Grid1->cellText(1, 5), "400");
    EXPECT_EQ(rowsOf("SELECT PARTY_CD, DEBIT, CREDIT FROM SYSADM.PARTYTRN WHERE BILLNO = 'MCF-C1' ORDER BY PARTY_CD"),
              (std::vector<QStringList>{{"C1", "0", "400"}, {"MGC1", "400", "0"}}));
    ui().answer(Answer::Yes);
    f->Command2_Click();
    EXPECT_EQ(ui().messages.back().text, "Posting already Done");
    EXPECT_EQ(ui().messages.back().title, "Validate");
    detail.close();
}

TAMVEX_ON_ENGINES(MtfReverseTest);

}  // namespace tamvex::test::movementtest
