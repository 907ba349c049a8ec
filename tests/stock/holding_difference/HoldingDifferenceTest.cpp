// Holding difference: the beneficiary holding against the client ledger per client and
// scrip, the rows of settlements not yet paid out, and the screen's grid and export.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include "core/screen/ScreenSupport.h"
#include "platform/io/WorkbookReader.h"
#include "platform/ui/ReportGrid.h"
#include "stock/holding_difference/HoldingDifference.h"
#include "stock/ledger/StockReportsFixture.h"
#include "support/Controls.h"

using namespace tamvex;
using namespace tamvex::stock;
using tamvex::test::control;

class HoldingDifference : public test::StockReportsTest {
protected:
    void row(const char* type, const char* clientCd, const char* clientTo, const char* scrip, const QDate& day,
             const QVariant& debit, const QVariant& credit, const char* sett = nullptr, const char* scroll = nullptr)
    {
        db().exec("INSERT INTO SYSADM.DEMATLGR (TRXTYPE, CLIENTCD, CLIENTTO, SCRIPCD, DDATE, DEBIT, CREDIT, SETTNO, SCROLLNO)"
                  " VALUES (:T, :C, :CT, :S, :D, :DR, :CR, :ST, :SC)",
                  {{"T", type}, {"C", clientCd}, {"CT", clientTo}, {"S", scrip}, {"D", day}, {"DR", debit},
                   {"CR", credit}, {"ST", sett}, {"SC", scroll}});
    }
    void fill()
    {
        const QDate d(2024, 6, 10);
        db().exec("INSERT INTO SYSADM.SETTFILE (SETTNO, PAYOUTDATE) VALUES ('NG1', :L), ('NG2', :E)",
                  {{"L", QDate(2024, 6, 12)}, {"E", d}});
        row("B", "BEN01", "C1", "INFY", d, 100, QVariant());        // beneficiary holding
        row("C", "C1", nullptr, "INFY", d, QVariant(), 100);        // client ledger: reconciles
        row("C", "C2", nullptr, "INFY", d, 0, 40);                  // client ledger alone
        row("B", "BEN01", "C3", "TCS", d, 25, 0);                   // beneficiary alone
        row("C", "C4", nullptr, "TCS", d, 0, 30, "NG1", "SC1");     // paid out after the date, scroll: pending
        row("C", "C4", nullptr, "TCS", d, 0, 20, "NG1");            // no scroll: in CHOLD only
        row("C", "C4", nullptr, "TCS", d, 0, 5, "NG2", "SC2");      // paid out on the date: not pending
        row("B", "BEN01", "C4", "TCS", d, 25, 0, "NG1", "SC3");     // pending beneficiary row
        row("B", "BEN01", nullptr, "WIPRO", d, 7, 0);               // no client code
        row("C", "C1", nullptr, "INFY", d.addDays(1), 0, 9);        // after the date
        row("M", "C1", "C1", "INFY", d, 0, 9);                      // another kind of row
    }
    QStringList diff(const char* date, bool diffOnly)
    {
        Result rs = holdingDifference(s(), {date, diffOnly});
        return lines(rs);
    }
};

TEST_P(HoldingDifference, BeneficiaryAgainstClientLedgerWithPendingPayouts)
{
    fill();
    Result rs = holdingDifference(s(), {"10-06-2024", false});
    EXPECT_EQ(rs.columns(), (QStringList{"CODE", "SCRIPCD", "BHOLD", "CHOLD", "PHOLD", "DIFF"}));
    EXPECT_EQ(lines(rs), (QStringList{"-|WIPRO|7|0|0|7", "C1|INFY|100|100|0|0", "C2|INFY|0|40|0|-40",
                                      "C3|TCS|25|0|0|25", "C4|TCS|25|55|5|-25"}));
    EXPECT_EQ(diff("10-06-2024", true).size(), 4);
}

TEST_P(HoldingDifference, RefusesAnEmptyOrUnreadableDate)
{
    fill();
    const std::pair<const char*, const char*> cases[] = {
        {"", "Date is Missing: enter a dd-mm-yyyy date"},
        {"  ", "Date is Missing: enter a dd-mm-yyyy date"},
        {"10/13/2024", "Invalid Date"},
        {"31-02-2024", "Invalid Date"},
        {"abc", "Invalid Date"},
    };
    for (const bool diffOnly : {false, true})
        for (const auto& [date, text] : cases) {
            try {
                diff(date, diffOnly);
                ADD_FAILURE() << "not refused: \"" << date << "\"";
            } catch (const kit::Refusal& r) {
                EXPECT_EQ(r.text(), text) << date;
            }
        }
}

TEST_P(HoldingDifference, ScreenShowsAndExportsWhatItShowed)
{
    fill();
    QWidget* screen = openFromMenu("hold_dif", "Holding_Diff");
    ASSERT_TRUE(screen);
    auto* date = control<QLineEdit>(*screen, "Text1");
    EXPECT_EQ(date->text(), "15-06-2024");  // today
    date->clear();
    auto* grid = control<ReportGrid>(*screen, "Grid1");
    // Show and Export with no date name the box and fill or write nothing.
    const int emptyRows = grid->rows();
    for (const char* button : {"Command1", "Command2"}) {
        control<QPushButton>(*screen, button)->click();
        EXPECT_EQ(ui().messageTexts().last(), "Date is Missing!");
        EXPECT_EQ(ui().messages.back().title, "Validate");
    }
    EXPECT_EQ(grid->rows(), emptyRows);
    date->setText("15-06-2024");
    control<QPushButton>(*screen, "Command2")->click();
    EXPECT_EQ(ui().messageTexts().last(), "Press Show for these choices before exporting the grid");

    date->setText("10-06-2024");
    control<QCheckBox>(*screen, "Check1")->setChecked(true);
    control<QPushButton>(*screen, "Command2")->click();  // boxes changed since Show
    EXPECT_EQ(ui().messages.back().title, "Validate");
    control<QPushButton>(*screen, "Command1")->click();
    EXPECT_EQ(grid->cellText(0, 6), "DIFF");
    EXPECT_EQ(grid->rows(), 5);
    control<QPushButton>(*screen, "Command2")->click();
    const QString path = QDir(s().programFolder()).filePath("Holding_Record.xlsx");
    EXPECT_EQ(ui().messageTexts().last(), "File Successfully Exported : " + path);
    const SheetCells sheet = WorkbookReader(path).sheet(0);
    EXPECT_EQ(sheet.lastRow(2), 5);
    QStringList head;
    for (int c = 1; c <= 6; ++c) head << sheet.text(1, c);
    EXPECT_EQ(head.join('|'), "CODE|SCRIPCD|BHOLD|CHOLD|PHOLD|DIFF");
    EXPECT_EQ(sheet.text(5, 6), "-25");

    // A date before every holding finds nothing and says so.
    date->setText("01-01-2000");
    control<QPushButton>(*screen, "Command1")->click();
    EXPECT_EQ(ui().messageTexts().last(), "No data found for the holding difference");
    date->setText("10-06-2024");
    control<QPushButton>(*screen, "Command1")->click();

    // A date emptied after a Show is refused and leaves the grid as it was.
    date->clear();
    control<QPushButton>(*screen, "Command1")->click();
    EXPECT_EQ(ui().messageTexts().last(), "Date is Missing!");
    EXPECT_EQ(grid->rows(), 5);
}

TAMVEX_ON_ENGINES(HoldingDifference);
