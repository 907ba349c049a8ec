// "PL" from its menu entry: start-up, the exchange lists, the date and client boxes, Show of
// both reports, the currency report without a link, Export and Exit.
#include <QComboBox>
#include <QFontMetrics>
#include <QTableView>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include "gains/GainsScreens.h"
#include "gains/derivpl/PlRepScreen.h"
#include "platform/io/WorkbookReader.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/ReportGridModel.h"
#include "support/Controls.h"
#include "support/MenuScreens.h"

namespace tamvex::test {
namespace {

class PlRepScreen : public MenuScreensTest<> {
protected:
    void registerScreens(MenuRegistry& registry) override { registerGainsScreens(registry); }
    void loggedIn() override { s().gFinYearFromDate = QDate(2024, 4, 1); }
    QString last() { return ui().messageTexts().isEmpty() ? QString() : ui().messageTexts().last(); }
    QStringList items(QComboBox* c)
    {
        QStringList out;
        for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
        return out;
    }
};

TEST_P(PlRepScreen, BoxesShowAndExportFromTheMenu)
{
    db().exec("INSERT INTO SYSADM.TAX_DETAIL (TAXTYPE, EXCHANGE, NARRATION) VALUES ('TAX1', 'NSE', 'SEBI FEES'),"
              " ('TAX2', 'FO', NULL), ('TAX3', 'FO', 'NOT THIS')");
    db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME) VALUES ('C1', 'CLIENT ONE')");
    for (const QDate& d : {QDate(2024, 3, 28), QDate(2024, 4, 5)})
        db().exec("INSERT INTO SYSADM.FODAILYPRICE (WDATE, EXCHANGE, CONTNAME, CLOSPRICE) VALUES (:D, 'NFO', 'FUTIDXNIFTY', 110)",
                  {{"D", d}});
    db().exec("INSERT INTO SYSADM.FOTRNMAST_SUMM (CLIENTCODE, TRADE_DATE, TRADESTATUS, INSTRUMENT_TYPE, SYMBOL, SECURITYNAME,"
              " OPTIONTYPE, TRN_QTY, TRADEPRICE, EXCHANGE) VALUES ('C1', :D, '11', 'FUTIDX', 'NIFTY', 'FUTIDXNIFTY', 'FX', 10, 100, 'NFO')",
              {{"D", QDate(2024, 4, 2)}});

    QWidget* w = openFromMenu("pl_rep", "PL_Rep");
    ASSERT_NE(w, nullptr);
    auto* screen = static_cast<PL_Rep*>(w);
    EXPECT_EQ(w->windowTitle(), "PL");
    EXPECT_EQ(screen->taxCaptions().tax1, "SEBI FEES");
    EXPECT_EQ(screen->taxCaptions().tax2, "TAX2");
    EXPECT_EQ(screen->taxCaptions().tax3, "TAX3");
    auto* combo = control<QComboBox>(*w, "Combo1");
    const QStringList pl{"NFO", "BFO", "MFO", "NSE-SX", "BSE-SX", "MCX-SX"};
    EXPECT_EQ(items(combo), pl);
    EXPECT_EQ(combo->currentText(), "NFO");
    control<QRadioButton>(*w, "Option2")->click();
    EXPECT_EQ(items(combo), (QStringList{"FO", "CURR"}));
    EXPECT_EQ(combo->currentText(), "FO");
    control<QRadioButton>(*w, "Option1")->click();
    EXPECT_EQ(items(combo), pl);

    QLineEdit* from = control<QLineEdit>(*w, "Text1");
    QLineEdit* to = control<QLineEdit>(*w, "Text2");
    QLineEdit* close = control<QLineEdit>(*w, "Text4");
    QLineEdit* client = control<QLineEdit>(*w, "Text3");
    QLineEdit* clientTo = control<QLineEdit>(*w, "Text5");
    ReportGrid* grid = control<ReportGrid>(*w, "Grid1");
    // The defaults end on the latest day with closing prices, from the first of its month.
    EXPECT_EQ(from->text(), "01-04-2024");
    EXPECT_EQ(to->text(), "05-04-2024");
    EXPECT_EQ(close->text(), "05-04-2024");
    // The boxes are left as the handlers run below, with the focus parked on the grid; a box
    // refused takes the focus back and is emptied before the focus moves on.
    grid->setFocus();
    QApplication::processEvents();
    const auto refusedBox = [&](QLineEdit* box) {
        box->clear();
        grid->setFocus();
        QApplication::processEvents();
    };

