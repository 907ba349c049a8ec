// The report layer: layout with groups and totals, paginated text, PDF, viewer, printing.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/ui/DosPrint.h"
#include "platform/ui/Report.h"
#include "platform/ui/ReportLayout.h"
#include "platform/ui/ReportOutput.h"
#include "platform/ui/ReportPages.h"
#include "platform/ui/ReportText.h"
#include "platform/ui/ReportViewer.h"
#include "support/Golden.h"

using namespace tamvex;

namespace {

QByteArray readReportBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}


// Two clients' ledger lines, grouped by client, debit and credit totalled.
Report ledgerReport()
{
    Report r;
    r.title = "CLIENT LEDGER";
    r.headerLines = {"From 01-04-2024 To 31-03-2025", "Branch : HO"};
    r.columns = {
        {"TDATE", "Date", 10, Qt::AlignLeft, "dd-MM-yyyy", false},
        {"BILLNO", "Bill No", 8, Qt::AlignLeft, "", false},
        {"NARR", "Narration", 20, Qt::AlignLeft, "", false},
        {"DR", "Debit", 12, Qt::AlignRight, "#,##0.00", true},
        {"CR", "Credit", 12, Qt::AlignRight, "#,##0.00", true},
    };
    r.groups = {{"CODE", "Client"}};
    const QVariant null;
    auto d = [](int y, int m, int day) { return QVariant(QDate(y, m, day)); };
    auto iso = [](const char* s) { return QVariant(QString::fromLatin1(s)); };  // as SQLite returns a DATE
    std::vector<QVariantList> rows = {
        {"A001", d(2024, 4, 1), "B001", "Opening balance", 1250.5, null},
        {"A001", iso("2024-04-02"), "B002", "Bill 2", 0.10, qint64(0)},
        {"A001", d(2024, 4, 3), "BRV1", "Receipt", null, 0.20},
        {"A001", d(2024, 4, 4), "B003", "Bill 3", 2.675, null},
        {"A001", d(2024, 4, 5), "BPV1", "Payment to client", null, 1234567.89},
        {"B002", d(2024, 5, 1), "B010", "A narration longer than its column", 100.0, null},
        {"B002", d(2024, 5, 2), "B011", "Bill", 0.01, null},
        {"B002", d(2024, 5, 3), "B012", "Bill", 0.02, null},
        {"B002", d(2024, 5, 4), "B013", "Bill", 0.03, null},
        {"B002", d(2024, 5, 5), "B014", "Bill", 0.04, null},
        {"B002", d(2024, 5, 6), "B015", "Bill", 0.05, null},
        {"B002", d(2024, 5, 7), "BRV2", "Receipt", null, 99.99},
        {"B002", d(2024, 5, 8), "B016", "Bill", -10.15, null},
    };
    r.setData({"CODE", "TDATE", "BILLNO", "NARR", "DR", "CR"}, std::move(rows));
    return r;
}

TextPageSetup smallPages()
{
    TextPageSetup s;
    s.linesPerPage = 16;
    s.charsPerInch = 10;
    s.lineWidthInches = 8;
    return s;
}

QStringList bodyTexts(const ReportLayout& l, ReportLine::Kind kind)
{
    QStringList out;
    for (const ReportLine& line : l.body())
        if (line.kind == kind) out << line.text;
    return out;
}

}  // namespace

TEST(ReportLayout, GroupsSubtotalsAndGrandTotalToThePaisa)
{
    const ReportLayout l(ledgerReport());
    EXPECT_EQ(l.width(), 66);
    EXPECT_EQ(bodyTexts(l, ReportLine::Kind::GroupHeader), QStringList({"Client : A001", "Client : B002"}));
    const QStringList subtotals = bodyTexts(l, ReportLine::Kind::Subtotal);
    ASSERT_EQ(subtotals.size(), 2);
    // 1250.50 + 0.10 + 2.675 = 1253.275, shown half away from zero.
    EXPECT_EQ(subtotals[0],
              "Total Client : A001                          1,253.28 1,234,568.09");
    EXPECT_EQ(subtotals[1],
              "Total Client : B002                             90.00        99.99");
    EXPECT_EQ(bodyTexts(l, ReportLine::Kind::GrandTotal),
              QStringList({"Grand Total                                  1,343.28 1,234,668.08"}));
    const QStringList details = bodyTexts(l, ReportLine::Kind::Detail);
    ASSERT_EQ(details.size(), 13);
    EXPECT_EQ(details[1], "02-04-2024 B002     Bill 2                       0.10         0.00");
    EXPECT_EQ(details[3], "04-04-2024 B003     Bill 3                       2.68");
    EXPECT_EQ(details[5], "01-05-2024 B010     A narration longer t       100.00");
}

