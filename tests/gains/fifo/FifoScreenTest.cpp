// The FIFO (MTF) screen from its menu entry: start-up, the period boxes, the client box,
// Flag Upd, Show and Export.
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "gains/GainsScreens.h"
#include "gains/fifo/FifoScreen.h"
#include "platform/io/WorkbookReader.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/ReportGrid.h"
#include "support/Controls.h"
#include "support/MenuScreens.h"

namespace tamvex::test {
namespace {

class FifoScreen : public MenuScreensTest<> {
protected:
    void registerScreens(MenuRegistry& registry) override { registerGainsScreens(registry); }
    // What the connect step loads in the program.
    void loggedIn() override { s().gFinYearFromDate = QDate(2024, 4, 1); }

    void trade(const char* date, double qty, double rate, const char* brokType = "DL", const char* client = "C1")
    {
        db().exec("INSERT INTO SYSADM.TRNMAST_SUMM (TRN_CLIENTCD, TRN_SCRIP, TRN_DATE, TRN_SETTNO, TRN_DELVSETTNO, TRN_QTY,"
                  " TRN_MKTRATE, TRN_NETRATE, TRN_BROKTYPE, TRN_SLNO, FUND_FLAG)"
                  " VALUES (:C, 'S1', :D, 'NN2024001', 'NN2024001', :Q, :R, :R, :B, 1, 'Y')",
                  {{"C", client}, {"D", QDate::fromString(date, "dd-MM-yyyy")}, {"Q", qty}, {"R", rate}, {"B", brokType}});
    }
    QString last() { return ui().messageTexts().isEmpty() ? QString() : ui().messageTexts().last(); }
    QStringList gridRow(ReportGrid& g, int r)
    {
        QStringList out;
        for (int c = 1; c < g.cols(); ++c) out << g.displayText(r, c);
        return out;
    }
};

TEST_P(FifoScreen, FlagsShowsAndExportsFromTheMenu)
{
    db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME) VALUES ('C1', 'FIRST CLIENT')");
    db().exec("INSERT INTO SYSADM.SHAREMST (SH_CODE, SH_NAME) VALUES ('S1', 'ALPHA LTD')");
    db().exec("INSERT INTO SYSADM.SETTFILE (SETTNO, PERIODFROM, PAYINDATE) VALUES ('NN2024001', :F, :P)",
              {{"F", QDate(2024, 3, 28)}, {"P", QDate(2024, 4, 2)}});
    db().exec("INSERT INTO SYSADM.DELV100 (CLIENTCD, DELVDATE, STTAMT, STAMPDUTY) VALUES ('C1', :D, 1.5, NULL)",
              {{"D", QDate(2024, 5, 10)}});
    trade("05-04-2024", 100, 10);
    trade("10-05-2024", -30, 12);
    trade("02-05-2024", 10, 100, "NN");
    trade("02-05-2024", -10, 101, "NN");

    QWidget* w = openFromMenu("LONG_MTF", "Long_Term_Short_Term");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "FIFO (MTF)");
    auto* screen = static_cast<Long_Term_Short_Term*>(w);
    QLineEdit* from = control<QLineEdit>(*w, "Text1");
    QLineEdit* to = control<QLineEdit>(*w, "Text2");
    QLineEdit* client = control<QLineEdit>(*w, "Text3");
    QLineEdit* folder = control<QLineEdit>(*w, "Text4");
    EXPECT_EQ(from->text().toStdString(), "28-03-2024") << ui().messageTexts().join("; ").toStdString();
    EXPECT_FALSE(from->isEnabled());
    EXPECT_EQ(to->text(), "15-06-2024");
    EXPECT_TRUE(control<QCheckBox>(*w, "Check3")->isChecked());
    EXPECT_FALSE(control<QCheckBox>(*w, "Check2")->isChecked());
    EXPECT_TRUE(control<QPushButton>(*w, "Command9")->isVisibleTo(w));

