// The Zarvo stock screens opened from their menu entries: defaults, Show, Export, and the
// refusals of an export whose boxes changed since Show.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include "core/schema/shared_tables/DailyCollateralTables.h"
#include "firms/FirmsScreens.h"
#include "firms/zarvo/rms/RmsExport.h"
#include "firms/zarvo/stock/PledgeLedger.h"
#include "platform/ui/ReportGrid.h"
#include "support/Controls.h"
#include "support/MenuScreens.h"
#include "support/Printers.h"

namespace tamvex::test::stock_screens {
namespace {

QDate june(int d) { return QDate(2024, 6, d); }

class StockScreens : public MenuScreensTest<> {
protected:
    void registerScreens(MenuRegistry& registry) override { registerFirmsScreens(registry); }
    void loggedIn() override
    {
        Db& d = db();
        pledge::addScrip(d, "S1", "Alpha", "INE001");
        pledge::addRate(d, "S1", june(14), 10, 50);
        insertRow(d, "SYSADM.PARTYMST", {{"PAR_CODE", "C1"}, {"SHORTNM", "T1"}, {"GROUPCODE", "Sundry Debtors"}});
        pledge::addLedger(d, {"M", "C1", "S1", "INE001", june(1), 100, 0});
        pledge::addLedger(d, {"R", "C1", "S1", "INE001", june(1), 40, 0, "FO", "T1", "TM1", "N", nullptr, "NCLNSDL", nullptr, "S100"});
    }
    void leave(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        box->setText(text);
        QMetaObject::invokeMethod(box->window(), "Text1_LostFocus");
    }
};

TEST_P(StockScreens, StockReportShowsEachListingAndExports)
{
    QWidget* w = openFromMenu("Stk_Rep_Zarvo", "Stock_zrv");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Stock Report");
    EXPECT_TRUE(control<QRadioButton>(*w, "Option1")->isChecked());
    EXPECT_EQ(control<QComboBox>(*w, "Combo1")->currentText(), "BOTH");
    EXPECT_FALSE(control<QLineEdit>(*w, "Text8")->isVisibleTo(w));
    auto* text1 = control<QLineEdit>(*w, "Text1");
    text1->setText("150624");
    QMetaObject::invokeMethod(w, "Text1_LostFocus");
    EXPECT_EQ(text1->text(), "15-06-2024");
    EXPECT_EQ(control<QLineEdit>(*w, "Text3")->text(), "14-06-2024");  // a Saturday's working day before
    auto* grid = control<ReportGrid>(*w, "Grid1");
    ui().clearShown();
    control<QPushButton>(*w, "Command2")->click();
    EXPECT_TRUE(ui().messages.empty()) << ui().messageTexts().join("\n").toStdString();
    ASSERT_EQ(grid->rows(), 2);
    EXPECT_EQ(grid->cellText(0, 1), "TYPE");
    EXPECT_EQ(grid->cellText(1, 2), "C1");
    EXPECT_EQ(grid->cellText(0, 24), "FREE_QTY");
    EXPECT_EQ(grid->cellText(1, 24), "60");

    control<QPushButton>(*w, "Command6")->click();
    const QString path = s().programFolder() + "/HOLDING_15062024_.xlsx";
    EXPECT_EQ(ui().messageTexts(), QStringList{"File Successfully Exported : " + path});
    EXPECT_TRUE(QFile::exists(path));
    ui().clearShown();
    QMetaObject::invokeMethod(w, "Picture1_Click");
    EXPECT_EQ(ui().messageTexts(), QStringList{"File Successfully Exported : " + s().programFolder() + "/Stock_15062024.xlsx"});

    // Each other listing fills the grid; the export after a changed Code is refused.
    for (const char* option : {"Option2", "Option3", "Option4", "Option5"}) {
        SCOPED_TRACE(option);
        control<QRadioButton>(*w, option)->setChecked(true);
        ui().clearShown();
        control<QPushButton>(*w, "Command2")->click();
        EXPECT_TRUE(ui().messages.empty()) << ui().messageTexts().join("\n").toStdString();
        EXPECT_GE(grid->cols(), 2);
    }
    control<QRadioButton>(*w, "Option6")->click();
    EXPECT_TRUE(control<QLineEdit>(*w, "Text8")->isVisibleTo(w));
    control<QLineEdit>(*w, "Text8")->setText("16-06-2024");
    ui().clearShown();
    control<QPushButton>(*w, "Command2")->click();
    EXPECT_TRUE(ui().messages.empty()) << ui().messageTexts().join("\n").toStdString();
    EXPECT_EQ(grid->rows(), 3);
    EXPECT_EQ(grid->cellText(0, 1), "DT");
    control<QLineEdit>(*w, "Text5")->setText("C1");
    control<QPushButton>(*w, "Command6")->click();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].title, "Validate");
    const QPointer<QWidget> open = w;
    control<QPushButton>(*w, "Command4")->click();
    QApplication::processEvents();
    EXPECT_TRUE(!open || !open->isVisible());
}