    // The date boxes: the short form, the copies into an earlier or empty To, the closing
    // price date on or before the To.
    to->setText("31-03-2024");
    from->setText("010424");
    screen->Text1_LostFocus();
    EXPECT_EQ(from->text(), "01-04-2024");
    EXPECT_EQ(to->text(), "01-04-2024");
    EXPECT_EQ(close->text(), "28-03-2024");
    to->setText("45-13-2024");
    screen->Text2_LostFocus();
    EXPECT_EQ(last(), "Invalid Date!");
    EXPECT_EQ(ui().messages.back().title, "Validate");
    EXPECT_EQ(to->text(), "45-13-2024");
    refusedBox(to);
    from->setText("45-13-2024");
    screen->Text1_LostFocus();
    EXPECT_EQ(last(), "Invalid Date");
    refusedBox(from);
    from->setText("01012024");
    screen->Text1_LostFocus();
    EXPECT_EQ(from->text(), "01-01-2024");
    EXPECT_EQ(close->text(), "");
    from->setText("01-04-2024");
    screen->Text1_LostFocus();
    to->setText("300424");
    screen->Text2_LostFocus();
    EXPECT_EQ(to->text(), "30-04-2024");
    EXPECT_EQ(close->text(), "05-04-2024");
    // A later To stays, and so do the closing prices of its day.
    from->setText("010324");
    screen->Text1_LostFocus();
    EXPECT_EQ(from->text(), "01-03-2024");
    EXPECT_EQ(to->text(), "30-04-2024");
    EXPECT_EQ(close->text(), "05-04-2024");
    from->setText("01-04-2024");

    // The client box.
    client->setText("ZZ");
    screen->Text3_LostFocus();
    EXPECT_EQ(last(), "Invalid Client Code");
    EXPECT_EQ(clientTo->text(), "");
    refusedBox(client);
    client->setText("C1");
    screen->Text3_LostFocus();
    EXPECT_EQ(clientTo->text(), "C1");

    // Nothing shown yet: nothing to export.
    ui().messages.clear();
    control<QPushButton>(*w, "Command8")->click();
    EXPECT_EQ(last(), noDataToExportText("the PL grid (press Show first)"));

    control<QPushButton>(*w, "Command5")->click();
    ASSERT_EQ(grid->cols(), 22);
    EXPECT_TRUE(grid->model()->hasRowSource());  // the report's rows are shown, not copied into the grid
    EXPECT_EQ(grid->cellText(1, 1), "Client:  C1   CLIENT ONE");
    EXPECT_TRUE(grid->isMerged(1, 5));
    EXPECT_EQ(grid->cellAlignment(1, 1), Qt::AlignCenter);
    EXPECT_EQ(grid->cellText(3, 19), "100.00");  // 10 at 110 less 1000
    EXPECT_EQ(grid->cellText(4, 1), "Client Net :");
    EXPECT_EQ(grid->textColor(4, 1), QColor(0, 0, 255));
    EXPECT_FALSE(grid->textColor(5, 1).isValid());  // GROSS Value
    EXPECT_EQ(grid->cellText(10, 1), "SEBI FEES");
    EXPECT_EQ(grid->cellText(11, 1), "TAX2");
    EXPECT_EQ(grid->cellText(17, 1), "Net Amount");
    EXPECT_EQ(grid->cellText(17, 2), "100.00");
    EXPECT_EQ(grid->columnAlignment(6), Qt::AlignRight | Qt::AlignVCenter);

