// The shared rules of file exports: no file without data rows, an existing file replaced
// only when the user agrees, and amounts written the same way everywhere.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/io/WorkbookReader.h"
#include "platform/io/XlsxPackage.h"
#include "platform/ui/DisplayFormat.h"
#include "platform/ui/FileExport.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/ScriptedUi.h"

using namespace tamvex;

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A grid of one heading row and the given data rows; column 2 holds amounts.
void fill(ReportGrid& grid, const QStringList& rows)
{
    grid.setCols(3);
    grid.setRows(1);
    grid.setFixedRows(1);
    grid.setCellText(0, 1, "Code");
    grid.setCellText(0, 2, "Amount");
    grid.setColumnNumeric(2, true);
    grid.setColumnFormat(2, "0.00");
    for (const QString& r : rows) grid.addItem(r);
}

}  // namespace

TEST(AmountTexts, WholePaiseWithoutFloatNoiseAndTiesOnTheirDecimalValue)
{
    struct Case {
        double value;
        const char* amount;  // amountText
        const char* plain;   // plainNumberText(value, 2)
    };
    const Case cases[] = {
        {79193705.06999999, "79193705.07", "79193705.07"},
        {0.1 + 0.2, "0.30", "0.3"},
        {834340, "834340.00", "834340"},
        {833981.12, "833981.12", "833981.12"},
        {-20.5, "-20.50", "-20.5"},
        {2.675, "2.68", "2.68"},  // below the tie in binary, a tie in decimal
        {-0.004, "0.00", "0"},
        {1e16, "10000000000000000.00", "10000000000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(amountText(c.value), c.amount);
        EXPECT_EQ(plainNumberText(c.value, 2), c.plain);
    }
    EXPECT_EQ(plainNumberText(1.23456789, 3), "1.235");
}

TEST(GridFileExport, NoDataRowsWriteNothingAndExistingFilesAreKeptUnlessTheUserAgrees)
{
    QTemporaryDir dir;
    ScriptedUi ui;
    for (const GridFile kind : {GridFile::Csv, GridFile::Excel}) {
        const bool excel = kind == GridFile::Excel;
        SCOPED_TRACE(excel ? "excel" : "csv");
        const QString asked = dir.filePath(excel ? "grid.xls" : "grid.csv");
        const QString written = excel ? dir.filePath("grid.xlsx") : asked;
        const GridExport how = excel ? GridExport{} : GridExport::upload();

        // Headings alone, or data rows left blank: no file, and the user is told.
        ReportGrid empty;
        fill(empty, {"\t", " \t "});
        ui.clearShown();
        EXPECT_FALSE(exportGridFile(ui, empty, asked, kind, how, "the week 01-04-2024 to 07-04-2024"));
        EXPECT_EQ(ui.messages, (std::vector<Shown>{{"No data to export for the week 01-04-2024 to 07-04-2024", "Validate",
                                                    Icon::Information}}));
        EXPECT_FALSE(QFile::exists(written));
        EXPECT_THROW(excel ? empty.exportToExcel(asked, how) : empty.exportToCsv(asked, how), NoDataToExport);
        EXPECT_FALSE(QFile::exists(written));

        ReportGrid grid;
        fill(grid, {"A001\t79193705.07", "A002\t834340"});
        ui.clearShown();
        EXPECT_EQ(exportGridFile(ui, grid, asked, kind, how, "x"), written);
        EXPECT_TRUE(ui.questions.empty());
        const QByteArray first = bytesOf(written);

        // Written again: asked; "No" keeps the file, "Yes" replaces it.
        fill(grid, {"A003\t1"});
        ui.answer(Answer::No);
        EXPECT_FALSE(exportGridFile(ui, grid, asked, kind, how, "x"));
        ASSERT_EQ(ui.questions.size(), 1u);
        EXPECT_EQ(ui.questions[0].text, QDir::toNativeSeparators(written) + " already exists. Replace it?");
        EXPECT_EQ(bytesOf(written), first);
        ui.answer(Answer::Yes);
        EXPECT_EQ(exportGridFile(ui, grid, asked, kind, how, "x"), written);
        EXPECT_NE(bytesOf(written), first);
    }
}

TEST(GridFileExport, ExcelAmountsKeepTheirDigitsAndTheColumnsFormat)
{
    QTemporaryDir dir;
    ReportGrid grid;
    fill(grid, {"A001\t79193705.07", "A002\t834340"});
    const QString path = grid.exportToExcel(dir.filePath("amounts.xlsx"), GridExport{});
    const SheetCells cells = WorkbookReader(path).sheet("Sheet1");
    EXPECT_EQ(cells.value(2, 2).toDouble(), 79193705.07);
    const QByteArray xml = xlsx::ZipReader(path).read("xl/worksheets/sheet1.xml");
    EXPECT_TRUE(xml.contains("<v>79193705.07</v>")) << xml.constData();
    EXPECT_TRUE(xml.contains("<v>834340</v>"));
    const xlsx::Styles styles = xlsx::readStyles(xlsx::ZipReader(path).read("xl/styles.xml"));
    const qsizetype at = xml.indexOf("<c r=\"B2\" s=\"");
    ASSERT_GE(at, 0);
    const int style = xml.mid(at + 13, 2).split('"').first().toInt();
    EXPECT_EQ(styles.xfNumFmt.at(size_t(style)), 2);  // "0.00"
}

TEST(GridFileExport, ARunAsksOnceForAllTheFilesThatExist)
{
    QTemporaryDir dir;
    ScriptedUi ui;
    const QStringList paths{dir.filePath("a.csv"), dir.filePath("b.csv"), dir.filePath("c.csv")};
    EXPECT_TRUE(mayReplaceAll(ui, paths));
    EXPECT_TRUE(ui.questions.empty());
    for (const QString& p : paths.mid(0, 2)) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ui.answer(Answer::No);
    EXPECT_FALSE(mayReplaceAll(ui, paths));
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(ui.questions[0].text, "2 files already exist (" + QDir::toNativeSeparators(paths[0]) + " ...). Replace them?");
}