TEST_P(StockScreens, StockReportNewAllocationAndRmsExport)
{
    QWidget* rep = openFromMenu("st_rep", "STOCK_Rep");
    ASSERT_NE(rep, nullptr);
    EXPECT_EQ(control<QComboBox>(*rep, "Combo1")->currentText(), "ALL");
    insertRow(db(), "SYSADM.SETTFILE", {{"SETTNO", "NG001"}, {"PERIODFROM", june(10)}});
    // A later To stays; an earlier one takes the From.
    EXPECT_EQ(control<QLineEdit>(*rep, "Text4")->text(), "15-06-2024");
    leave(control<QLineEdit>(*rep, "Text1"), "14-06-2024");
    EXPECT_EQ(control<QLineEdit>(*rep, "Text4")->text(), "15-06-2024");
    control<QLineEdit>(*rep, "Text4")->setText("13-06-2024");
    leave(control<QLineEdit>(*rep, "Text1"), "14-06-2024");
    EXPECT_EQ(control<QLineEdit>(*rep, "Text4")->text(), "14-06-2024");
    EXPECT_EQ(control<QLineEdit>(*rep, "Text3")->text(), "10-06-2024");
    ui().clearShown();
    control<QPushButton>(*rep, "Command2")->click();
    EXPECT_TRUE(ui().messages.empty()) << ui().messageTexts().join("\n").toStdString();
    auto* grid = control<ReportGrid>(*rep, "Grid1");
    ASSERT_EQ(grid->rows(), 2);
    EXPECT_EQ(grid->cellText(0, 11), "TMID");
    control<QPushButton>(*rep, "Command6")->click();
    EXPECT_EQ(ui().messageTexts(), QStringList{"File Successfully Exported : " + s().programFolder() + "/HOLDING_14062024.xlsx"});

    ensureTable(s().db(), "SYSADM", kEnStockRplg);
    insertRow(db(), "SYSADM.TMMASTER", {{"CLIENTID", "C1"}, {"EXCHANGE", "N"}});
    insertRow(db(), "SYSADM.EN_STOCKRPLG", {{"WDATE", june(14)}, {"SEGMENT", "NFO"}, {"TM", "T1"}, {"CASH_ALLO", 500}});
    QWidget* allo = openFromMenu("dep_allo", "ALLO_ZRV");
    ASSERT_NE(allo, nullptr);
    EXPECT_EQ(allo->windowTitle(), "ALLOCATION");
    EXPECT_EQ(control<QLineEdit>(*allo, "Text1")->text(), "15-06-2024");
    EXPECT_EQ(control<QLineEdit>(*allo, "Text2")->text(), "14-06-2024");
    control<QLineEdit>(*allo, "Text3")->setText("14-06-2024");
    ui().clearShown();
    control<QPushButton>(*allo, "Command1")->click();
    auto* ag = control<ReportGrid>(*allo, "Grid1");
    ASSERT_EQ(ag->rows(), 2) << ui().messageTexts().join("\n").toStdString();
    EXPECT_EQ(ag->cellText(1, 2), "C1");
    EXPECT_EQ(ag->cellText(0, 12), "CASH_ALLO_FNO");
    EXPECT_EQ(ag->cellText(1, 12), "500");
    control<QPushButton>(*allo, "Command4")->click();
    EXPECT_EQ(ui().messageTexts(), QStringList{"File Successfully Exported : " + s().programFolder() + "/ALLO_DETAIL.xlsx"});

    QWidget* rms = openFromMenu("rmsexp", "RMS_eXPORT");
    ASSERT_NE(rms, nullptr);
    EXPECT_EQ(rms->windowTitle(), "RMS Export");
    EXPECT_TRUE(control<QRadioButton>(*rms, "Option1")->isChecked());
    ui().clearShown();
    control<QPushButton>(*rms, "Command3")->click();
    EXPECT_EQ(ui().messageTexts(), QStringList{"Rate Date Is Missing"});
    control<QLineEdit>(*rms, "Text4")->setText("14-06-2024");
    ui().clearShown();
    control<QPushButton>(*rms, "Command3")->click();
    EXPECT_EQ(ui().messageTexts(), QStringList{"File Exported Successfully : " +
                                               QDir::toNativeSeparators(zarvo::rms::rmsFilePath(s(), zarvo::rms::RmsFile::Stock)) +
                                               "\n\n1 line(s) written"});
    QFile f(zarvo::rms::rmsFilePath(s(), zarvo::rms::RmsFile::Stock));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray(",C1,INE001,,50,10,100,\r\n"));
}

TAMVEX_ON_ENGINES(StockScreens);

}  // namespace
}  // namespace tamvex::test::stock_screens