    // Export: the grid as shown, named by the From date.
    ui().messages.clear();
    control<QPushButton>(*w, "Command8")->click();
    const QString path = s().programFolder() + "/PLDetail01042024.xlsx";
    EXPECT_EQ(last(), "File Successfully Exported : " + path);
    EXPECT_EQ(ui().messages.back().title, "Message");
    ASSERT_TRUE(QFileInfo::exists(path));
    const SheetCells book = WorkbookReader(path).sheet();
    int net = 0;
    for (int r = 1; r <= 30 && !net; ++r) net = book.text(r, 1) == "Net Amount" ? r : 0;
    ASSERT_GT(net, 0);
    // Amounts and quantities are number cells; codes and captions stay text.
    EXPECT_EQ(book.value(net, 2).typeId(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(book.value(net, 2).toDouble(), 100);
    EXPECT_EQ(book.value(4, 19).typeId(), QMetaType::Double);  // grid row 3
    EXPECT_DOUBLE_EQ(book.value(4, 19).toDouble(), 100);
    EXPECT_EQ(book.value(4, 1).typeId(), QMetaType::QString);

    // Refused once a box changed since Show.
    to->setText("29-04-2024");
    ui().messages.clear();
    control<QPushButton>(*w, "Command8")->click();
    EXPECT_EQ(ui().messages.back().title, "Validate");
    EXPECT_TRUE(last().contains("press \"Show\" again"));
    to->setText("30-04-2024");

    // The listing on the same grid; a currency report without a currency database is refused.
    control<QRadioButton>(*w, "Option2")->click();
    control<QPushButton>(*w, "Command5")->click();
    EXPECT_EQ(grid->cols(), 12);
    EXPECT_TRUE(grid->cellText(0, 1).startsWith("     TRADE CONF. ( Date From  01-04-2024 to 30-04-2024 )"));
    {
        // The title over the columns is whole, its print date included.
        QFont bold = grid->view()->font();
        bold.setBold(true);
        int width = 0;
        for (int c = 1; c < grid->cols(); ++c) width += grid->columnWidth(c);
        EXPECT_GE(width, QFontMetrics(bold).horizontalAdvance(grid->cellText(0, 1)));
    }
    control<QRadioButton>(*w, "Option1")->click();
    combo->setCurrentText("MCX-SX");
    ui().messages.clear();
    control<QPushButton>(*w, "Command5")->click();
    EXPECT_EQ(ui().messages.back().title, "Validate");
    EXPECT_EQ(grid->cols(), 22);
    EXPECT_TRUE(grid->cellText(0, 1).startsWith("             P/L  ( Date From  01-04-2024"));
    EXPECT_EQ(grid->rows(), 2);

    // Without a closing price date the open positions would count at 0: refused.
    close->clear();
    ui().messages.clear();
    control<QPushButton>(*w, "Command5")->click();
    EXPECT_EQ(ui().messages.back().title, "Validate");
    EXPECT_TRUE(last().startsWith("Clos. Price Date is empty")) << last().toStdString();
    EXPECT_EQ(grid->rows(), 2);
    close->setText("05-04-2024");

    // A failing query: the error routine, the title row kept, nothing left to export.
    combo->setCurrentText("NFO");
    db().exec("DROP TABLE SYSADM.FOBILL");
    ui().messages.clear();
    control<QPushButton>(*w, "Command5")->click();
    ASSERT_FALSE(ui().messages.empty());
    EXPECT_EQ(ui().messages.back().title, "Error");
    EXPECT_EQ(grid->rows(), 2);
    EXPECT_TRUE(grid->cellText(0, 1).startsWith("             P/L  ( Date From  01-04-2024"));
    ui().messages.clear();
    control<QPushButton>(*w, "Command8")->click();
    EXPECT_EQ(last(), noDataToExportText("the PL grid (press Show first)"));

    QPointer<QWidget> open = w;
    control<QPushButton>(*w, "Command4")->click();
    QApplication::processEvents();
    EXPECT_TRUE(!open || !open->isVisible());
}

TAMVEX_ON_ENGINES(PlRepScreen);

}  // namespace
}  // namespace tamvex::test
