// The STPI return: the cell map of each exchange, the period text and the file name, and the
// export from what Show showed (both engines), opened from its menu entry offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "StpiFixture.h"
#include "core/LoginTestHelpers.h"
#include "platform/io/WorkbookReader.h"
#include "platform/io/WorkbookTemplate.h"
#include "platform/io/XlsxPackage.h"
#include "platform/ui/ReportGrid.h"
#include "turnover/TurnoverScreens.h"
#include "turnover/stpi/StpiScreen.h"
#include "turnover/stpi/StpiWorkbook.h"

using namespace tamvex;
using namespace tamvex::test;
using stpi::StpiRow;

namespace {

StpiRow row(const char* segment, const char* type, double brok, double turnover, double nsetax, double clearing, double sebi)
{
    return {segment, type, brok, turnover, nsetax, clearing, sebi, 0.0};
}

// Rows of both exchanges, as a Show returns them.
std::vector<StpiRow> bothExchanges()
{
    return {row("EQUITY_NSE", "CLIENT", 1, 2, 3, 0, 4),        row("EQUITY_NSE", "PROP", 5, 6, 7, 0, 8),
            row("EQUITY_BSE", "CLIENT", 11, 12, 13, 0, 14),    row("EQUITY_BSE", "PROP", 15, 16, 17, 0, 18),
            row("FNO_NSE", "CLIENT", 21, 22, 23, 24, 25),      row("FNO_NSE", "PRO", 26, 27, 28, 29, 30),
            row("FNO_NSE", "CLIENT_CUST", 91, 92, 93, 94, 95), row("CDS_BSE", "CLIENT", 31, 32, 33, 34, 35),
            row("CDS_NSEIRF", "PRO", 41, 42, 43, 44, 45),      row("cds_nse", "CLIENT", 51, 52, 53, 54, 55),
            row("CDS_NSE", " CLIENT", 61, 62, 63, 64, 65)};
}

QString cellName(int row, int column) { return QChar(u'A' + column - 1) + QString::number(row); }

std::map<QString, QVariant> cellsOf(const std::vector<stpi::StpiCell>& cells)
{
    std::map<QString, QVariant> out;
    for (const stpi::StpiCell& c : cells) out[cellName(c.row, c.column)] = c.value;
    return out;
}

}  // namespace

TEST(StpiCellMap, EachExchangePlacesOnlyItsOwnRowsByExactKeys)
{
    const std::map<QString, QVariant> nse = cellsOf(stpi::stpiCells(bothExchanges(), "NSE"));
    const std::map<QString, double> wantNse{{"C10", 1},  {"C11", 3},  {"C12", 4},  {"D10", 2},  {"E10", 6},
                                            {"C13", 21}, {"C14", 24}, {"C15", 23}, {"C16", 25}, {"D13", 22},
                                            {"E13", 27}, {"E21", 42}};
    ASSERT_EQ(nse.size(), wantNse.size()) << "the custodial row and the rows of other keys place nothing";
    for (const auto& [cell, value] : wantNse) EXPECT_EQ(nse.at(cell).toDouble(), value) << cell.toStdString();
    EXPECT_EQ(nse.at("C10").typeId(), QMetaType::Double) << "a number, not a display text";

    const std::map<QString, QVariant> bse = cellsOf(stpi::stpiCells(bothExchanges(), "BSE"));
    const std::map<QString, double> wantBse{{"C10", 11}, {"C11", 13}, {"C12", 14}, {"D10", 12}, {"E10", 16},
                                            {"C17", 31}, {"C18", 34}, {"C19", 33}, {"C20", 35}, {"D17", 32}};
    ASSERT_EQ(bse.size(), wantBse.size());
    for (const auto& [cell, value] : wantBse) EXPECT_EQ(bse.at(cell).toDouble(), value) << cell.toStdString();

    // An empty amount empties its cell.
    const std::map<QString, QVariant> empty = cellsOf(stpi::stpiCells({{"EQUITY_NSE", "CLIENT", {}, {}, {}, 0.0, {}, 0.0}}, "NSE"));
    EXPECT_TRUE(empty.at("C10").isNull());
    EXPECT_TRUE(empty.at("D10").isNull());
}

