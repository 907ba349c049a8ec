// TDS vouchers: the legs of a save (gaps, repeats, lower case), one control number per save,
// the refusals that post nothing (a 0.00 tax, cells and the rate box that are not numbers),
// the tax rounding, the report's rows and rates, and both screens opened from the main menu.
#include <gtest/gtest.h>

#include <memory>

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include "core/LoginTestHelpers.h"
#include "core/screen/Refusal.h"
#include "platform/ui/EditGrid.h"
#include "platform/ui/ReportGrid.h"
#include "postings/PostingsScreens.h"
#include "postings/tds/TdsPosting.h"
#include "postings/tds/TdsScreens.h"
#include "support/Controls.h"
#include "support/TableRows.h"
#include "support/TopWindows.h"
#include "support/UserKeys.h"

using namespace tamvex;
using namespace tamvex::tds;
using tamvex::test::control;

namespace {

void addTdsMasters(Db& db)
{
    db.exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME, TDSPER, ITAXNO) VALUES"
            " ('TDS194H', 'TDS PAYABLE-194H-COMMISSION', 10, NULL), ('TDSX', 'TDS ON RENT', NULL, NULL),"
            " ('TDS1', 'TDS-194C', 2, NULL), ('S1', 'SUB BROKER ONE', NULL, 'AAAPA1111A'), ('S2', 'SUB BROKER TWO', NULL, NULL)");
}

const char* kLegs = "SELECT PARTY_CD, DEBIT, CREDIT, BILLNO, NARR, ETAX_CLIENT, INVNO, CHQNO, TRN_TYPE, SETTNO, SEGMENT, USERID,"
                    " WDATE, VALUE_DATE FROM SYSADM.PARTYTRN ORDER BY BILLNO, INVNO, CREDIT, PARTY_CD";

}  // namespace

class TdsPosting : public test::SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        addTdsMasters(db());
        s().gUserId = "clerk";
        s().gPostUserId = "ADMIN";
    }
};

TEST_P(TdsPosting, PostsTwoLegsPerCodedLineUnderOneControlNumber)
{
    const TdsVoucher v{"01-04-2024", "tds194h", "10",
                       {{"s1", "SUB BROKER ONE", "COMM", 1234.5, 123},
                        {},
                        {"S2", "SUB BROKER TWO", "RENT", 50, 5},
                        {"S1", "SUB BROKER ONE", "COMM", 125, 13}}};
    EXPECT_EQ(postTdsVoucher(s(), v), 3);
    EXPECT_EQ(test::tableRows(db(), kLegs),
              QStringList({"S1|123|0|TDS-S1-01042024|COMM-TDS194H|TDS194H|1234.5|TDS|F|N|NSE|CLERK|2024-04-01|2024-04-01",
                           "TDS194H|0|123|TDS-S1-01042024|SUB BROKER ONE-S1|S1|1234.5|TDS|F|N|NSE|CLERK|2024-04-01|2024-04-01",
                           "S1|13|0|TDS-S1-01042024|COMM-TDS194H|TDS194H|125|TDS|F|N|NSE|CLERK|2024-04-01|2024-04-01",
                           "TDS194H|0|13|TDS-S1-01042024|SUB BROKER ONE-S1|S1|125|TDS|F|N|NSE|CLERK|2024-04-01|2024-04-01",
                           "S2|5|0|TDS-S2-01042024|RENT-TDS194H|TDS194H|50|TDS|F|N|NSE|CLERK|2024-04-01|2024-04-01",
                           "TDS194H|0|5|TDS-S2-01042024|SUB BROKER TWO-S2|S2|50|TDS|F|N|NSE|CLERK|2024-04-01|2024-04-01"}));
    EXPECT_EQ(db().scalar("SELECT COUNT(DISTINCT CONTROLNO) FROM SYSADM.PARTYTRN").toLongLong(), 1);
    // A second save draws a new number and adds to the first.
    postTdsVoucher(s(), {"010424", "TDS194H", "10", {{"S2", "SUB BROKER TWO", "X", 100, 10}}});
    EXPECT_EQ(db().scalar("SELECT COUNT(DISTINCT CONTROLNO) FROM SYSADM.PARTYTRN").toLongLong(), 2);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN").toLongLong(), 8);
}

