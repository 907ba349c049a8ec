#include "PayinPostFixture.h"
#include "core/session/Settings.h"
#include "payin/payin_post/PayinAllocation.h"

namespace tamvex::test {
namespace {

using payin_post::AllocationRow;

// Auto Allocate's spread over one client, scrip and account: obligation, held stock, scroll
// balance and the quantity already given of each row, in scroll order.
TEST(PayinAllocationRule, RowsInScrollOrder)
{
    struct Case {
        const char* name;
        std::vector<AllocationRow> rows;
        bool ignoreScroll;
        std::vector<double> want;
    };
    const std::vector<Case> cases{
        {"smallest of three", {{100, 80, 60, 0}}, false, {60}},
        {"whole numbers", {{12.7, 20, 50, 0}}, false, {12}},
        {"firm ignores the scroll", {{100, 80, 60, 0}}, true, {80}},
        {"two scrolls share the obligation", {{100, 100, 60, 0}, {100, 100, 60, 0}}, false, {60, 40}},
        {"held stock is shared", {{100, 50, 40, 0}, {100, 50, 40, 0}}, false, {40, 10}},
        {"a given quantity is kept and counts", {{100, 100, 30, 30}, {100, 100, 90, 0}}, false, {-1, 70}},
        {"nothing left", {{50, 100, 60, 0}, {50, 100, 60, 0}}, false, {50, -1}},
    };
    for (const Case& c : cases) EXPECT_EQ(payin_post::allocateRows(c.rows, c.ignoreScroll), c.want) << c.name;

    // Save's and Update's total: each but the last open row capped by its scroll.
    EXPECT_EQ(payin_post::spreadTotal({{0, 0, 60, 0}, {0, 0, 60, 0}}, {true, true}, 100), (std::vector<double>{60, 40}));
    EXPECT_EQ(payin_post::spreadTotal({{0, 0, 60, 0}}, {true}, 90), (std::vector<double>{90}));
    EXPECT_EQ(payin_post::spreadTotal({{0, 0, 60, 5}, {0, 0, 60, 0}}, {false, true}, 30), (std::vector<double>{-1, 30}));
}

TEST_P(PayinPostTest, AutoAllocateWorksOnItsDateAndAccount)
{
    pay("C1", "X", 100, 80, 60, {{"SCROLLNO", "S1"}, {"DDATE", QDate(2024, 3, 1)}});
    pay("C1", "X", 100, 80, 60, {{"SCROLLNO", "S2"}, {"DDATE", QDate(2024, 3, 2)}});
    pay("C2", "X", 40, 100, 0, {{"SCROLLNO", "S3"}, {"DDATE", QDate(2024, 3, 1)}});  // no scroll balance
    pay("C2", "Y", 30, 100, 50, {{"SCROLLNO", "S4"}, {"DDATE", QDate(2024, 3, 1)}, {"BENCODE", "POOL2"}});
    pay("C2", "Y", 30, 100, 50, {{"SCROLLNO", "S5"}, {"DDATE", QDate(2024, 3, 1)}, {"TRFBAL", 7}});

    // Show's per-date pass: the date's rows of the account only, and no message.
    auto r = payin_post::AutoAllocate(s(), {.settNo = kPaySett, .benCode = "CUSPA", .payinDate = QDate(2024, 3, 1)});
    EXPECT_EQ(r.rows, 1);
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_EQ(payRows(), (QStringList{"C1|X|S1|60", "C1|X|S2|~", "C2|X|S3|~", "C2|Y|S4|~", "C2|Y|S5|7"}));

    // The next date's pass, the first date's 60 not posted (its question answered No): the
    // obligation of 100 and the 80 held have 20 left, not another 60.
    r = payin_post::AutoAllocate(s(), {.settNo = kPaySett, .benCode = "CUSPA", .payinDate = QDate(2024, 3, 2)});
    EXPECT_EQ(r.rows, 1);
    EXPECT_EQ(payRows(), (QStringList{"C1|X|S1|60", "C1|X|S2|20", "C2|X|S3|~", "C2|Y|S4|~", "C2|Y|S5|7"}));

    // By hand, every date and account; a second scroll takes what the obligation leaves.
    r = payin_post::AutoAllocate(s(), {.settNo = kPaySett});
    EXPECT_EQ(r.rows, 1);
    EXPECT_EQ(ui().messageTexts(), QStringList{"Data Updated Successfully"});
    EXPECT_EQ(payRows(), (QStringList{"C1|X|S1|60", "C1|X|S2|20", "C2|X|S3|~", "C2|Y|S4|30", "C2|Y|S5|7"}));

    // A firm that needs a Ben Code refuses without one and changes nothing.
    s().gCompanyName = "Vandu Securities";
    ui().clearShown();
    r = payin_post::AutoAllocate(s(), {.settNo = kPaySett, .benCode = "  "});
    EXPECT_EQ(r.refused, payin_post::PayinField::BenCode);
    EXPECT_EQ(ui().messageTexts(), QStringList{"Ben Code is required."});
}

TEST_P(PayinPostTest, AutoAllocateGivesNoMoreThanTheClientStillOwesAcrossDates)
{
    // C1 owes 100 of X; 60 of it came in on the 1st and is posted. The 2nd's row was computed
    // before that posting and still carries the obligation of 100.
    owes("C1", "X", 100);
    insertRow(db(), "SYSADM.DEMATLGR", {{"CLIENTCD", "CUSPA"}, {"CLIENTTO", "C1"}, {"SCRIPCD", "X"}, {"SETTNO", kPaySett},
                                         {"TRXTYPE", "B"}, {"DEBIT", 0}, {"CREDIT", 60}, {"DDATE", QDate(2024, 3, 28)}});
    pay("C1", "X", 100, 200, 60, {{"SCROLLNO", "S1"}, {"DDATE", QDate(2024, 3, 1)}, {"TRFBAL", 60}, {"TRFFLAG", "Y"}});
    pay("C1", "X", 100, 200, 60, {{"SCROLLNO", "S2"}, {"DDATE", QDate(2024, 3, 2)}});
    pay("C1", "X", 100, 200, 60, {{"SCROLLNO", "S3"}, {"DDATE", QDate(2024, 3, 3)}});
    // C2 owes 30 of Y and was given 25 on another account, not posted yet.
    owes("C2", "Y", 30);
    pay("C2", "Y", 30, 100, 50, {{"SCROLLNO", "S4"}, {"DDATE", QDate(2024, 3, 2)}, {"BENCODE", "POOL2"}, {"TRFBAL", 25}});
    pay("C2", "Y", 30, 100, 50, {{"SCROLLNO", "S5"}, {"DDATE", QDate(2024, 3, 2)}});

    auto r = payin_post::AutoAllocate(s(), {.settNo = kPaySett, .benCode = "CUSPA", .payinDate = QDate(2024, 3, 2)});
    EXPECT_EQ(r.rows, 2);
    // 40 left for C1, not the scroll's 60; 5 left for C2.
    EXPECT_EQ(payRows(), (QStringList{"C1|X|S1|60", "C1|X|S2|40", "C1|X|S3|~", "C2|Y|S4|25", "C2|Y|S5|5"}));
    // The next date: nothing left to give.
    r = payin_post::AutoAllocate(s(), {.settNo = kPaySett, .benCode = "CUSPA", .payinDate = QDate(2024, 3, 3)});
    EXPECT_EQ(r.rows, 0);
    EXPECT_EQ(payRows().at(2), "C1|X|S3|~");
}

TEST_P(PayinPostTest, SaveWritesTheGridOntoRowsNotPosted)
{
    pay("C1", "X", 100, 100, 60, {{"SCROLLNO", "S1"}});
    pay("C1", "X", 100, 100, 60, {{"SCROLLNO", "S2"}});
    pay("C1", "Y", 10, 10, 10, {{"SCROLLNO", "S3"}, {"TRFBAL", 4}, {"REFNO", "OLD"}});
    pay("C2", "X", 10, 10, 10, {{"SCROLLNO", "S4"}, {"TRFBAL", 9}, {"TRFFLAG", "Y"}});
    payin_post::SaveOptions o{.settNo = kPaySett, .benCode = "CUSPA", .refNo = "PAYIN"};
    o.lines = {{"C1", "X", "90.00"}, {"C1", "Y", "6"}, {"C2", "X", "1"}, {"", "X", "5"}, {"C1", "", "5"}};
    payin_post::SavePayin(s(), o);
    // The typed quantity is spread over the client's scrolls; a row with a reference and a
    // posted row keep theirs.
    EXPECT_EQ(payRows("CLIENTCD, SCRIPCD, SCROLLNO, TRFBAL, REFNO"),
              (QStringList{"C1|X|S1|60|PAYIN", "C1|X|S2|30|PAYIN", "C1|Y|S3|4|OLD", "C2|X|S4|9|~"}));
    EXPECT_EQ(ui().messageTexts(), QStringList{"Data Updated Successfully"});

    // "Update RefNo" overwrites quantity and reference; text that is no number saves 0.
    o.updateRefNo = true;
    o.refNo = "NEW";
    o.lines = {{"C1", "Y", "abc"}};
    payin_post::SavePayin(s(), o);
    EXPECT_EQ(payRows("CLIENTCD, SCRIPCD, TRFBAL, REFNO").at(2), "C1|Y|0|NEW");
}

TEST_P(PayinPostTest, SaveMarksPoolAccountsAndPostsForTheFirm)
{
    insertRow(db(), "SYSADM.SUBCLIENT", {{"CLIENTCD", "CUSPA"}, {"BENTYPE", "POOL"}, {"CMBPID", "BP01"}});
    pay("C1", "X", 10, 10, 10, {{"SCROLLNO", "S1"}});
    owes("C1", "X", 10);
    s().gCompanyName = "PELKO CAPITAL";
    payin_post::SaveOptions o{.settNo = kPaySett, .benCode = "CUSPA", .refNo = "PAYIN", .processAllBene = true};
    o.lines = {{"C1", "X", "10"}};
    o.post = {.settNo = kPaySett, .execDate = kExec, .benCode = "CUSPA", .processAllBene = true};
    const auto r = payin_post::SavePayin(s(), o);
    EXPECT_EQ(r.posting.pairs, 1);
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_EQ(payRows("TRFBAL, TRFFLAG, ACTYPE, CMBPID"), QStringList{"10|Y|P|BP01"});
}

TEST_P(PayinPostTest, UpdateFillsEmptyQuantitiesBehindTheAccessCode)
{
    pay("C1", "X", 100, 70, 60, {{"SCROLLNO", "S1"}, {"SEC_DEPOSIT", 20}});
    pay("C2", "X", 100, 70, 60, {{"SCROLLNO", "S2"}, {"TRFBAL", 5}});
    pay("C2", "Y", QVariant(), 70, 60, {{"SCROLLNO", "S3"}});

    // No code set: Update stays locked and says which setting is missing.
    EXPECT_FALSE(payin_post::updateCodeMatches(s(), ""));
    EXPECT_TRUE(payin_post::refuseEmptyUpdateCode(s()));
    EXPECT_EQ(ui().messages.back().title, "Validate");
    s().settings().setValue(payin_post::kUpdateCodeKey, "WOXPA");
    EXPECT_TRUE(payin_post::updateCodeMatches(s(), "WOXPA"));
    EXPECT_FALSE(payin_post::updateCodeMatches(s(), "WOXPa"));
    EXPECT_FALSE(payin_post::refuseEmptyUpdateCode(s()));

    ui().clearShown();
    payin_post::UpdatePayin(s(), kPaySett);
    EXPECT_EQ(payRows(), (QStringList{"C1|X|S1|90", "C2|X|S2|5", "C2|Y|S3|~"}));
    EXPECT_EQ(ui().messageTexts(), QStringList{"Data Updated Successfully"});
}

TAMVEX_ON_ENGINES(PayinPostTest);

}  // namespace
}  // namespace tamvex::test