TEST(StpiCellMap, PeriodTextAndFileName)
{
    struct Case {
        QDate from, to;
        const char* member;
        const char* period;
        const char* file;
    };
    const Case cases[] = {
        {{2024, 4, 1}, {2024, 6, 30}, "12345", "Apr-Jun2024", "12345_STPI_Jun2024.xlsx"},
        {{2024, 10, 1}, {2025, 1, 15}, "6543", "Oct-Jan2025", "6543_STPI_Jan2025.xlsx"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stpi::stpiPeriodText(c.from, c.to), c.period);
        EXPECT_EQ(stpi::stpiFileName(c.member, c.to), c.file);
    }
}

class StpiExportTest : public StpiDbTest {
protected:
    stpi::StpiShown shownQuarter(std::vector<StpiRow> rows = bothExchanges())
    {
        return {true, QDate(2024, 4, 1), QDate(2024, 6, 30), std::move(rows)};
    }
    stpi::StpiExportOptions now(const char* exchange = "NSE") { return {exchange, QDate(2024, 4, 1), QDate(2024, 6, 30)}; }
    QString programFile(const QString& name) { return QDir(s().programFolder()).filePath(name); }
};

TEST_P(StpiExportTest, WritesTheReturnFromTheTemplate)
{
    const QString path = stpi::exportStpi(s(), shownQuarter(), now());
    EXPECT_EQ(path, programFile("12345_STPI_Jun2024.xlsx"));
    ASSERT_FALSE(ui().messages.empty());
    EXPECT_EQ(ui().messages.back(), (Shown{"File Successfully Exported : " + path, "Message", Icon::Information}));
    EXPECT_EQ(ui().messages.size(), 2u) << "the custodial row is named as left out";
    EXPECT_TRUE(ui().messages.front().text.contains("CLIENT_CUST"));

    WorkbookReader book(path);
    const SheetCells sheet = book.sheet(0);
    EXPECT_EQ(sheet.name(), "STPI");
    EXPECT_EQ(sheet.value(10, 3), QVariant(1.0));
    EXPECT_EQ(sheet.value(13, 5), QVariant(27.0)) << "the own-business row, not the custodial one";
    EXPECT_EQ(sheet.text(3, 2), "Apr-Jun2024");
    EXPECT_EQ(sheet.text(5, 2), "NAVKAR SHARES LTD");
    EXPECT_EQ(sheet.text(5, 5), "12345");
    EXPECT_EQ(sheet.text(10, 2), "Equity - Brokerage") << "the template's labels stay";
    EXPECT_TRUE(sheet.isEmpty(17, 3)) << "no CDS_NSE row: the template's empty cell";
    const QByteArray xml = xlsx::ZipReader(path).read("xl/worksheets/sheet1.xml");
    EXPECT_EQ(xml.count("<sheetProtection"), 1);
    EXPECT_FALSE(xml.contains("password"));
}

TEST_P(StpiExportTest, ClearsTheRangeBeyondTheKeptCells)
{
    // A template of the firm's own, with cells inside and outside A1:I100000.
    {
        WorkbookTemplate built(s().programTemplate("STPI.xlsx"));
        TemplateSheet& t = built.sheet("STPI");
        t.unprotect();
        t.setValue("F2", "inside");
        t.setValue("A40", "inside");
        t.setValue("J3", "beyond column I");
        const QString own = QDir(s().programFolder()).filePath("own.xlsx");
        built.saveAs(own);
        QFile::remove(programFile("STPI.xlsx"));
        ASSERT_TRUE(QFile::rename(own, programFile("STPI.xlsx")));
    }
    const QString path = stpi::exportStpi(s(), shownQuarter({}), now("BSE"));
    ASSERT_EQ(path, programFile("6543_STPI_Jun2024.xlsx"));
    const SheetCells sheet = WorkbookReader(path).sheet(0);
    EXPECT_TRUE(sheet.isEmpty(2, 6));
    EXPECT_TRUE(sheet.isEmpty(40, 1));
    EXPECT_EQ(sheet.text(3, 10), "beyond column I");
    EXPECT_EQ(sheet.text(8, 2), "Segment / Particulars");
    EXPECT_EQ(sheet.text(5, 5), "6543");
}