TEST_P(TdsPosting, RefusesIncompleteVouchersAndPostsNothing)
{
    const std::vector<TdsLine> one{{"S1", "SUB BROKER ONE", "COMM", 100, 10}};
    const struct {
        TdsVoucher v;
        const char* said;
    } cases[] = {
        {{"01-04-2024", "TDS194H", "", one}, "TDS % is Missing"},
        {{"01-04-2024", "", "10", one}, "Party Code is Missing"},
        {{"01-04-2024", "NOSUCH", "10", one}, "Invalid Code."},
        {{"31-02-2024", "TDS194H", "10", one}, "Invalid Date!"},
        {{"", "TDS194H", "10", one}, "Invalid Date!"},
        {{"01-04-2024", "TDS194H", "10", {{}, {" ", "X", "Y", 5, 1}}}, "No line has a Code: nothing to save."},
        {{"01-04-2024", "TDS194H", "abc", one}, "TDS Voucher, TDS%: \"abc\" is not a number"},
        {{"01-04-2024", "TDS194H", "10%", one}, "TDS Voucher, TDS%: \"10%\" is not a number"},
        // a 0.00 tax on any coded line refuses the whole save, whatever the payment
        {{"01-04-2024", "TDS194H", "10", {{"S1", "N", "A", 100, 10}, {}, {"s2", "N", "B", 0, 0}}},
         "Row 3, TDS Amt: the TDS of S2 is 0.00; nothing was posted."},
        {{"01-04-2024", "TDS194H", "10", {{"S1", "N", "A", 4, 0.004}}}, "Row 1, TDS Amt: the TDS of S1 is 0.00; nothing was posted."},
    };
    for (const auto& c : cases) {
        const std::optional<TdsRefusal> no = tdsRefusal(s(), c.v);
        ASSERT_TRUE(no) << c.said;
        EXPECT_EQ(no->message, c.said);
        EXPECT_THROW(postTdsVoucher(s(), c.v), std::runtime_error) << c.said;
    }
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN").toLongLong(), 0);
}

TEST(TdsRules, GridCellsAndTheRateBoxReadAsNumbers)
{
    const struct {
        const char *amount, *tax;
        double payment, taxed;
        const char* refused;
    } cases[] = {
        {"1234.50", "123", 1234.5, 123, nullptr},
        {" 125 ", "-13", 125, -13, nullptr},
        {"10.005", "1", 10.01, 1, nullptr},
        {"abc", "0", 0, 0, "Row 4, Amount: \"abc\" is not a number"},
        {"12abc", "1", 0, 0, "Row 4, Amount: \"12abc\" is not a number"},
        {"1,234.50", "1", 0, 0, "Row 4, Amount: \"1,234.50\" is not a number"},
        {"1e3", "1", 0, 0, "Row 4, Amount: \"1e3\" is not a number"},
        {"", "1", 0, 0, "Row 4, Amount: is blank"},
        {"100", "x", 0, 0, "Row 4, TDS Amt: \"x\" is not a number"},
        {"100", " ", 0, 0, "Row 4, TDS Amt: is blank"},
    };
    for (const auto& c : cases) {
        try {
            const TdsLine l = tdsGridLine(4, "S1", "N", "R", c.amount, c.tax);
            EXPECT_FALSE(c.refused) << c.amount << " " << c.tax;
            EXPECT_DOUBLE_EQ(l.amount, c.payment) << c.amount;
            EXPECT_DOUBLE_EQ(l.tax, c.taxed) << c.tax;
        } catch (const kit::Refusal& r) {
            EXPECT_EQ(r.text(), c.refused ? c.refused : "") << c.amount << " " << c.tax;
        }
    }
    // A row without a code is not read: it is not posted.
    EXPECT_DOUBLE_EQ(tdsGridLine(5, " ", "", "", "abc", "x").tax, 0);
    EXPECT_EQ(tdsRate(" 7.5 "), 7.5);
    EXPECT_EQ(tdsRate(""), std::nullopt);
    try {
        tdsRate("ten");
        ADD_FAILURE() << "ten";
    } catch (const kit::Refusal& r) {
        EXPECT_EQ(r.text(), "TDS Voucher, TDS%: \"ten\" is not a number");
    }
}