    // The date box's rewrite, and the check before a run.
    const struct {
        const char *typed, *shown;
        bool runs;
    } dates[] = {{"010426", "01-04-2026", true},      {"01042026", "01-04-2026", true}, {"01-04-2026", "01-04-2026", true},
                 {"1-4-2026", "1--4--2026", false},   {"", "", false},                 {"310426", "31-04-2026", false}};
    for (const auto& d : dates) {
        to->setText(d.typed);
        screen->Text2_LostFocus();
        EXPECT_EQ(to->text(), d.shown) << d.typed;
        ui().messages.clear();
        control<QPushButton>(*w, "Command1")->click();
        // A refusal names the To box.
        EXPECT_EQ(last() == (QString(d.typed).isEmpty() ? QStringLiteral("To is Missing!")
                                                        : QStringLiteral("To: \"%1\" is not a dd-mm-yyyy date").arg(d.shown)),
                  !d.runs)
            << d.typed;
    }
    control<QPushButton>(*w, "Command5")->click();
    EXPECT_EQ(ui().messages.back().title, "Validate");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.LONGTERMTEMP_MTF").toLongLong(), 0);

    to->setText("15-06-2024");
    control<QPushButton>(*w, "Command5")->click();
    EXPECT_EQ(last(), "Jobbing /Delivery Flag Successfully Done\n3 row(s) written");
    EXPECT_EQ(ui().messages.back().title, "Information");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.LONGTERMTEMP_MTF").toLongLong(), 3);

    // A period without trades says so (its run leaves no flags of another period behind).
    const QString start = from->text();
    from->setText("01-01-2020");
    to->setText("31-01-2020");
    control<QPushButton>(*w, "Command5")->click();
    EXPECT_EQ(last(), "No funded trade from 01-01-2020 to 31-01-2020: nothing was flagged");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.LONGTERMTEMP_MTF").toLongLong(), 0);
    from->setText(start);
    to->setText("15-06-2024");
    control<QPushButton>(*w, "Command5")->click();
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.LONGTERMTEMP_MTF").toLongLong(), 3);

    client->setText("C1");
    screen->Text3_LostFocus();
    EXPECT_EQ(control<QLabel>(*w, "Label18")->text(), "FIRST CLIENT");
    client->setText("ZZ");
    screen->Text3_LostFocus();
    EXPECT_EQ(last(), "Client Not Found");
    EXPECT_EQ(ui().messages.back().title, "Information-Error");
    EXPECT_EQ(control<QLabel>(*w, "Label18")->text(), "FIRST CLIENT");
    client->setText("C1");

    ReportGrid* grid1 = control<ReportGrid>(*w, "Grid1");
    ReportGrid* grid2 = control<ReportGrid>(*w, "Grid2");
    for (int pass = 0; pass < 2; ++pass) {
        control<QPushButton>(*w, "Command1")->click();
        ASSERT_EQ(grid1->rows(), 7) << pass;
        EXPECT_EQ(grid1->cellText(1, 1), "Date Fr : 28-03-2024 to 15-06-2024");
        EXPECT_EQ(gridRow(*grid1, 2).join('|'), "Client code|Scrip code|Scrip Name|Pur. Date|Sale Date|Qty|Pur.Value|Sale Value|"
                                                "P/L-Jobbing|P/L-Long|P/L-Short|Days");
        EXPECT_EQ(gridRow(*grid1, 3).join('|'), "C1|S1|ALPHA LTD|02-05-2024|02-05-2024|10|1000.00|1010.00|10.00|0.00|0.00|0");
        EXPECT_EQ(gridRow(*grid1, 4).join('|'), "C1|S1|ALPHA LTD|05-04-2024|10-05-2024|30|300.00|360.00|0.00|0.00|60.00|35");
        EXPECT_EQ(gridRow(*grid1, 6).join('|'), "Total||||||1300.00|1370.00|10.00|0.00|60.00|");
        EXPECT_TRUE(grid1->isBold(6, 1));
        ASSERT_EQ(grid2->rows(), 4);
        EXPECT_EQ(gridRow(*grid2, 1).join('|'), "C1|S1|ALPHA LTD|05-04-2024|70|10.0000|700.00");
        EXPECT_EQ(control<QLabel>(*w, "Label17")->text(), "10.00");
        EXPECT_EQ(control<QLabel>(*w, "Label13")->text(), "60.00");
        EXPECT_EQ(control<QLabel>(*w, "Label22")->text(), "70.00");
        EXPECT_EQ(control<QLabel>(*w, "Label14")->text(), "700.00");
        EXPECT_EQ(control<QLabel>(*w, "Label38")->text(), "1.5");
    }

