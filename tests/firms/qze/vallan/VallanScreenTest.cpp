// The VALLAN Report screen opened from its menu: the views in the grid with their totals row,
// the refusals, the PHY pick, the export and Esc.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include "firms/FirmsScreens.h"
#include "platform/ui/ReportGrid.h"
#include "support/Controls.h"
#include "support/MenuScreens.h"
#include "support/Printers.h"

namespace tamvex::test::vallan_screen_test {
namespace {

class VallanScreen : public MenuScreensTest<> {
protected:
    void registerScreens(MenuRegistry& registry) override { registerFirmsScreens(registry); }
    void loggedIn() override
    {
        const Binds d{{"D", s().today()}};
        db().exec("UPDATE SYSADM.PARA SET BROKACCOUNT = 'BROK', NSECODE = 'OWN', FOCLGBANK = 'FCLG'");
        db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME) VALUES ('C1', 'CLIENT ONE'), ('C2', 'CLIENT TWO'), ('BROK', 'BROKERAGE')");
        db().exec("INSERT INTO SYSADM.DELV100 (CLIENTCD, TDATE, SETTNO, BALANCE) VALUES ('C1', :D, 'N1', -300.5), ('C2', :D, 'N1', 120),"
                  " ('OWN', :D, 'N1', 9)",
                  d);
        db().exec("INSERT INTO SYSADM.PARTYTRN (PARTY_CD, VALUE_DATE, WDATE, SEGMENT, DEBIT, CREDIT) VALUES ('BROK', :D, :D, 'NSE', 0, 45)",
                  d);
    }
};

TEST_P(VallanScreen, ShowsTheViewsWithTheirTotalsAndExports)
{
    QWidget* w = openFromMenu("val_rep", "VALLAN");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "VALLAN Report");
    auto* grid = control<ReportGrid>(*w, "Grid1");
    auto* exchange = control<QComboBox>(*w, "Combo2");
    auto* text = control<QLineEdit>(*w, "Text1");
    EXPECT_EQ(grid->cellText(0, 1), "A/C Code");
    EXPECT_EQ(grid->cellText(0, 4), "Credit");
    EXPECT_EQ(exchange->currentText(), "NSE");
    EXPECT_EQ(text->text(), s().today().toString("dd-MM-yyyy"));
    EXPECT_TRUE(control<QRadioButton>(*w, "Option1")->isChecked());

    // Summary: account lines, an empty row, the totals of columns 3 and 4.
    control<QPushButton>(*w, "Command5")->click();
    ASSERT_EQ(grid->rows(), 5);
    EXPECT_EQ(grid->cellText(0, 1), "BROKACCOUNT");
    EXPECT_EQ(grid->cellText(2, 2), "Client");
    EXPECT_EQ(grid->cellText(3, 1), "");
    EXPECT_EQ(grid->cellText(4, 1), "TOTAL :");
    EXPECT_EQ(grid->cellText(4, 3), "300.50");
    EXPECT_EQ(grid->cellText(4, 4), "165.00");
    EXPECT_TRUE(grid->isBold(4, 4));

    // Detail: per client, totals of columns 4 and 5.
    control<QRadioButton>(*w, "Option2")->click();
    control<QPushButton>(*w, "Command5")->click();
    ASSERT_EQ(grid->rows(), 5);
    EXPECT_EQ(grid->cellText(0, 1), "CODE");
    EXPECT_EQ(grid->cellText(4, 4), "300.50");
    EXPECT_EQ(grid->cellText(4, 5), "120.00");

    control<QPushButton>(*w, "Command6")->click();
    const QString file = QDir(s().programFolder()).filePath("VALLAN.xlsx");
    EXPECT_EQ(ui().messageTexts().last(), "File Successfully Exported : " + file);
    EXPECT_TRUE(QFileInfo::exists(file));

    // An exchange without a detail query, and a bad date, are refused; the grid stays.
    ui().clearShown();
    exchange->setCurrentText("CURR");
    control<QPushButton>(*w, "Command5")->click();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].title, "Validate");
    control<QPushButton>(*w, "Command6")->click();
    EXPECT_EQ(ui().messages.size(), 2u);
    EXPECT_FALSE(ui().messageTexts().last().startsWith("File Successfully"));
    exchange->setCurrentText("NSE");
    text->setText("31-02-2024");
    ui().clearShown();
    control<QPushButton>(*w, "Command5")->click();
    EXPECT_EQ(ui().messageTexts(), QStringList{"Date: \"31-02-2024\" is not a dd-mm-yyyy date"});
    EXPECT_EQ(grid->rows(), 5);

    // Picking PHY switches to SETTNO; a settlement with no bills still ends with totals.
    exchange->setCurrentIndex(3);
    emit exchange->activated(3);
    EXPECT_TRUE(control<QRadioButton>(*w, "Option3")->isChecked());
    EXPECT_EQ(control<QLabel>(*w, "Label5")->text(), "Settno");
    text->setText("NONE");
    control<QPushButton>(*w, "Command5")->click();
    EXPECT_EQ(grid->cellText(grid->rows() - 1, 3), "0.00");

    QPointer<QWidget> guard(w);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w, &esc);
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

TAMVEX_ON_ENGINES(VallanScreen);

}  // namespace
}  // namespace tamvex::test::vallan_screen_test