TEST_P(TdsPosting, ReportListsDeducteeLegsWithSectionAndRate)
{
    postTdsVoucher(s(), {"01-04-2024", "TDS194H", "2", {{"S1", "N", "A", 1000, 20}, {"S2", "N", "B", 1000, 33}}});
    postTdsVoucher(s(), {"03-04-2024", "TDS1", "2", {{"S1", "N", "C", 3000, 1}, {"S2", "N", "D", 0, 1}}});
    // S2's legs made a 0.00 voucher, as older data may hold one.
    db().exec("UPDATE SYSADM.PARTYTRN SET DEBIT = 0, CREDIT = 0 WHERE BILLNO = 'TDS-S2-03042024'");
    postTdsVoucher(s(), {"04-04-2024", "TDSX", "2", {{"S1", "N", "E", 50, 1}}});
    std::vector<QString> got;
    for (const TdsReportRow& r : tdsReport(s(), QDate(2024, 4, 1), QDate(2024, 4, 3)))
        got.push_back(QStringList{r.pan, r.name, QString::number(r.payment), r.date.toString("dd-MM-yyyy"), r.section,
                                  r.rate ? QString::number(*r.rate) : "-", QString::number(r.tax), r.party, r.billNo,
                                  r.controlCode}
                          .join('|'));
    EXPECT_EQ(got, std::vector<QString>({
                       "AAAPA1111A|SUB BROKER ONE|1000|01-04-2024|194H|2|20|S1|TDS-S1-01042024|TDS194H",
                       "|SUB BROKER TWO|1000|01-04-2024|194H|3.3|33|S2|TDS-S2-01042024|TDS194H",
                       "AAAPA1111A|SUB BROKER ONE|3000|03-04-2024||0|1|S1|TDS-S1-03042024|TDS1",
                       // a tax of 0 lists both legs of the line; a payment of 0 has no rate
                       "|SUB BROKER TWO|0|03-04-2024||-|0|S2|TDS-S2-03042024|TDS1",
                       "|TDS-194C|0|03-04-2024||-|0|TDS1|TDS-S2-03042024|S2",
                   }));
    EXPECT_TRUE(tdsReport(s(), QDate(), QDate(2024, 4, 3)).empty());
    EXPECT_EQ(tdsReport(s(), QDate(2024, 4, 4), QDate(2024, 4, 4)).size(), 1u);
}

TEST(TdsRules, TaxAndSectionCode)
{
    const struct {
        double payment, rate, tax;
    } taxes[] = {{1234.50, 10, 123}, {125, 10, 13}, {124.9, 10, 12}, {0, 10, 0}, {1000, 0, 0}, {-125, 10, -13}};
    for (const auto& t : taxes) EXPECT_EQ(tdsTax(t.payment, t.rate), t.tax) << t.payment << " at " << t.rate;
    const std::pair<const char*, const char*> sections[] = {{"TDS PAYABLE-194H-COMMISSION", "194H"}, {"TDS-194C", ""},
                                                            {"TDS ON RENT", ""}, {"TDS--X", ""},
                                                            {"A-123456789012345678901-B", ""}, {"A-194J-", "194J"}};
    for (const auto& [name, code] : sections) EXPECT_EQ(tdsSectionCode(name), code) << name;
}

class TdsScreens : public test::LoginDbTest {
protected:
    // The voucher screen opened from the menu, its TDS account chosen.
    TDS_BankPay* openVoucher()
    {
        addTdsMasters(db());
        registerPostingsScreens(registry_);
        window_ = std::make_unique<Main>(s(), registry_);
        logInAdministrator(*window_);
        QApplication::processEvents();
        window_->menuControl("TDS_ENT")->trigger();
        QApplication::processEvents();
        auto* screen = static_cast<TDS_BankPay*>(test::visibleTopWindow("TDS_BankPay"));
        if (!screen) return nullptr;
        control<QLineEdit>(*screen, "Text2")->setText("TDS194H");
        screen->Text2_LostFocus();
        return screen;
    }
    void TearDown() override
    {
        window_.reset();
        LoginDbTest::TearDown();
    }
    MenuRegistry registry_;
    std::unique_ptr<Main> window_;
};