TEST_P(StpiExportTest, RefusesWhatShowDidNotShow)
{
    struct Case {
        const char* what;
        bool shown;
        QDate to;
        const char* exchange;
        const char* says;
    };
    const Case cases[] = {
        {"before Show", false, {2024, 6, 30}, "NSE", "Press \"Show (F8)\" before exporting."},
        {"dates changed", true, {2024, 9, 30}, "NSE", "The dates have changed since Show. Press \"Show (F8)\" before exporting."},
        {"no date", true, {}, "NSE", "Invalid Date"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui().messages.clear();
        stpi::StpiShown shown = shownQuarter();
        shown.shown = c.shown;
        EXPECT_EQ(stpi::exportStpi(s(), shown, {c.exchange, QDate(2024, 4, 1), c.to}), QString());
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_EQ(ui().messages[0], (Shown{c.says, "Validate", Icon::Information}));
    }
    // A station without a member id names where it is missing; nothing is written.
    ui().messages.clear();
    db().exec("UPDATE SYSADM.STNMAST SET MEMBERID = NULL WHERE STN_CODE = 'B'");
    EXPECT_EQ(stpi::exportStpi(s(), shownQuarter(), now("BSE")), QString());
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_TRUE(ui().messages[0].text.contains("MEMBERID")) << ui().messages[0].text.toStdString();
    EXPECT_TRUE(QDir(s().programFolder()).entryList({"*_STPI_*"}).isEmpty());
}

TAMVEX_ON_ENGINES(StpiExportTest);

class StpiScreenTest : public LoginDbTest {};

TEST_P(StpiScreenTest, OpensFromItsMenuShowsTheQuarterAndExports)
{
    db().exec("INSERT INTO SYSADM.STNMAST (STN_CODE, STN_NAME, MEMBERID) VALUES ('N', 'NSE', '12345'), ('B', 'BSE', '6543')");
    insertRow(db(), "SYSADM.SCRIPSUM", {{"CLIENTCD", "C1"}, {"EXCH", "N"}, {"SETTNO", "NN2024100"}, {"TR_DATE", QDate(2024, 5, 2)},
                                         {"PURBROK", 12.5}, {"TURNOVER", 25000.0}});
    MenuRegistry registry;
    registerTurnoverScreens(registry);
    Main main(s(), registry);
    logInAdministrator(main);
    QApplication::processEvents();
    ASSERT_TRUE(main.menuControl("stp_rep")->isEnabled());
    main.menuControl("stp_rep")->trigger();
    QApplication::processEvents();
    STPI* screen = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("STPI") && w->isVisible()) screen = qobject_cast<STPI*>(w);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->windowTitle(), "STPI Format");
    EXPECT_EQ(control<QComboBox>(*screen, "Combo1")->currentText(), "NSE");
    EXPECT_EQ(control<QLineEdit>(*screen, "Text1")->text(), "01-04-2024") << "the quarter of today";
    EXPECT_EQ(control<QLineEdit>(*screen, "Text4")->text(), "30-06-2024");

    control<QPushButton>(*screen, "Command1")->click();
    const ReportGrid* grid = control<ReportGrid>(*screen, "Grid1");
    ASSERT_EQ(grid->rows(), 5);
    EXPECT_EQ(grid->cellText(0, 3), "BROK");
    bool found = false;
    for (int r = 1; r < grid->rows(); ++r)
        if (grid->cellText(r, 1) == "EQUITY_NSE" && grid->cellText(r, 2) == "CLIENT") {
            EXPECT_EQ(grid->cellText(r, 3), "12.50");
            found = true;
        }
    EXPECT_TRUE(found);
    // Every amount cell holds a number with two decimals: none is left blank beside a 0.00.
    for (int r = 1; r < grid->rows(); ++r)
        for (int c = 3; c <= 8; ++c) {
            const QString cell = grid->cellText(r, c);
            EXPECT_TRUE(cell.contains('.') && cell.section('.', 1).size() == 2) << r << "," << c << ": " << cell.toStdString();
        }

    control<QToolButton>(*screen, "Picture1")->click();
    ASSERT_FALSE(ui().messages.empty());
    const QString path = QDir(s().programFolder()).filePath("12345_STPI_Jun2024.xlsx");
    EXPECT_EQ(ui().messages.back().text, "File Successfully Exported : " + path);
    EXPECT_EQ(WorkbookReader(path).sheet(0).value(10, 3), QVariant(12.5));
    screen->close();
    QApplication::processEvents();
}

TAMVEX_ON_ENGINES(StpiScreenTest);
