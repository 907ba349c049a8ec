// The movement log: a day's summary or detail rows of one exchange and type under its title
// rows, the export and its refusals, and the window opened from the stock movement screen.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>

#include "../holding_block/MovementFixture.h"
#include "movement/holding_block/HoldingBlockScreen.h"
#include "movement/movement_log/MovementLogScreen.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/ReportGrid.h"

namespace tamvex::test::movementtest {

using namespace movement;

class MovementLogScreen : public MovementTest {
protected:
    void logRow(const char* table, const QString& code, const QDate& d, const QString& exchange, const QString& type)
    {
        std::map<QString, QVariant> r{{"CODE", code}, {"WDATE", d}, {"EXCHANGE", exchange}, {"TYPE", type},
                                      {"SECURITY_MOVE", 1250.5}, {"STOCKVALUE", 2000.0}};
        if (QLatin1String(table) == QLatin1String("SYSADM.RMS_STATUS_DETAIL")) r["SCRIP"] = "A";
        insert(table, r);
    }
};

TEST_P(MovementLogScreen, ListsTheDaysRowsOfOneExchangeAndTypeUnderTitleRowsAndExportsThem)
{
    for (const char* t : {"SYSADM.RMS_STATUS", "SYSADM.RMS_STATUS_DETAIL"}) {
        logRow(t, "C1", kHolding, "NSE", "FO Margin Movement");
        logRow(t, "C2", kHolding, "NSE", "FO Margin Movement");
        logRow(t, "C3", kHolding, "BSE", "FO Margin Movement");
        logRow(t, "C4", kHolding, "NSE", "MTF Movement");
        logRow(t, "C5", kClose, "NSE", "FO Margin Movement");
    }
    FrmMovementLog f(s());
    auto* from = control<QLineEdit>(f, "Text1");
    auto* to = control<QLineEdit>(f, "Text2");
    auto* type = control<QComboBox>(f, "CmbTrxnType");
    auto* grid = control<ReportGrid>(f, "Grid1");
    EXPECT_EQ(control<QComboBox>(f, "Combo1")->currentText(), "NSE");
    EXPECT_TRUE(control<QRadioButton>(f, "Option1")->isChecked());

    // Nothing shown yet: nothing to export.
    f.Command8_Click();
    EXPECT_EQ(ui().messages.back().text, noDataToExportText("the movement log (press Show first)"));

    from->setText("140624");
    f.Text1_LostFocus();
    EXPECT_EQ(from->text(), "14-06-2024");
    EXPECT_EQ(to->text(), "14-06-2024");
    to->setText("01-06-2024");  // before From: shown, not used
    f.Text2_LostFocus();

    struct Case {
        const char* type;
        bool detail;
        int rows;
        int cols;
        const char* lastHeading;
    };
    for (const Case& c : {Case{"FO Margin Movement", false, 2, 7, "STOCKVALUE"}, Case{"FO Margin Movement", true, 2, 11, "STOCKVALUE"},
                          Case{"MTF Movement", false, 1, 11, "VOUCHER"}, Case{"Manual Movement", false, 0, 7, "STOCKVALUE"}}) {
        type->setCurrentText(c.type);
        control<QRadioButton>(f, c.detail ? "Option2" : "Option1")->setChecked(true);
        f.Command5_Click();
        SCOPED_TRACE(c.type);
        ASSERT_EQ(grid->rows(), 6 + c.rows);
        ASSERT_EQ(grid->cols(), c.cols + 1);
        EXPECT_EQ(grid->cellText(0, 1), "MERIDIAN STOCK BROKING");
        EXPECT_EQ(grid->cellText(1, 1), c.type);
        EXPECT_EQ(grid->cellText(2, 1), "Exchange :NSE");
        EXPECT_EQ(grid->cellText(3, 1), "Dates :14-06-2024 To 01-06-2024");
        EXPECT_EQ(grid->cellText(5, 1), "WDATE");
        EXPECT_EQ(grid->cellText(5, c.cols), c.lastHeading);
        if (c.rows) {
            EXPECT_EQ(grid->displayText(6, 1), "14-06-2024");
        }
    }
    // A type with no rows exports nothing.
    f.Command8_Click();
    EXPECT_EQ(ui().messages.back().text, noDataToExportText("the movement log (press Show first)"));

    type->setCurrentText("FO Margin Movement");
    f.Command5_Click();
    control<QComboBox>(f, "Combo1")->setCurrentText("BSE");
    f.Command8_Click();
    EXPECT_EQ(ui().messages.back().text, "The boxes have changed since \"Show\": press \"Show\" again before exporting.");
    control<QComboBox>(f, "Combo1")->setCurrentText("NSE");
    f.Command8_Click();
    const QString path = QDir(s().programFolder()).filePath("FO Margin Movement14062024.xlsx");
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(ui().messages.back().text, "File Successfully Exported : " + path);

    from->setText("31-02-2024");
    f.Text1_LostFocus();
    EXPECT_EQ(ui().messages.back().text, "Invalid Date");
    EXPECT_EQ(movementLogFileName("", "14-06-2024"), "14062024.xls");
}

TEST_P(MovementLogScreen, OpensFromTheStockMovementScreensLogReport)
{
    QWidget* screen = openFromMenu(kStockMovementMenu, "FrmHoldingBlock");
    ASSERT_TRUE(screen);
    auto* log = screen->findChild<QAction*>("Log_Rep");
    ASSERT_TRUE(log);
    EXPECT_EQ(log->text(), "LOG REPORT");
    log->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(visibleTopWindow("Movement_log"));
}

TAMVEX_ON_ENGINES(MovementLogScreen);

}  // namespace tamvex::test::movementtest