TEST(ReportLayout, ATotalsLabelWiderThanTheRoomBeforeTheAmountsStandsAlone)
{
    Report r;
    r.title = "T";
    r.groups = {{"CODE", "Client"}};
    r.columns = {{"D", "Day", 5}, {"A", "Amount", 8, Qt::AlignRight, "0.00", true}};
    r.setData({"CODE", "D", "A"}, {{"C0000001", "Mon", 1.5}, {"C0000001", "Tue", 2.25}});
    const ReportLayout l(r);
    // "Total Client : C0000001" does not fit in front of the amounts: never cut, a line of its own
    EXPECT_EQ(bodyTexts(l, ReportLine::Kind::Subtotal), QStringList({"Total Client : C0000001", "          3.75"}));
}

TEST(ReportLayout, AColumnWithoutItsFieldIsAnError)
{
    Report r = ledgerReport();
    r.columns[2].field = "NOSUCH";
    EXPECT_THROW(ReportLayout{r}, ReportError);
    Report g = ledgerReport();
    g.groups[0].field = "NOSUCH";
    EXPECT_THROW(ReportLayout{g}, ReportError);
}

TEST(ReportLayout, AnAmountThatDoesNotFitIsNeverCut)
{
    Report r;
    r.title = "T";
    r.columns = {{"A", "Amount", 6, Qt::AlignRight, "#,##0.00", true}};
    r.setData({"A"}, {{QVariant(123456.0)}});
    const ReportLayout l(r);
    EXPECT_EQ(bodyTexts(l, ReportLine::Kind::Detail), QStringList({"######"}));
}

TEST(ReportLayout, EmptyDataGivesOnePageWithZeroTotals)
{
    Report r = ledgerReport();
    r.setData(r.fields(), {});
    const ReportLayout l(r);
    EXPECT_TRUE(bodyTexts(l, ReportLine::Kind::GroupHeader).isEmpty());
    EXPECT_EQ(bodyTexts(l, ReportLine::Kind::GrandTotal),
              QStringList({"Grand Total                                      0.00         0.00"}));
    EXPECT_EQ(l.paginate(16).size(), 1u);
}

TEST(ReportText, PaginatedTextMatchesTheGoldenFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("report.txt");
    writeReportText(ledgerReport(), smallPages(), path);
    const QByteArray written = readReportBytes(path);
    const QByteArray golden = readReportBytes(tamvex::test::goldenPath("platform/ui", "ledger_report.txt"));
    ASSERT_FALSE(golden.isEmpty()) << "golden file missing";
    EXPECT_EQ(written, golden) << written.toStdString();

    // Three pages: form feeds between them only, every page headed alike.
    EXPECT_EQ(written.count('\f'), 2);
    EXPECT_FALSE(written.endsWith("\f"));
    const QList<QByteArray> pages = written.split('\f');
    ASSERT_EQ(pages.size(), 3);
    for (int p = 0; p < 3; ++p) {
        const QList<QByteArray> lines = pages[p].split('\n');
        EXPECT_LE(lines.size() - 1, 16) << "page " << p + 1;
        EXPECT_TRUE(lines[0].trimmed() == "CLIENT LEDGER");
        EXPECT_TRUE(lines[3].trimmed() == QByteArray("Page ") + QByteArray::number(p + 1));
        EXPECT_TRUE(lines[4].startsWith("Date       Bill No"));
    }
    // The group heading that would end page 1 starts page 2; the subtotal rule that
    // would end page 2 moves to page 3 with its subtotal.
    EXPECT_TRUE(pages[1].split('\n')[6].startsWith("Client : B002"));
    EXPECT_TRUE(pages[2].split('\n')[6].trimmed().startsWith("------------"));
}

