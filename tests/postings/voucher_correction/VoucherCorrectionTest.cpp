// Voucher correction: the rows of one voucher loaded and written back where they were, only
// while the voucher balances as it will be stored; refused lines and rows changed by someone
// else since the load change nothing; the screen from its menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include "core/LoginTestHelpers.h"
#include "platform/ui/EditGrid.h"
#include "postings/PostingsScreens.h"
#include "postings/voucher_correction/VoucherCorrection.h"
#include "support/Controls.h"
#include "support/TableRows.h"
#include "support/TopWindows.h"

using namespace tamvex;
using namespace tamvex::voucher;
using tamvex::test::control;

namespace {

// Voucher JV/1 of 2024-04-01: C1 and C2 debited 500 each, BANK credited 1000; a leg of a
// party missing from the master; another voucher of the same date.
void addVoucher(Db& db)
{
    db.exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME) VALUES ('C1', 'ONE'), ('C2', 'TWO'), ('C3', 'THREE'),"
            " ('BANK', 'BANK A/C')");
    db.exec("INSERT INTO SYSADM.PARTYTRN (PARTY_CD, WDATE, BILLNO, NARR, CHQNO, DEBIT, CREDIT) VALUES"
            " ('C1', '2024-04-01', 'JV/1', 'FEE', NULL, 500, NULL), ('C2', '2024-04-01', 'JV/1', 'FEE', NULL, 500, 0),"
            " ('BANK', '2024-04-01', 'JV/1', 'FEES', '000451', 0, 1000), ('GONE', '2024-04-01', 'JV/1', 'X', NULL, 7, 0),"
            " ('C1', '2024-04-01', 'JV/2', 'OTHER', NULL, 1, 0)");
}

const char* kRows = "SELECT PARTY_CD, BILLNO, NARR, CHQNO, DEBIT, CREDIT FROM SYSADM.PARTYTRN ORDER BY BILLNO, PARTY_CD";

std::vector<VoucherEdit> editsOf(const std::vector<VoucherRow>& rows)
{
    std::vector<VoucherEdit> out;
    for (const VoucherRow& r : rows)
        out.push_back({r.party, r.narr, r.chqNo, QString::number(r.debit), QString::number(r.credit), &r});
    return out;
}

VoucherEdit& line(std::vector<VoucherEdit>& edits, const char* party)
{
    for (VoucherEdit& e : edits)
        if (e.loaded && e.loaded->party == party) return e;
    throw std::runtime_error("no such line");
}

}  // namespace

class VoucherCorrection : public test::SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        addVoucher(db());
    }
    std::vector<VoucherRow> load() { return loadVoucher(s(), QDate(2024, 4, 1), "JV/1"); }
};

TEST_P(VoucherCorrection, LoadsTheVoucherOfKnownPartiesAndWritesItBack)
{
    const std::vector<VoucherRow> rows = load();
    ASSERT_EQ(rows.size(), 3u);  // the leg of a party missing from the master is left out
    EXPECT_TRUE(loadVoucher(s(), QDate(), "JV/1").empty());
    EXPECT_TRUE(loadVoucher(s(), QDate(2024, 4, 1), " ").empty());

    std::vector<VoucherEdit> edits = editsOf(rows);
    line(edits, "C2") = {"c3", "FEE MOVED", "12", "500.004", "", line(edits, "C2").loaded};
    line(edits, "BANK").chqNo = "000452";
    edits.push_back({"C1", "TYPED", "", "5", "", nullptr});  // a typed line has no row: not saved
    edits.back().credit = "5";
    EXPECT_EQ(correctionRefusal(s(), edits), std::nullopt);
    EXPECT_EQ(saveVoucher(s(), edits), 3);
    EXPECT_EQ(test::tableRows(db(), kRows), QStringList({"BANK|JV/1|FEES|000452|0|1000", "C1|JV/1|FEE|~|500|0",
                                                         "C3|JV/1|FEE MOVED|12|500|0", "GONE|JV/1|X|~|7|0",
                                                         "C1|JV/2|OTHER|~|1|0"}));
}

TEST_P(VoucherCorrection, RefusesWhatWouldLeaveTheLedgerWrongAndChangesNothing)
{
    const std::vector<VoucherRow> rows = load();
    const QStringList before = test::tableRows(db(), kRows);
    const struct {
        const char* what;
        void (*edit)(std::vector<VoucherEdit>&);
        const char* said;
    } cases[] = {
        {"totals differ", [](std::vector<VoucherEdit>& e) { line(e, "C1").debit = "400"; }, "Amount Mismatch"},
        {"totals differ by a paisa", [](std::vector<VoucherEdit>& e) { line(e, "C1").debit = "500.01"; }, "Amount Mismatch"},
        // Clearing a party hides its amounts from the totals, but its row keeps them.
        {"a cleared row still holds its amounts",
         [](std::vector<VoucherEdit>& e) {
             line(e, "C1").party.clear();
             line(e, "BANK").credit = "500";
         },
         "Amount Mismatch"},
        {"an amount that is not a number",
         [](std::vector<VoucherEdit>& e) {
             line(e, "C1").debit = "500x";
             line(e, "BANK").credit = "1000";
         },
         "not a number"},
        {"a party not in the master", [](std::vector<VoucherEdit>& e) { line(e, "C2").party = "NOSUCH"; }, "Invalid Party Code NOSUCH"},
    };
    for (const auto& c : cases) {
        std::vector<VoucherEdit> edits = editsOf(rows);
        c.edit(edits);
        const std::optional<QString> no = correctionRefusal(s(), edits);
        ASSERT_TRUE(no) << c.what;
        EXPECT_TRUE(no->contains(c.said)) << c.what << ": " << no->toStdString();
        EXPECT_THROW(saveVoucher(s(), edits), std::exception) << c.what;
        EXPECT_EQ(test::tableRows(db(), kRows), before) << c.what;
    }
}