TEST_P(TdsScreens, VoucherAndReportFromTheMenu)
{
    addTdsMasters(db());
    MenuRegistry registry;
    registerPostingsScreens(registry);
    Main window(s(), registry);
    logInAdministrator(window);
    QApplication::processEvents();
    ASSERT_TRUE(window.menuControl("TDS_ENT")->isEnabled());
    window.menuControl("TDS_ENT")->trigger();
    QApplication::processEvents();
    QWidget* screen = test::visibleTopWindow("TDS_BankPay");
    ASSERT_TRUE(screen);
    EXPECT_EQ(control<QLineEdit>(*screen, "Text1")->text(), "15-06-2024");
    auto* code = control<QLineEdit>(*screen, "Text2");
    code->setFocus();
    code->setText("TDS194H");
    control<QLineEdit>(*screen, "Text13")->setFocus();
    QApplication::processEvents();
    if (control<QLineEdit>(*screen, "Text9")->text().isEmpty()) static_cast<TDS_BankPay*>(screen)->Text2_LostFocus();
    EXPECT_EQ(control<QLineEdit>(*screen, "Text9")->text(), "TDS PAYABLE-194H-COMMISSION");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text13")->text(), "10");
    auto* grid = control<EditGrid>(*screen, "Grid1");
    EXPECT_EQ(grid->rows(), 16);
    ASSERT_TRUE(grid->setActiveCell(1, 1));
    grid->setCellText(1, 1, "nosuch");
    EXPECT_FALSE(grid->setActiveCell(1, 2));  // unknown deductee: emptied, said, the cursor stays
    EXPECT_EQ(grid->cellText(1, 1), "");
    EXPECT_EQ(ui().messageTexts().last(), "Row 1, Code: NOSUCH is not an account");
    grid->setCellText(1, 1, "s1");
    ASSERT_TRUE(grid->setActiveCell(1, 4));
    EXPECT_EQ(grid->cellText(1, 2), "SUB BROKER ONE");
    EXPECT_EQ(grid->cellText(1, 3), "TDS PAYABLE-194H-COMMISSION");
    grid->setCellText(1, 4, "1234.5");
    ASSERT_TRUE(grid->setActiveCell(1, 5));
    EXPECT_EQ(grid->cellText(1, 4), "1234.50");
    EXPECT_EQ(grid->cellText(1, 5), "123");
    control<QPushButton>(*screen, "Command1")->click();
    EXPECT_EQ(ui().messageTexts().last(), "Successfully Update");
    EXPECT_EQ(grid->rows(), 11);
    EXPECT_EQ(test::tableRows(db(), "SELECT PARTY_CD, DEBIT, CREDIT, USERID FROM SYSADM.PARTYTRN ORDER BY PARTY_CD"),
              QStringList({"S1|123|0|ADMIN", "TDS194H|0|123|ADMIN"}));

    screen->findChild<QAction*>("tdsrep")->trigger();
    QApplication::processEvents();
    QWidget* report = test::visibleTopWindow("TDS_REP");
    ASSERT_TRUE(report);
    control<QLineEdit>(*report, "Text1")->setText("01-06-2024");
    control<QLineEdit>(*report, "Text3")->setText("15-06-2024");
    control<QPushButton>(*report, "Command5")->click();
    auto* g = control<ReportGrid>(*report, "Grid2");
    ASSERT_EQ(g->rows(), 2);
    EXPECT_EQ(g->cellText(0, 1), "PAN  of deductee");
    EXPECT_EQ(g->cellText(1, 1), "AAAPA1111A");
    EXPECT_EQ(g->cellText(1, 6), "10");
    EXPECT_EQ(g->cellText(1, 7), "123.00");
    control<QPushButton>(*report, "Command6")->click();
    ASSERT_TRUE(ui().messageTexts().last().startsWith("File Successfully Exported : "));
    EXPECT_TRUE(QFileInfo(ui().messageTexts().last().mid(29)).isFile());
    // Changed dates: the export refuses until Show again.
    control<QLineEdit>(*report, "Text3")->setText("14-06-2024");
    control<QPushButton>(*report, "Command6")->click();
    EXPECT_TRUE(ui().messageTexts().last().startsWith("The boxes have changed"));
    // Leaving From fills an empty To; Show with an empty To names the box and keeps the grid.
    auto* to = control<QLineEdit>(*report, "Text3");
    to->clear();
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(control<QLineEdit>(*report, "Text1"), &out);
    EXPECT_EQ(to->text(), "01-06-2024");
    to->clear();
    control<QPushButton>(*report, "Command5")->click();
    EXPECT_EQ(ui().messageTexts().last(), "To Date is Missing!");
    EXPECT_EQ(g->rows(), 2);
    report->close();
    screen->close();
}

