// Long Grid offscreen, opened as "Grid Show" opens it: its boxes, Show, Esc, and a user
// without the FIFO screen's right.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QKeyEvent>
#include <QTimer>
#include <functional>

#include "core/session/UserRights.h"
#include "gains/capgain/LongGridScreen.h"
#include "gains/capgain/StatementFixture.h"
#include "platform/io/WorkbookReader.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/ReportGrid.h"
#include "support/Controls.h"

namespace tamvex::test {
namespace {

class LongGridScreenTest : public CapitalGainTest {
protected:
    void SetUp() override
    {
        CapitalGainTest::SetUp();
        s().gUserRights = std::make_shared<UserRights>(UserRights::unrestricted());
    }
    // Opens the screen modally and runs `check` on it once it shows; the screen is closed
    // afterwards if `check` left it open.
    void whileOpen(const gains::LongGridInput& input, const std::function<void(QWidget&)>& check)
    {
        bool ran = false;
        std::function<void()> poll;
        poll = [&] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || w->objectName() != "Long_Grid") return QTimer::singleShot(10, poll);
            ran = true;
            check(*w);
            if (w->isVisible()) w->close();
        };
        QTimer::singleShot(0, poll);
        openLongGrid(s(), nullptr, input);
        EXPECT_TRUE(ran);
    }
};

TEST_P(LongGridScreenTest, ShowsTheStatementOfTheInputItWasOpenedWith)
{
    db().exec("INSERT INTO SYSADM.BRANCHMST (CODE) VALUES ('HO'), ('B2')");
    scrips({{"S1", "ALPHA"}});
    closing("S1", 12.00, QDate(2025, 3, 21));
    work({GainRow::parcel("C1", "S1", 10, 10.00, QDate(2024, 5, 1), 11.00, 30),
          GainRow::stock("C1", "S1", 5, 10.00, QDate(2024, 6, 1))});
    const gains::LongGridInput input{"C1", "01-04-2024", "31-03-2025", gains::FifoRate::Market, "NN2025001", "BR2025001"};
    whileOpen(input, [&](QWidget& screen) {
        EXPECT_EQ(screen.windowTitle(), "Long Grid");
        EXPECT_EQ(control<QLineEdit>(screen, "Text1")->text(), "C1");
        EXPECT_EQ(control<QLineEdit>(screen, "Text3")->text(), "31-03-2025");
        EXPECT_EQ(control<QLineEdit>(screen, "Text4")->text(), "NN2025001");
        QComboBox* combo1 = control<QComboBox>(screen, "Combo1");
        EXPECT_EQ(combo1->count(), 4);
        EXPECT_EQ(combo1->currentText(), "All");
        EXPECT_FALSE(combo1->isEditable());
        QComboBox* combo2 = control<QComboBox>(screen, "Combo2");
        ASSERT_EQ(combo2->count(), 3);
        EXPECT_EQ(combo2->itemText(0), "");
        EXPECT_EQ(combo2->currentIndex(), 0);
        ReportGrid* grid = control<ReportGrid>(screen, "Grid1");
        EXPECT_EQ(grid->rows(), 6);  // the headings of start-up
        EXPECT_EQ(grid->cellText(4, 1), "Scrip Name");

        control<QPushButton>(screen, "Command5")->click();
        EXPECT_EQ(grid->fixedRows(), 5);
        EXPECT_EQ(grid->cellText(5, 1), "Client:  C1 ");
        EXPECT_TRUE(grid->isMerged(5, 10));
        EXPECT_EQ(grid->cellText(6, 11), "10.00");
        EXPECT_EQ(grid->cellText(8, 1), "** Client Totals");
        EXPECT_TRUE(grid->isBold(8, 1));
        EXPECT_EQ(grid->cellText(12, 6), "12.00");
        EXPECT_EQ(grid->cellText(12, 9), "10.00");
        EXPECT_EQ(grid->columnAlignment(3), Qt::AlignRight | Qt::AlignVCenter);
        EXPECT_TRUE(ui().messages.empty());

        // A period end that is no date: the error is shown and the grid keeps its headings.
        control<QLineEdit>(screen, "Text3")->setText("31-13-2025");
        control<QPushButton>(screen, "Command5")->click();
        EXPECT_EQ(ui().messageTexts(), QStringList{"Invalid Date"});
        EXPECT_EQ(grid->rows(), 6);
        EXPECT_EQ(grid->cellText(5, 1), "");

        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&screen, &esc);
        EXPECT_FALSE(screen.isVisible());
    });
}

TEST_P(LongGridScreenTest, RefusedWithoutTheFifoScreensRight)
{
    s().gUserRights = std::make_shared<UserRights>(QHash<QString, QString>{{"mtfrpt", "01111"}});
    openLongGrid(s(), nullptr, {});
    EXPECT_EQ(ui().messageTexts(), QStringList{"You have no right to view this screen!"});
}