TEST_P(VoucherCorrection, ARowChangedSinceTheLoadRefusesTheWholeSave)
{
    const std::vector<VoucherRow> rows = load();
    db().exec("UPDATE SYSADM.PARTYTRN SET NARR = 'EDITED ELSEWHERE' WHERE PARTY_CD = 'BANK'");
    std::vector<VoucherEdit> edits = editsOf(rows);
    line(edits, "C1").narr = "MINE";
    EXPECT_THROW(saveVoucher(s(), edits), RowChanged);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN WHERE NARR = 'MINE'").toInt(), 0);
}

class VoucherCorrectionScreen : public test::LoginDbTest {};

TEST_P(VoucherCorrectionScreen, FromTheMenuLoadTotalsAndSave)
{
    addVoucher(db());
    MenuRegistry registry;
    registerPostingsScreens(registry);
    Main window(s(), registry);
    logInAdministrator(window);
    QApplication::processEvents();
    ASSERT_TRUE(window.menuControl("vou_reverse")->isEnabled());
    window.menuControl("vou_reverse")->trigger();
    QApplication::processEvents();
    QWidget* screen = test::visibleTopWindow("Vou_Reverse");
    ASSERT_TRUE(screen);
    auto* grid = control<EditGrid>(*screen, "Grid1");
    EXPECT_EQ(grid->rows(), 14);
    EXPECT_EQ(grid->cellText(0, 6), "Vou RowID");
    EXPECT_EQ(grid->cellText(0, 7), "CHQ NO");
    control<QLineEdit>(*screen, "Text1")->setText("01-04-2024");
    auto* number = control<QLineEdit>(*screen, "Text3");
    number->setText("JV/1");
    QMetaObject::invokeMethod(number, "returnPressed");
    QApplication::processEvents();
    EXPECT_EQ(control<QLineEdit>(*screen, "Text2")->text(), "1000.00");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text4")->text(), "1000.00");
    int c1 = 0;
    for (int r = 1; r <= 3; ++r)
        if (grid->cellText(r, 1) == "C1") c1 = r;
    ASSERT_GT(c1, 0);
    EXPECT_FALSE(grid->cellText(c1, 6).isEmpty());

    grid->setCellText(c1, 4, "400");
    ASSERT_TRUE(grid->setActiveCell(c1, 4));
    ASSERT_TRUE(grid->setActiveCell(c1, 5));  // leaving the debit recomputes the totals
    EXPECT_EQ(control<QLineEdit>(*screen, "Text2")->text(), "900.00");
    control<QPushButton>(*screen, "Command4")->click();
    EXPECT_EQ(ui().messageTexts().last(), "Amount Mismatch");

    grid->setCellText(c1, 4, "500");
    grid->setCellText(c1, 2, "CORRECTED");
    control<QPushButton>(*screen, "Command4")->click();
    EXPECT_EQ(ui().messageTexts().last(), "Voucher Updated Successfully\n\n3 row(s) written");
    EXPECT_EQ(db().scalar("SELECT NARR FROM SYSADM.PARTYTRN WHERE PARTY_CD = 'C1' AND BILLNO = 'JV/1'").toString(), "CORRECTED");
    // Reloaded where the rows now are: a second save goes through too.
    grid->setCellText(c1, 2, "AGAIN");
    control<QPushButton>(*screen, "Command4")->click();
    EXPECT_EQ(ui().messageTexts().last(), "Voucher Updated Successfully\n\n3 row(s) written");
    EXPECT_EQ(db().scalar("SELECT NARR FROM SYSADM.PARTYTRN WHERE PARTY_CD = 'C1' AND BILLNO = 'JV/1'").toString(), "AGAIN");

    // A voucher that loads nothing: Save says so and changes nothing.
    const auto before = test::tableRows(db(), kRows);
    struct Case {
        const char *date, *number, *said;
    };
    for (const Case& c : {Case{"01-04-2024", "JV/9", "No voucher JV/9 of 01-04-2024 is shown; nothing was updated"},
                          Case{"02-04-2024", "JV/1", "No voucher JV/1 of 02-04-2024 is shown; nothing was updated"},
                          Case{"01-04-2024", "", "No voucher  of 01-04-2024 is shown; nothing was updated"}}) {
        control<QLineEdit>(*screen, "Text1")->setText(c.date);
        number->setText(c.number);
        QMetaObject::invokeMethod(number, "returnPressed");
        QApplication::processEvents();
        ui().clearShown();
        control<QPushButton>(*screen, "Command4")->click();
        EXPECT_EQ(ui().messageTexts(), QStringList{c.said}) << c.number;
        EXPECT_EQ(ui().messages.back().title, "Validate");
        EXPECT_EQ(test::tableRows(db(), kRows), before);
    }
    screen->close();
}

TAMVEX_ON_ENGINES(VoucherCorrection);
TAMVEX_ON_ENGINES(VoucherCorrectionScreen);