    // Export into a folder that does not exist yet.
    QTemporaryDir dir;
    const QString out = dir.filePath("fifo/out");
    folder->setText(out);
    control<QPushButton>(*w, "Command3")->click();
    EXPECT_EQ(last(), "Data Exported to : " + out + "/C1.xlsx");
    ASSERT_TRUE(QFileInfo::exists(out + "/C1_stk.xlsx"));
    const SheetCells parcels = WorkbookReader(out + "/C1.xlsx").sheet();
    EXPECT_EQ(parcels.text(2, 1), "Date Fr : 28-03-2024 to 15-06-2024");
    EXPECT_EQ(parcels.text(5, 11), "60");
    EXPECT_EQ(WorkbookReader(out + "/C1_stk.xlsx").sheet().text(2, 7), "700");

    // Refused: the client changed since Show, an empty folder box; nothing to export.
    const auto refused = [&](const QString& expected) {
        ui().messages.clear();
        control<QPushButton>(*w, "Command3")->click();
        EXPECT_EQ(ui().messages.size(), 1u);
        EXPECT_EQ(last(), expected);
    };
    client->setText("C2");
    refused("The client or the period has changed since \"Show\": press \"Show\" again before exporting.");
    client->setText("C1");
    folder->clear();
    refused("Enter the folder of \"Make File : \" before exporting.");
    EXPECT_EQ(ui().messages.back().title, "Validate");
    client->setText("C2");
    control<QPushButton>(*w, "Command1")->click();
    EXPECT_EQ(grid1->rows(), 4);
    EXPECT_EQ(control<QLabel>(*w, "Label22")->text(), "0.00");
    EXPECT_EQ(control<QLabel>(*w, "Label38")->text(), "0");
    folder->setText(out);
    refused(noDataToExportText("the FIFO report (press Show first)"));
    EXPECT_FALSE(QFileInfo::exists(out + "/C2.xlsx"));

    QPointer<QWidget> open = w;
    control<QPushButton>(*w, "Command2")->click();
    QApplication::processEvents();
    EXPECT_TRUE(!open || !open->isVisible());
}

TEST_P(FifoScreen, GridShowOpensTheCapitalGainScreenForTheSameClientAndPeriod)
{
    db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME) VALUES ('C1', 'FIRST CLIENT')");
    db().exec("INSERT INTO SYSADM.SETTFILE (SETTNO, PERIODFROM, PAYINDATE) VALUES ('NN2024009', :F, :P)",
              {{"F", QDate(2024, 5, 20)}, {"P", QDate(2024, 5, 22)}});
    db().exec("INSERT INTO SYSADM.RATEFILE (RATE_CODE, RDATE, RATE_SETTNO, CLOS) VALUES ('S1', :F, 'NN2024009', 10)",
              {{"F", QDate(2024, 5, 20)}});
    QWidget* w = openFromMenu("LONG_MTF", "Long_Term_Short_Term");
    ASSERT_NE(w, nullptr);
    control<QLineEdit>(*w, "Text3")->setText("C1");
    control<QLineEdit>(*w, "Text2")->setText("15-06-2024");

    bool ran = false;
    std::function<void()> poll;
    poll = [&] {
        QWidget* grid = QApplication::activeModalWidget();
        if (!grid || grid->objectName() != "Long_Grid") return QTimer::singleShot(10, poll);
        ran = true;
        EXPECT_EQ(control<QLineEdit>(*grid, "Text1")->text(), "C1");
        EXPECT_EQ(control<QLineEdit>(*grid, "Text2")->text(), "20-05-2024");  // the period start: that settlement
        EXPECT_EQ(control<QLineEdit>(*grid, "Text3")->text(), "15-06-2024");
        EXPECT_EQ(control<QLineEdit>(*grid, "Text4")->text(), "NN2024009");
        grid->close();
    };
    QTimer::singleShot(0, poll);
    control<QPushButton>(*w, "Command9")->click();
    EXPECT_TRUE(ran);
}

TAMVEX_ON_ENGINES(FifoScreen);

}  // namespace
}  // namespace tamvex::test
