// The report grid's captions: the clearing suffix, the "COM" wording and the old screen's own texts.
#include <gtest/gtest.h>

#include "DailyFixture.h"
#include "daily_collateral/screens/ReportCaptions.h"

using namespace tamvex::daily;

namespace {

// Caption of grid column n (captions start at column 1).
QString captionOf(const QStringList& captions, int n) { return captions.at(n - 1); }

}  // namespace

TEST(DailyCaptions, ClearingSuffixComesFromTheSegmentBoxOrTheExchList)
{
    struct Case {
        const char* segment;
        const char* exch;
        const char* suffix;
    };
    for (const Case c : {Case{"", "NCL", "NCL"}, Case{"MCX", "NCL", "MCXCCL"}, Case{"NCDEX", "ICCL", "NCCL"},
                         Case{"MCX,NCDEX", "ICCL", "ICCL"}, Case{"mcx", "NCL", "NCL"}, Case{"", "MCX", "MCX"}}) {
        const QStringList caps = reportCaptions(ReportScreen::Daily65, c.segment, c.exch, false);
        ASSERT_EQ(caps.size(), 65);
        EXPECT_EQ(captionOf(caps, 46), QStringLiteral("Cash placed with ") + c.suffix) << c.segment;
        EXPECT_EQ(captionOf(caps, 51), QStringLiteral("Value of CC approved Commodities placed with ") + c.suffix);
        EXPECT_EQ(captionOf(caps, 58), QStringLiteral("Govt Securities/T bills placed with ") + c.suffix);
        EXPECT_EQ(captionOf(caps, 61), QStringLiteral("Bank Guarantee (BG) Funded portion placed With ") + c.suffix);
        EXPECT_EQ(captionOf(caps, 62), QStringLiteral("Bank Guarantee (BG) Non funded portion placed with ") + c.suffix);
    }
}

TEST(DailyCaptions, IdentityColumnsAndTheLastFields)
{
    const QStringList caps = reportCaptions(ReportScreen::Daily65, "", "NCL", false);
    EXPECT_EQ(caps.mid(0, 9), (QStringList{"Date", "Clearing Member PAN", "Trading member PAN", "CP Code", "CP PAN",
                                           "Client PAN", "Account Type", "Segment Indicator", "UCC CODE"}));
    EXPECT_EQ(captionOf(caps, 10), "Financial Ledger balance-A in the books of TM for clients and in the books of CM for TM (Pro)"
                                " and in the books of CM for CP");
    EXPECT_EQ(captionOf(caps, 17), "Non-Approved Securities received by TM from clients and by CM from TM(Pro) and from CPs");
    EXPECT_EQ(captionOf(caps, 45), "Other Collaterals Retained with CM");
    EXPECT_EQ(captionOf(caps, 52), "MTF /Non MTF indicator");
    EXPECT_EQ(captionOf(caps, 53), "Uncleared Receipts");
    EXPECT_EQ(captionOf(caps, 63), "Settlement Amount");
    EXPECT_EQ(captionOf(caps, 65), "Cash Collateral for MTF positions");
    EXPECT_EQ(reportGridColumns(ReportScreen::Daily65), 66);
    EXPECT_EQ(reportGridColumns(ReportScreen::Daily51), 52);
}

TEST(DailyCaptions, GovernmentSecuritiesWordingFollowsComAndReportNew)
{
    const QStringList plain = reportCaptions(ReportScreen::Daily65, "", "NCL", false);
    const QStringList com = reportCaptions(ReportScreen::Daily65, "", "NCL", true);
    const QStringList reportNew = reportCaptions(ReportScreen::ReportNew, "", "NCL", false);
    EXPECT_EQ(captionOf(plain, 54), "Govt Securities / T-bills received by TM from clients and by CM from TM(Pro) and from CPs");
    EXPECT_EQ(captionOf(plain, 55), "Govt Securities /T-bills Retained by TM");
    EXPECT_EQ(captionOf(plain, 56), "Govt Securities/T-bills placed with CM");
    EXPECT_EQ(captionOf(plain, 57), "Govt Securities/T bills retained with CM");
    const QStringList comWords{"Govt Securities-T bills received by TM from clients and by CM from TM(Pro) and from CPs",
                               "Govt Securities-T-bills Retained by TM", "Govt Securities-T bills placed with CM",
                               "Govt Securities-T bills retained with CM", "Govt Securities-T bills placed with NCL"};
    EXPECT_EQ(com.mid(53, 5), comWords);
    EXPECT_EQ(reportNew.mid(53, 5), comWords);
}

TEST(DailyCaptions, OldScreenHasFiftyOneFieldsWithItsOwnWording)
{
    const QStringList caps = reportCaptions(ReportScreen::Daily51, "MCX", "NCL", true);
    ASSERT_EQ(caps.size(), 51);
    EXPECT_EQ(captionOf(caps, 10), "Financial Ledger balance-A in the books of TM for clients and in the books of CM for TM ( Pro)"
                                " and in the books of CM for CP");
    EXPECT_EQ(captionOf(caps, 17), "Non-Approved    Securities received by TM from clients and by CM from TM(Pro) and from CPs");
    EXPECT_EQ(captionOf(caps, 27), "Non-Approved    Securities Retained by TM");
    EXPECT_EQ(captionOf(caps, 35), "Non-Approved    Securities placed with CM");
    EXPECT_EQ(captionOf(caps, 43), "Non-Approved    Securities retained with CM");
    EXPECT_EQ(captionOf(caps, 51), "Value of CC approved Commodities placed with MCXCCL");
}
