// The turnover brokerage screen: opened from its menu with its defaults, the segment list,
// the separate databases it loads, View into the grid, the " Net : " row and the exports.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "TurnoverFixture.h"
#include "core/LoginTestHelpers.h"
#include "platform/io/WorkbookReader.h"
#include "platform/ui/ReportGrid.h"
#include "support/Controls.h"
#include "support/PdfPages.h"
#include "turnover/TurnoverScreens.h"
#include "turnover/combined/TurnoverFrame.h"
#include "turnover/combined/TurnoverGrid.h"
#include "turnover/combined/TurnoverScreen.h"

namespace tamvex::test::turnovertest {
namespace {

using namespace turnover;

class CombineReportFromMenu : public LoginDbTest {};

TEST_P(CombineReportFromMenu, OpensWithItsDefaults)
{
    db().exec("INSERT INTO SYSADM.PARA (COMPANY, FINYRFROM, FINYRTO) VALUES ('MERIDIAN', :F, :T)",
              {{"F", QDate(2024, 4, 1)}, {"T", QDate(2025, 3, 31)}});
    MenuRegistry registry;
    registerTurnoverScreens(registry);
    Main window(s(), registry);
    logInAdministrator(window);
    s().gCompanyName = "MERIDIAN";
    s().gFinYearFromDate = QDate(2024, 4, 1);
    s().gFinYearToDate = QDate(2025, 3, 31);
    ASSERT_TRUE(window.menuControl("comb_rep")->isEnabled());
    window.menuControl("comb_rep")->trigger();
    QApplication::processEvents();
    QWidget* screen = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "FrmTurnoverBrokCombined" && w->isVisible()) screen = w;
    ASSERT_TRUE(screen) << ui().messageTexts().join("/").toStdString();
    EXPECT_EQ(screen->windowTitle(), "Turnover Brokerage Report Combined");
    EXPECT_EQ(control<QLineEdit>(*screen, "txtFromDate")->text(), "01-04-2024");
    EXPECT_EQ(control<QLineEdit>(*screen, "txtToDate")->text(), "31-03-2025");
    EXPECT_EQ(control<QComboBox>(*screen, "CmdReportType")->currentText(), "Branch Wise");
    EXPECT_EQ(control<QComboBox>(*screen, "CmdReportType")->count(), 10);
    EXPECT_EQ(control<QComboBox>(*screen, "CmbTurnoverType")->currentText(), "S+P");
    EXPECT_EQ(control<QComboBox>(*screen, "CmbFormat")->currentText(), "XLS");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text2")->text(), "NV,BC.......");
    EXPECT_TRUE(control<QCheckBox>(*screen, "Check2")->isChecked());
    EXPECT_TRUE(control<QRadioButton>(*screen, "Option1")->isChecked());
    auto* segment = control<QComboBox>(*screen, "CmbSegmentType");
    EXPECT_EQ(segment->count(), 5);
    // COMBINE rebuilds the segment list and selects "All".
    segment->setCurrentText("FO");
    control<QCheckBox>(*screen, "Check2")->click();
    EXPECT_EQ(segment->count(), 3);
    EXPECT_EQ(segment->currentText(), "All");
    control<QCheckBox>(*screen, "Check2")->click();
    EXPECT_EQ(segment->count(), 5);
    // The frame before any report.
    auto* grid = control<ReportGrid>(*screen, "Grid1");
    EXPECT_EQ(grid->rows(), 500);
    EXPECT_EQ(grid->cols(), 25);
    EXPECT_EQ(grid->fixedRows(), 4);
    EXPECT_EQ(grid->cellText(0, 1), "MERIDIAN");
    EXPECT_EQ(grid->cellText(1, 1), "Combined Turnover Brokerage Report");
    EXPECT_EQ(grid->cellText(2, 1), "From 01-04-2024 To  31-03-2025");
    EXPECT_EQ(grid->cellText(3, 1), "Exchange");
    EXPECT_EQ(grid->cellText(3, 24), "OPT Sell Turnover");
    EXPECT_EQ(grid->columnFormat(2), "dd-MM-yyyy");
    EXPECT_TRUE(grid->columnAlignment(6) & Qt::AlignRight);
    screen->close();
}

TAMVEX_ON_ENGINES(CombineReportFromMenu);

class CombineReportScreen : public TurnoverTest {
protected:
    QString file(const char* name) { return QDir(s().programFolder()).filePath(QString::fromLatin1(name)); }
};

TEST_P(CombineReportScreen, SeparateDatabasesAndTheCurrencyLink)
{
    insert("SYSTEM.DBMAST", {{"EXCHANGE", "FO"}, {"SEP_DB", "Y"}, {"DBNAME", "FOLINK"}});
    insert("SYSTEM.DBMAST", {{"EXCHANGE", "COM"}, {"SEP_DB", "N"}, {"DBNAME", "COMLINK"}});
    insert("SYSTEM.DBMAST", {{"EXCHANGE", "DP"}, {"SEP_DB", "Y"}, {"DBNAME", "DPLINK"}});
    const auto dbs = loadTurnoverDatabases(s());
    ASSERT_EQ(dbs.size(), 1u);
    EXPECT_EQ(dbs.at("FO").link, "FOLINK");
    EXPECT_EQ(dbs.at("FO").owner, "SYSADM");
    TurnoverOptions o;
    o.databases = dbs;
    try {
        currencyTable(s(), o, "CUTRNMAST");
        FAIL() << "no currency link";
    } catch (const kit::Refusal& r) {
        EXPECT_TRUE(r.text().contains("\"NCUR\"")) << r.text().toStdString();
    }
    linkCurrency();
    o.databases = loadTurnoverDatabases(s());
    EXPECT_EQ(currencyTable(s(), o, "CUTRNMAST"), "CURR.CUTRNMAST");
    // A link name that could change the statement is refused, naming it.
    insert("SYSTEM.DBMAST", {{"EXCHANGE", "NSE"}, {"SEP_DB", "Y"}, {"DBNAME", "X; DROP TABLE Y"}});
    EXPECT_THROW(loadTurnoverDatabases(s()), kit::Refusal);
}

TEST_P(CombineReportScreen, NetRowSumsTheColumnsAfterTheLabels)
{
    ReportGrid grid;
    TurnoverRowSet rows;
    rows.headings = {"Branch Code", "Name", "Amount", "Lots"};
    rows.kinds = {TurnoverColumn::Text, TurnoverColumn::Text, TurnoverColumn::Number, TurnoverColumn::Number};
    rows.lines = {"HO\tA\t10.5\t1", "TM\t7 STAR\t2\t", "BR\t\t-0.5\tx9"};
    rows.netRow = true;
    fillTurnoverGrid(grid, {"FIRM", "Combined Turnover Brokerage Report", "From 01-04-2024 To  31-03-2025"}, rows,
                     turnoverLabelColumns("Client Wise"));
    ASSERT_EQ(grid.rows(), 9);  // 4 fixed, 3 rows, an empty row, the totals
    EXPECT_TRUE(grid.cellText(7, 1).isEmpty());
    EXPECT_EQ(grid.cellText(8, 1), " Net : ");
    EXPECT_EQ(grid.cellText(8, 2), "");  // a label column: not summed ("7 STAR")
    EXPECT_EQ(grid.cellText(8, 3), "12");
    EXPECT_EQ(grid.cellText(8, 4), "1");  // "x9" counts 0
    EXPECT_TRUE(grid.isBold(8, 4));
    // Label columns by report type.
    const std::pair<const char*, int> labels[] = {{"Date Wise", 1},      {"RM Wise", 1},
                                                  {"Region Wise", 1},    {"Client Wise", 2},
                                                  {"Branch Wise", 2},    {"Region Branch Wise", 2},
                                                  {"Client Date Wise", 3}, {"Branch Date Wise", 3},
                                                  {"Branch/RM Wise", 3}, {"Branch/RM/Client Wise", 5}};
    for (const auto& [type, n] : labels) EXPECT_EQ(turnoverLabelColumns(type), n) << type;
}

TEST_P(CombineReportScreen, RowsOfZerosAreLeftOutAndTitlesStartAtTheLeft)
{
    ReportGrid grid;
    TurnoverRowSet rows;
    rows.headings = {"Branch Code", "Name", "Amount", "Lots"};
    rows.kinds = {TurnoverColumn::Text, TurnoverColumn::Text, TurnoverColumn::Number, TurnoverColumn::Number};
    rows.lines = {"HO\tA\t0\t0.00", "TM\tB\t0\t1", "BR\tC\t-0.00\t", "XX\tD\tn/a\t0"};
    fillTurnoverGrid(grid, {"FIRM", "Combined Turnover Brokerage Report", "From 01-04-2024 To  31-03-2025"}, rows,
                     turnoverLabelColumns("Client Wise"));
    ASSERT_EQ(grid.rows(), 6);  // 4 fixed, TM and XX
    EXPECT_EQ(grid.cellText(4, 1), "TM");
    EXPECT_EQ(grid.cellText(5, 1), "XX");
    for (int r = 0; r < 3; ++r) EXPECT_TRUE(grid.cellAlignment(r, 1) & Qt::AlignLeft) << r;
}

TEST_P(CombineReportScreen, ViewsAndExportsWhatItShows)
{
    client("C1", {{"BRANCHIND", "HO"}});
    client("C2", {{"BRANCHIND", "BR1"}});
    cash("C1", QDate(2024, 6, 3), 10, 100);
    cash("C2", QDate(2024, 6, 4), -5, 200, {{"TRN_BROKTYPE", "DL"}});
    FrmTurnoverBrokCombined screen(s());
    // A client code missing from the master is refused when the box is left; an empty box is not tested.
    auto* code = control<QLineEdit>(screen, "Text3");
    code->setText("NOSUCH");
    screen.Text3_LostFocus();
    ASSERT_FALSE(ui().messages.empty());
    EXPECT_EQ(ui().messages.back(), (Shown{"Invalid Client!", "Validate", Icon::Information}));
    code->setText("C1");
    screen.Text3_LostFocus();
    code->clear();
    screen.Text3_LostFocus();
    EXPECT_EQ(ui().messages.size(), 1u);
    control<QLineEdit>(screen, "Text2")->clear();
    // COMBINE ticked: the report with charges is not part of this screen yet, or is; the
    // vertical report runs once COMBINE is cleared.
    control<QCheckBox>(screen, "Check2")->setChecked(false);
    screen.Check2_Click();
    control<QComboBox>(screen, "CmbSegmentType")->setCurrentText("Cash+FO");
    // Before any report: nothing to export.
    screen.Command2_Click();
    EXPECT_TRUE(ui().messages.back().text.startsWith("No data to export")) << ui().messages.back().text.toStdString();
    control<QLineEdit>(screen, "txtToDate")->clear();
    screen.Command1_Click();
    EXPECT_EQ(ui().messages.back().text, "From and to date is required.");
    control<QLineEdit>(screen, "txtToDate")->setText("31-03-2025");
    screen.Command1_Click();
    auto* grid = control<ReportGrid>(screen, "Grid1");
    ASSERT_EQ(grid->rows(), 6) << ui().messageTexts().join("/").toStdString();
    EXPECT_EQ(grid->cellText(2, 1), "From 01-04-2024 To  31-03-2025");
    EXPECT_EQ(grid->cellText(3, 1), "Exchange");
    EXPECT_EQ(grid->cellText(3, 2), "Branch Code");
    EXPECT_EQ(grid->cellText(3, 3), "Jobb Turn");
    EXPECT_EQ(grid->cellText(4, 2), "BR1");
    EXPECT_EQ(grid->cellText(4, 5), "1000");  // delivery turnover
    EXPECT_EQ(grid->cellText(5, 3), "1000");  // jobbing turnover
    EXPECT_EQ(grid->displayText(5, 3), "1000.00");
    // Every format into the program folder, the title rows included, each export naming its file.
    ui().clearShown();
    QStringList said;
    for (const char* format : {"XLS", "CSV", "HTML", "PDF"}) {
        control<QComboBox>(screen, "CmbFormat")->setCurrentText(format);
        screen.Command2_Click();
    }
    for (const char* name : {"TurnoverBrokCombined.xlsx", "TurnoverBrokCombined.csv", "TurnoverBrokCombined.html",
                             "TurnoverBrokCombined.pdf"}) {
        EXPECT_TRUE(QFile::exists(file(name))) << name;
        said << "File Successfully Exported : " + file(name);
    }
    EXPECT_EQ(ui().messageTexts(), said);
    // The PDF lies landscape.
    QFile pdf(file("TurnoverBrokCombined.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const std::vector<QSizeF> pages = pdfPageSizes(pdf.readAll());
    ASSERT_FALSE(pages.empty());
    for (const QSizeF& p : pages) EXPECT_GT(p.width(), p.height());
    QFile f(file("TurnoverBrokCombined.csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList csv = QString::fromLatin1(f.readAll()).split("\r\n");
    ASSERT_GE(csv.size(), 6);
    EXPECT_TRUE(csv[0].startsWith("MERIDIAN STOCK BROKING")) << csv[0].toStdString();
    EXPECT_TRUE(csv[3].startsWith("Exchange,Branch Code,Jobb Turn,Jobb_Brok,Delv Turn")) << csv[3].toStdString();
    EXPECT_TRUE(csv[4].startsWith("NSE,BR1,0.00,0.00,1000.00,1.00")) << csv[4].toStdString();
    // Boxes changed since View: refused, nothing written.
    QFile::remove(file("TurnoverBrokCombined.pdf"));
    control<QLineEdit>(screen, "txtFromDate")->setText("01-05-2024");
    screen.Command2_Click();
    EXPECT_EQ(ui().messages.back().title, "Validate");
    EXPECT_FALSE(QFile::exists(file("TurnoverBrokCombined.pdf")));
    // A range without trades: said so; the grid keeps the last report.
    control<QLineEdit>(screen, "txtFromDate")->setText("01-01-2025");
    screen.Command1_Click();
    EXPECT_EQ(ui().messages.back().text, "No data found.");
    EXPECT_EQ(grid->cellText(4, 2), "BR1");
}

TAMVEX_ON_ENGINES(CombineReportScreen);

}  // namespace
}  // namespace tamvex::test::turnovertest