// Column 1 texts of a written statement's rows that hold one.
QStringList firstColumn(const QString& path)
{
    const SheetCells cells = WorkbookReader(path).sheet();
    QStringList out;
    for (int r = 1; r <= cells.rowCount(); ++r)
        if (!cells.text(r, 1).isEmpty()) out << cells.text(r, 1);
    return out;
}

TEST_P(LongGridScreenTest, ExportsTheStatementShownOrEachClientOfABranch)
{
    db().exec("INSERT INTO SYSADM.BRANCHMST (CODE) VALUES ('B2')");
    db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, GROUPCODE, BRANCHIND) VALUES"
              " ('C1', 'Sundry Debtors/Creditors', 'B2'), ('C2', 'Sundry Debtors/Creditors', NULL),"
              " ('C3', 'Sundry Debtors/Creditors', 'B2'), ('C4', 'Bank', 'B2')");
    scrips({{"S1", "ALPHA"}});
    // The branch export matches again: C1's funded purchase, bought after the work table was filled.
    db().exec("INSERT INTO SYSADM.TRNMAST_SUMM (TRN_CLIENTCD, TRN_SCRIP, TRN_DATE, TRN_SETTNO, TRN_DELVSETTNO, TRN_QTY,"
              " TRN_MKTRATE, TRN_NETRATE, TRN_BROKTYPE, TRN_SLNO, FUND_FLAG)"
              " VALUES ('C1', 'S1', :D, 'NN2401', 'NN2401', 7, 10, 10, 'DL', 1, 'Y')",
              {{"D", QDate(2024, 5, 2)}});
    work({GainRow::stock("C1", "S1", 5, 10.00, QDate(2024, 6, 1))});
    const QString folder = QDir(s().programFolder()).filePath("LONGTERM");
    const gains::LongGridInput input{"C1", "01-04-2024", "31-03-2025", gains::FifoRate::Market, "", ""};
    whileOpen(input, [&](QWidget& screen) {
        QPushButton* exportButton = control<QPushButton>(screen, "Command8");
        EXPECT_EQ(exportButton->text(), "E&xport ");
        // Nothing shown yet: nothing written.
        exportButton->click();
        EXPECT_EQ(ui().messageTexts(), QStringList{noDataToExportText("the capital gain statement (press Show first)")});
        ui().clearShown();

        control<QPushButton>(screen, "Command5")->click();
        control<QLineEdit>(screen, "Text1")->setText("C2");
        exportButton->click();
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_EQ(ui().messages[0].title, "Validate");
        ui().clearShown();
        control<QLineEdit>(screen, "Text1")->setText("C1");
        exportButton->click();
        const QString c1 = QDir(folder).filePath("C1_LongTermShortTerm.xlsx");
        EXPECT_EQ(ui().messageTexts(), QStringList({"File Successfully Exported : " + c1, "File Successfully Exported Completed"}));
        EXPECT_TRUE(firstColumn(c1).contains("Client:  C1 "));
        EXPECT_TRUE(firstColumn(c1).contains("ALPHA"));
        ui().clearShown();

        // The branch: its two clients (not the one of "HO" nor the bank account), from one new run.
        QFile::remove(c1);
        control<QComboBox>(screen, "Combo2")->setCurrentText("B2");
        exportButton->click();
        EXPECT_EQ(ui().messageTexts(), QStringList{"File Successfully Exported Completed\n\n2 statement(s) of the branch B2 written to " +
                                                   QDir::toNativeSeparators(folder)});
        EXPECT_TRUE(QFile::exists(c1));
        EXPECT_TRUE(QFile::exists(QDir(folder).filePath("C3_LongTermShortTerm.xlsx")));
        EXPECT_FALSE(QFile::exists(QDir(folder).filePath("C2_LongTermShortTerm.xlsx")));
        // C1's statement is that of the new run: 7 bought on 02-05-2024.
        const SheetCells cells = WorkbookReader(c1).sheet();
        bool found = false;
        for (int r = 1; r <= cells.rowCount(); ++r)
            if (cells.text(r, 1) == "ALPHA" && cells.text(r, 2) == "02-05-2024") found = cells.text(r, 3) == "7";
        EXPECT_TRUE(found);
        // The grid shows the last client's statement.
        EXPECT_EQ(control<QLineEdit>(screen, "Text1")->text(), "C3");
        EXPECT_EQ(control<ReportGrid>(screen, "Grid1")->cellText(6, 1), "** Client Totals");
        ui().clearShown();

        // A branch without clients writes nothing.
        control<QComboBox>(screen, "Combo2")->addItem("B9");
        control<QComboBox>(screen, "Combo2")->setCurrentText("B9");
        exportButton->click();
        EXPECT_EQ(ui().messageTexts(), QStringList{noDataFoundText("the branch B9")});
    });
}

TAMVEX_ON_ENGINES(LongGridScreenTest);

}  // namespace
}  // namespace tamvex::test
