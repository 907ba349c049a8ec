// A report grid exported as an HTML page and as a PDF file.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/ui/FileExport.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/ScriptedUi.h"
#include "support/Golden.h"
#include "support/PdfPages.h"

using namespace tamvex;

namespace {

QByteArray documentBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A turnover grid: a title row merged across, a period row, the heading row; amounts in
// columns 3 and 4; a bold totals row.
void turnoverGrid(ReportGrid& g, int extraColumns = 0)
{
    const int cols = 5 + extraColumns;
    g.setCols(cols);
    g.setRows(3);
    g.setFixedRows(3);
    g.setCellText(0, 1, "Turnover Brokerage Report");
    g.merge(0, 1, 0, cols - 1);
    g.setCellText(1, 1, "From 01-04-2024");
    g.setCellText(1, 2, "To 30-06-2024");
    const QStringList heads = {"Client", "Name", "Turnover", "Brokerage"};
    for (int c = 1; c < 5; ++c) g.setCellText(2, c, heads[c - 1]);
    for (int c = 5; c < cols; ++c) g.setCellText(2, c, QStringLiteral("Segment %1 Turnover").arg(c - 4));
    for (int c = 3; c < cols; ++c) {
        g.setColumnNumeric(c, true);
        g.setColumnFormat(c, "#,##0.00");
        g.setColumnAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    QString extra;
    for (int c = 5; c < cols; ++c) extra += QStringLiteral("\t%1").arg(c * 1000.5);
    g.addItem("A001\tAsha & Sons <HUF>\t1250000.5\t1250" + extra);
    g.addItem("B002\tBala Iyer\t75000\t75.25" + extra);
    g.addItem("\tNet :\t1325000.5\t1325.25" + extra);
    g.setBold(g.rows() - 1, 1, g.rows() - 1, cols - 1);
}

}  // namespace

TEST(GridDocumentExport, HtmlPageMatchesTheGoldenFile)
{
    QTemporaryDir dir;
    ReportGrid grid;
    turnoverGrid(grid);
    const QString path = dir.filePath("TurnoverBrokCombined.html");
    EXPECT_EQ(grid.exportToHtml(path), path);
    const QByteArray written = documentBytes(path);
    const QByteArray golden = documentBytes(tamvex::test::goldenPath("platform/ui", "grid_report.html"));
    ASSERT_FALSE(golden.isEmpty()) << "golden file missing";
    EXPECT_EQ(written, golden) << written.toStdString();

    // Without the heading rows, the stored texts: the data alone, unformatted.
    const QString plain = grid.exportToHtml(dir.filePath("plain.html"),
                                            {.fixedRows = false, .cells = GridExport::Cells::Stored});
    const QString html = QString::fromUtf8(documentBytes(plain));
    EXPECT_FALSE(html.contains("<th"));
    EXPECT_TRUE(html.contains("<td class=\"r\">1250000.5</td>"));

    // A range merged from a heading row into the data: every row keeps its cells.
    grid.merge(2, 2, 3, 2);
    const QString merged = QString::fromUtf8(documentBytes(grid.exportToHtml(dir.filePath("merged.html"))));
    EXPECT_TRUE(merged.contains("<tr><th>Client</th><th>Name</th>"));
    EXPECT_TRUE(merged.contains("<tr><td>A001</td><td>Asha &amp; Sons &lt;HUF&gt;</td><td class=\"r\">"));
    EXPECT_TRUE(merged.contains("<tr><td>B002</td><td>Bala Iyer</td>"));
}

TEST(GridDocumentExport, PdfGoesLandscapeAndInBandsOnlyWhenTheGridIsWide)
{
    struct Case {
        const char* name;
        int extraColumns;
        int minPages, maxPages;
        bool landscape;
    };
    const Case cases[] = {
        {"a narrow grid: one portrait page", 0, 1, 1, false},
        {"wider than portrait: one landscape page", 6, 1, 1, true},
        {"wider than landscape: landscape bands", 14, 2, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ReportGrid grid;
        turnoverGrid(grid, c.extraColumns);
        const QString path = grid.exportToPdf(dir.filePath("TurnoverBrokCombined.pdf"));
        const QByteArray pdf = documentBytes(path);
        ASSERT_TRUE(pdf.startsWith("%PDF"));
        const std::vector<QSizeF> pages = tamvex::test::pdfPageSizes(pdf);
        EXPECT_GE(int(pages.size()), c.minPages);
        EXPECT_LE(int(pages.size()), c.maxPages);
        for (const QSizeF& page : pages) EXPECT_EQ(page.width() > page.height(), c.landscape);

        const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
        if (pdftotext.isEmpty()) continue;
        QProcess p;
        p.start(pdftotext, {"-layout", path, "-"});
        ASSERT_TRUE(p.waitForFinished(30000));
        const QStringList texts = QString::fromUtf8(p.readAllStandardOutput()).split('\f', Qt::SkipEmptyParts);
        ASSERT_EQ(texts.size(), int(pages.size()));
        for (const QString& t : texts) {
            // Every band: the title, the period, the captions and the client column.
            EXPECT_TRUE(t.contains("Turnover Brokerage Report")) << t.toStdString();
            EXPECT_TRUE(t.simplified().contains("From 01-04-2024 To 30-06-2024")) << t.toStdString();
            EXPECT_TRUE(t.contains("Client"));
            EXPECT_TRUE(t.contains("B002"));
        }
        EXPECT_TRUE(texts.first().contains("1,250,000.50"));
        EXPECT_TRUE(texts.first().contains("Asha & Sons <HUF>"));
    }
}

TEST(GridDocumentExport, PdfLandscapeAndLabelColumnsAsAsked)
{
    QTemporaryDir dir;
    ReportGrid narrow;
    turnoverGrid(narrow, 0);
    GridExport how;
    how.landscape = true;
    const std::vector<QSizeF> pages =
        tamvex::test::pdfPageSizes(documentBytes(narrow.exportToPdf(dir.filePath("narrow.pdf"), how)));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_GT(pages[0].width(), pages[0].height());

    // Two label columns: the client and the name begin every band.
    ReportGrid wide;
    turnoverGrid(wide, 14);
    how.keyCols = 2;
    const QString path = wide.exportToPdf(dir.filePath("wide.pdf"), how);
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty()) return;
    QProcess p;
    p.start(pdftotext, {"-layout", path, "-"});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QStringList texts = QString::fromUtf8(p.readAllStandardOutput()).split('\f', Qt::SkipEmptyParts);
    ASSERT_GT(texts.size(), 1);
    for (const QString& t : texts) EXPECT_TRUE(t.contains("Bala Iyer")) << t.toStdString();
}

TEST(GridDocumentExport, NoDataRowsWriteNothingAndTheUserIsTold)
{
    QTemporaryDir dir;
    ScriptedUi ui;
    ReportGrid empty;
    turnoverGrid(empty);
    empty.setRows(3);  // the heading rows alone
    for (const GridFile kind : {GridFile::Html, GridFile::Pdf}) {
        const QString path = dir.filePath(kind == GridFile::Html ? "t.html" : "t.pdf");
        ui.clearShown();
        EXPECT_FALSE(exportGridFile(ui, empty, path, kind, {}, "the turnover"));
        EXPECT_EQ(ui.messages, (std::vector<Shown>{{"No data to export for the turnover", "Validate", Icon::Information}}));
        EXPECT_THROW(kind == GridFile::Html ? empty.exportToHtml(path) : empty.exportToPdf(path), NoDataToExport);
        EXPECT_FALSE(QFile::exists(path));
    }
    ReportGrid grid;
    turnoverGrid(grid);
    EXPECT_THROW(grid.exportToPdf(dir.filePath("no/such/folder/t.pdf")), GridExportError);
    EXPECT_THROW(grid.exportToHtml(dir.filePath("no/such/folder/t.html")), GridExportError);
}
