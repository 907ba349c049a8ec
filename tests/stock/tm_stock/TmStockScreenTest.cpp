// The stock report screen offscreen: opened from its menu entry after a login, the boxes the
// As On date fills, View into the grid, the xls and csv exports and their refusals, Esc.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "TmStockFixture.h"
#include "core/LoginTestHelpers.h"
#include "platform/io/WorkbookReader.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/ReportGrid.h"
#include "stock/StockScreens.h"
#include "support/TopWindows.h"

using namespace tamvex;
using tamvex::test::control;

class TmStockScreen : public test::LoginDbTest {
protected:
    void SetUp() override
    {
        LoginDbTest::SetUp();
        test::fillTmStockFirm(db());
        registerStockScreens(registry_);
        window_ = std::make_unique<Main>(s(), registry_);
        logInAdministrator(*window_);
        QApplication::processEvents();
    }
    void TearDown() override
    {
        test::closeWindowsBut(nullptr);
        window_.reset();
        LoginDbTest::TearDown();
    }
    QString programFile(const QString& name) { return QDir(s().programFolder()).filePath(name); }

    MenuRegistry registry_;
    std::unique_ptr<Main> window_;
};

TEST_P(TmStockScreen, ViewAndExportFromTheMenu)
{
    ASSERT_TRUE(window_->menuControl("tm_stock")->isEnabled());
    window_->menuControl("tm_stock")->trigger();
    QApplication::processEvents();
    QWidget* screen = test::visibleTopWindow("TM_STOCK");
    ASSERT_TRUE(screen) << ui().messageTexts().join('/').toStdString();
    EXPECT_EQ(screen->windowTitle(), "Stock Report");
    // Today is 15-06-2024: the boxes it fills, and the choices at load.
    const char* const boxes[] = {"Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Text7", "Text9"};
    QStringList texts;
    for (const char* b : boxes) texts << control<QLineEdit>(*screen, b)->text();
    EXPECT_EQ(texts, (QStringList{"15-06-2024", "14-06-2024", "NG1", "BG1", "14-06-2024", "14-06-2024", "12-06-2024", ""}));
    EXPECT_EQ(control<QComboBox>(*screen, "Combo3")->currentText(), "N");
    // The grid opens with the headings View gives the chosen layout; another layout re-heads it.
    auto* grid = control<ReportGrid>(*screen, "Grid3");
    const auto headings = [grid] {
        QStringList out;
        for (int c = 1; c < grid->cols(); ++c) out << grid->cellText(0, c);
        return out;
    };
    EXPECT_EQ(grid->cols(), 18);
    EXPECT_EQ(grid->cellText(0, 1), "WDATE");
    EXPECT_EQ(grid->cellText(0, 17), "Elg Value");
    control<QComboBox>(*screen, "Combo6")->setCurrentText("Exchange");
    EXPECT_EQ(grid->cols(), 12);
    EXPECT_EQ(grid->cellText(0, 11), "VAR_VAL");
    control<QComboBox>(*screen, "Combo6")->setCurrentText("Normal");
    const QStringList atOpen = headings();

    // Nothing shown yet: the export refuses.
    control<QPushButton>(*screen, "Command6")->click();
    EXPECT_EQ(ui().messageTexts(), QStringList{"Nothing is shown yet: press View before exporting."});
    ui().clearShown();

    control<QPushButton>(*screen, "Command3")->click();
    ASSERT_TRUE(ui().messageTexts().isEmpty()) << ui().messageTexts().join('/').toStdString();
    EXPECT_EQ(grid->rows(), 6);  // heading and the five TM rows
    EXPECT_EQ(headings(), atOpen);
    // Quantities in whole shares beside values in rupees and paise.
    EXPECT_EQ(grid->columnFormat(11), "0.###");  // STOCK
    EXPECT_EQ(grid->columnFormat(14), "0.00");   // GROSS_VAL

    control<QPushButton>(*screen, "Command6")->click();
    const QString xlsx = programFile("STOCK_TM_Normal__15-06-2024.xlsx");
    EXPECT_EQ(ui().messageTexts(), QStringList{"File Successfully Exported : " + xlsx});
    ASSERT_TRUE(QFile::exists(xlsx));
    const SheetCells sheet = WorkbookReader(xlsx).sheet(0);
    EXPECT_EQ(sheet.rowCount(), 6);
    EXPECT_EQ(sheet.text(1, 17), "Elg Value");
    EXPECT_EQ(sheet.value(2, 11).typeId(), QMetaType::Double);  // STOCK, a number
    ui().clearShown();

    control<QPushButton>(*screen, "Command8")->click();
    const QString csv = programFile("STOCK_TM_Normal__15-06-2024.csv");
    EXPECT_EQ(ui().messageTexts(), QStringList{"File Successfully Exported : " + csv});
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 6);
    EXPECT_TRUE(lines[0].startsWith("WDATE,BRANCHIND,CLIENTCD,NAME,")) << lines[0].toStdString();
    EXPECT_TRUE(lines.contains("15-06-2024,TM,T1,TEE ONE,S1,ESS ONE,INE1,100.00,85.00,90.00,300,150,150,30000.00,"
                               "4500.00,3000.00,1500.00"))
        << lines.join('\n').toStdString();
    ui().clearShown();

    // A choice changed since View: refused, nothing written.
    control<QComboBox>(*screen, "Combo5")->setCurrentText("CLIENT");
    control<QPushButton>(*screen, "Command8")->click();
    EXPECT_EQ(ui().messageTexts(),
              QStringList{"The grid shows other dates or choices than the boxes: press View again before exporting."});
    EXPECT_FALSE(QFile::exists(programFile("STOCK_CLIENT_Normal__15-06-2024.csv")));
    ui().clearShown();

    // A view that lists nothing says so, and its export writes nothing.
    control<QLineEdit>(*screen, "Text9")->setText("NOBODY");
    control<QPushButton>(*screen, "Command3")->click();
    EXPECT_EQ(ui().messageTexts(), QStringList{noDataFoundText("the stock report")});
    ui().clearShown();
    control<QPushButton>(*screen, "Command6")->click();
    EXPECT_EQ(ui().messageTexts(), QStringList{noDataToExportText("the stock report")});
    EXPECT_FALSE(QFile::exists(programFile("STOCK_CLIENT_Normal_NOBODY_15-06-2024.xlsx")));

    // Leaving As On Date: ddmmyy is rewritten, the boxes fill again; a text that is no date
    // is reported and empties them.
    auto* asOn = control<QLineEdit>(*screen, "Text1");
    asOn->setText("140624");
    QMetaObject::invokeMethod(screen, "Text1_LostFocus");
    EXPECT_EQ(asOn->text(), "14-06-2024");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text2")->text(), "07-06-2024");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text3")->text(), "NG0");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text4")->text(), "");
    ui().clearShown();
    asOn->setText("32-13-2024");
    QMetaObject::invokeMethod(screen, "Text1_LostFocus");
    EXPECT_EQ(ui().messageTexts(), QStringList{"Invalid Date"});
    EXPECT_EQ(control<QLineEdit>(*screen, "Text3")->text(), "");

    // The margin shortage listing (no button runs it) keeps the grid's headings.
    db().exec("INSERT INTO SYSADM.SHORT_RPT_CLIENT (PARTY_CD, WDATE, SURPLUS) VALUES ('T1', :D, -10)", {{"D", QDate(2024, 6, 14)}});
    asOn->setText("14-06-2024");
    QMetaObject::invokeMethod(screen, "showdata_client_SAVE");
    EXPECT_EQ(grid->rows(), 2);
    EXPECT_EQ(grid->cellText(1, 1), "14-06-2024");
    EXPECT_EQ(grid->cellText(1, 4), "-10");

    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(screen, &esc);
    QApplication::processEvents();
    EXPECT_FALSE(test::visibleTopWindow("TM_STOCK"));
}

TAMVEX_ON_ENGINES(TmStockScreen);