TEST(ReportText, LinesAreCutToThePrintableWidth)
{
    TextPageSetup s = smallPages();
    s.lineWidthInches = 4;  // 40 characters at 10 per inch
    EXPECT_EQ(s.charsPerLine(), 40);
    const QString text = reportText(ledgerReport(), s);
    for (const QString& line : text.split('\n')) EXPECT_LE(line.size() - (line.startsWith('\f') ? 1 : 0), 40);
    s.charsPerInch = 17;  // condensed
    s.lineWidthInches = 8;
    EXPECT_EQ(s.charsPerLine(), 136);
}

TEST(ReportPdf, GroupedReportIsWrittenAsPdf)
{
    QTemporaryDir dir;
    Report r = ledgerReport();
    // Enough rows for several pages.
    std::vector<QVariantList> rows;
    for (int i = 0; i < 300; ++i)
        rows.push_back({i < 150 ? "A001" : "B002", QDate(2024, 4, 1).addDays(i), QStringLiteral("B%1").arg(i),
                        "Bill", 10.25, QVariant()});
    r.setData(r.fields(), rows);
    const QString path = dir.filePath("ledger.pdf");
    exportReportPdf(r, path);
    const QByteArray pdf = readReportBytes(path);
    ASSERT_GT(pdf.size(), 3000);
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    // A client's statement: the user's alone whatever the umask.
    EXPECT_EQ(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    const ReportPages pages(r);
    EXPECT_GT(pages.pageCount(), 2);
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "),
              pages.pageCount());

    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (!pdftotext.isEmpty()) {
        QProcess p;
        p.start(pdftotext, {"-layout", path, "-"});
        ASSERT_TRUE(p.waitForFinished(30000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        EXPECT_TRUE(text.contains("Grand Total")) << text.toStdString();
        EXPECT_TRUE(text.contains("3,075.00"));  // 300 x 10.25
        EXPECT_TRUE(text.contains("CLIENT LEDGER"));
    }
    EXPECT_THROW(exportReportPdf(r, dir.filePath("no/such/folder/x.pdf")), ReportError);
}

TEST(ReportPdf, LandscapePaperHoldsMoreColumnsPerLine)
{
    Report r = ledgerReport();
    const ReportPages portrait(r);
    r.paper.landscape = true;
    const ReportPages landscape(r);
    EXPECT_GT(landscape.paperTwips().width(), landscape.paperTwips().height());
    EXPECT_LT(landscape.linesPerPage(), portrait.linesPerPage());
}

TEST(ReportViewer, ShowsThePagesOfItsSource)
{
    ReportViewer v;
    v.resize(700, 500);
    EXPECT_THROW(v.viewReport(), ReportError);
    v.setReportSource(ledgerReport());
    v.viewReport();
    v.show();
    EXPECT_EQ(v.pageCount(), ReportPages(ledgerReport()).pageCount());
    const QImage shot = v.viewport()->grab().toImage();
    int dark = 0;
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2)
            if (qGray(shot.pixel(x, y)) < 60) ++dark;
    EXPECT_GT(dark, 50) << "no text painted";
}

TEST(ReportPrint, UnknownPrinterIsAnError)
{
    Report r = ledgerReport();
    r.printerName = "No Such Printer 4711";
    try {
        printReport(r);
        FAIL() << "printing on a missing printer succeeded";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.text().contains("No Such Printer 4711")) << e.text().toStdString();
    }
}

TEST(DosPrint, HandsTheTextFileToThePrintCommand)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("print.txt");
    const QString test = QStandardPaths::findExecutable("test");
    ASSERT_FALSE(test.isEmpty());
    // "test -s FILE" succeeds only when the file exists and is not empty.
    DosPrint(ledgerReport(), smallPages(), path, {test, {"-s"}});
    EXPECT_EQ(readReportBytes(path), readReportBytes(tamvex::test::goldenPath("platform/ui", "ledger_report.txt")));

    EXPECT_THROW(DosPrint(ledgerReport(), smallPages(), path, {QStandardPaths::findExecutable("false"), {}}),
                 ReportError);
    EXPECT_THROW(DosPrint(ledgerReport(), smallPages(), path, {dir.filePath("missing-program"), {}}), ReportError);
    EXPECT_THROW(DosPrint(ledgerReport(), smallPages(), path, {QString(), {}}), ReportError);
}
