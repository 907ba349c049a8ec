// Both clearing report screens opened from their menu entries: Calc, Show, an Export refused
// once the boxes changed since Show, the file of what was shown, and Esc.
#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include "exchange_files/ExchangeFilesScreens.h"
#include "exchange_files/clearing/ClearingReport.h"
#include "platform/ui/ReportGrid.h"
#include "support/Controls.h"
#include "support/MenuScreens.h"

namespace tamvex::test {
namespace {

class ClearingScreens : public MenuScreensTest<> {
protected:
    void registerScreens(MenuRegistry& registry) override { registerExchangeFilesScreens(registry); }
};

TEST_P(ClearingScreens, CalcShowExportAndEscape)
{
    db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME, GROUPCODE) VALUES ('A', 'ALPHA', 'Sundry Debtors/Creditors')");
    clearing::ensureScreenTables(s(), clearing::Segment::FO);  // the delivery margin column is the program's own
    db().exec("INSERT INTO SYSADM.FOMARGIN (WDATE, CLIENTCD, EXCHANGE, INITMARGIN, DELVMGN) VALUES (:D, 'A', 'NFO', 250, NULL)",
              {{"D", s().today()}});
    QWidget* w = openFromMenu("cl_rep_ilv", "Cl_Report");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "CL Report");
    EXPECT_TRUE(w->isMaximized());
    EXPECT_EQ(control<QLineEdit>(*w, "Text1")->text(), s().today().toString("dd-MM-yyyy"));
    EXPECT_TRUE(control<QRadioButton>(*w, "Option1")->isChecked());

    ui().clearShown();
    control<QPushButton>(*w, "Command1")->click();
    EXPECT_EQ(ui().messageTexts(), QStringList{"Successfully Calculated"});
    control<QPushButton>(*w, "Command2")->click();
    auto* grid = control<ReportGrid>(*w, "Grid1");
    ASSERT_GE(grid->rows(), 5);
    EXPECT_EQ(grid->cellText(1, 1), "Daily Margin Report");
    EXPECT_EQ(grid->cellText(3, 2), "CLIENT CODE");
    EXPECT_EQ(grid->cellText(4, 2), "A");

    // Another report chosen since Show: refused, no file.
    ui().clearShown();
    control<QRadioButton>(*w, "Option2")->setChecked(true);
    control<QPushButton>(*w, "Command6")->click();
    EXPECT_EQ(ui().messageTexts(), QStringList{"Date, Code or report changed since Show: press Show again before Export"});
    control<QRadioButton>(*w, "Option1")->setChecked(true);
    ui().clearShown();
    control<QPushButton>(*w, "Command6")->click();
    const QString file = s().programFolder() + "/Cl_Daily_Margin_" + s().today().toString("ddMMyyyy") + ".csv";
    EXPECT_EQ(ui().messageTexts(), QStringList{"File Successfully Exported : " + file});
    EXPECT_TRUE(QFileInfo::exists(file));

    QPointer<QWidget> open(w);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w, &esc);
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(open.isNull() || !open->isVisible());

    QWidget* curr = openFromMenu("cl_curr", "CL_REP_CURR");
    ASSERT_NE(curr, nullptr);
    EXPECT_EQ(curr->windowTitle(), "CL REPORT CURR");
    EXPECT_TRUE(curr->isMaximized());
}

TAMVEX_ON_ENGINES(ClearingScreens);

}  // namespace
}  // namespace tamvex::test