// F9 pressed while the amount is still being typed posts it with its tax, as leaving the
// cell first would.
TEST_P(TdsScreens, SaveKeyRightAfterTypingTheAmountPostsItsTax)
{
    TDS_BankPay* screen = openVoucher();
    ASSERT_TRUE(screen);
    auto* grid = control<EditGrid>(*screen, "Grid1");
    ASSERT_TRUE(grid->setActiveCell(1, 1));
    grid->setCellText(1, 1, "S1");
    ASSERT_TRUE(grid->setActiveCell(1, 4));
    ASSERT_TRUE(test::userTypesInCell(*grid, 1, 4, "1234.5"));
    ui().clearShown();
    test::userPresses(grid, Qt::Key_F9);
    EXPECT_EQ(ui().messageTexts(), QStringList{"Successfully Update"});
    EXPECT_EQ(test::tableRows(db(), "SELECT PARTY_CD, DEBIT, CREDIT FROM SYSADM.PARTYTRN ORDER BY PARTY_CD"),
              QStringList({"S1|123|0", "TDS194H|0|123"}));
    screen->close();
}

TEST_P(TdsScreens, VoucherRefusesCellsThatAreNotAmountsAndAZeroTax)
{
    TDS_BankPay* screen = openVoucher();
    ASSERT_TRUE(screen);
    auto* rate = control<QLineEdit>(*screen, "Text13");
    auto* grid = control<EditGrid>(*screen, "Grid1");
    const struct {
        const char *rate, *amount;
        const char* tax;        // typed over the worked-out tax, unless null
        const char* onLeave;    // what leaving the Amount cell says, or null when it moves on
        const char* onSave;
    } cases[] = {
        {"10", "abc", nullptr, "Row 1, Amount: \"abc\" is not a number", "Row 1, Amount: \"abc\" is not a number"},
        {"10", "12abc", nullptr, "Row 1, Amount: \"12abc\" is not a number", "Row 1, Amount: \"12abc\" is not a number"},
        {"10", "0", nullptr, nullptr, "Row 1, TDS Amt: the TDS of S1 is 0.00; nothing was posted."},
        {"10", "4", nullptr, nullptr, "Row 1, TDS Amt: the TDS of S1 is 0.00; nothing was posted."},
        {"0", "1000", nullptr, nullptr, "Row 1, TDS Amt: the TDS of S1 is 0.00; nothing was posted."},
        {"10", "100", "xyz", nullptr, "Row 1, TDS Amt: \"xyz\" is not a number"},
        {"10", "100", "0.00", nullptr, "Row 1, TDS Amt: the TDS of S1 is 0.00; nothing was posted."},
        {"abc", "100", "10", "TDS Voucher, TDS%: \"abc\" is not a number", "TDS Voucher, TDS%: \"abc\" is not a number"},
    };
    for (const auto& c : cases) {
        const std::string name = std::string(c.rate) + "|" + c.amount + "|" + (c.tax ? c.tax : "-");
        screen->REF();
        rate->setText(c.rate);
        ASSERT_TRUE(grid->setActiveCell(1, 1)) << name;
        grid->setCellText(1, 1, "S1");
        ASSERT_TRUE(grid->setActiveCell(1, 4)) << name;
        QApplication::processEvents();
        grid->setCellText(1, 4, c.amount);
        const size_t said = ui().messages.size();
        EXPECT_EQ(grid->setActiveCell(1, 5), c.onLeave == nullptr) << name;
        if (c.onLeave) {
            ASSERT_EQ(ui().messages.size(), said + 1) << name;
            EXPECT_EQ(ui().messageTexts().last(), c.onLeave) << name;
            EXPECT_EQ(ui().messages.back().title, "Validate") << name;
            EXPECT_EQ(grid->cellText(1, 4), c.amount) << name;  // kept for a correction
        }
        if (c.tax) grid->setCellText(1, 5, c.tax);
        control<QPushButton>(*screen, "Command1")->click();
        EXPECT_EQ(ui().messageTexts().last(), c.onSave) << name;
        EXPECT_EQ(ui().messages.back().title, "Validate") << name;
        EXPECT_EQ(grid->cellText(1, 1), "S1") << name;  // the lines stay
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.PARTYTRN").toLongLong(), 0) << name;
    }
    screen->close();
}

TAMVEX_ON_ENGINES(TdsPosting);
TAMVEX_ON_ENGINES(TdsScreens);
