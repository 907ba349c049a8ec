// Printing through Qt's print support: text pages of Dos Print, the printer a print goes
// to, and the report window's Print.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

#include "platform/ui/DosPrint.h"
#include "platform/ui/Report.h"
#include "platform/ui/ReportLayout.h"
#include "platform/ui/ReportOutput.h"
#include "platform/ui/ReportViewer.h"
#include "platform/ui/ReportWindow.h"
#include "platform/ui/ScriptedUi.h"
#include "support/PdfPages.h"
#include "support/TestPrinters.h"

using namespace tamvex;

namespace {

using tamvex::test::TestPrinters;

std::vector<QSizeF> pagesOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return tamvex::test::pdfPageSizes(f.readAll());
}

QString linesOf(int count, int width)
{
    QString out;
    for (int i = 0; i < count; ++i) out += QString("%1").arg(i, width, 10, QChar('0')) + "\r\n";
    return out;
}

Report oneRowReport(const QString& printer)
{
    Report r;
    r.title = "Pledge Report";
    r.printerName = printer;
    r.columns = {{"A", "A", 5, Qt::AlignLeft, "", false}};
    r.setData({"A"}, {{QVariant("x")}});
    return r;
}

}  // namespace

TEST(TextPages, EachFormFeedStartsAPageAndTheTypeFitsThePaper)
{
    struct Case {
        const char* what;
        QString text;
        int pages;
        bool landscape;
    };
    const QString page = linesOf(50, 80);
    const Case cases[] = {
        {"one page", page, 1, false},
        {"form feeds part three pages", page + "\f" + page + "\f" + page, 3, false},
        {"a form feed at the end adds no page", page + "\f" + page + "\f", 2, false},
        {"an empty page between two stays a page", page + "\f\f" + page, 3, false},
        {"a wide-carriage line turns the paper", linesOf(40, 200), 1, true},
        {"a page longer than the paper holds goes on", linesOf(400, 20), 3, false},
        {"nothing at all is one blank page", "", 1, false},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath("text.pdf");
        writeTextPdf(c.text, path, "report.txt");
        const std::vector<QSizeF> pages = pagesOf(path);
        ASSERT_EQ(int(pages.size()), c.pages);
        EXPECT_EQ(pages[0].width() > pages[0].height(), c.landscape);
        EXPECT_EQ(QFile::permissions(path) & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    }
}

TEST(TextPages, ReadBackFromTheFileWrittenForThePrintCommand)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("report.txt");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("D\xc9""BIT\r\nline 2\r\n\fpage 2\r\n");
    f.close();
    EXPECT_EQ(readPrintText(path), QString::fromUtf8("DÉBIT\r\nline 2\r\n\fpage 2\r\n"));
    EXPECT_THROW(readPrintText(dir.filePath("missing.txt")), ReportError);
}

TEST(PrintText, GoesToTheNamedPrinterOrTheDefaultAndNamesAMissingOne)
{
    QTemporaryDir dir;
    TestPrinters printers({"Accounts", "Front Desk"}, "Front Desk", dir.path());
    const QString text = "page 1\r\n\fpage 2\r\n";

    printText(text, "Accounts", "report.txt");
    printText(text, QString(), "report.txt");
    EXPECT_EQ(printers.chosen, (QStringList{"Accounts", "Front Desk"}));
    EXPECT_EQ(pagesOf(printers.output("Accounts")).size(), 2u);

    try {
        printText(text, "Back Room", "report.txt");
        FAIL() << "a printer that is not installed took the text";
    } catch (const ReportError& e) {
        EXPECT_EQ(e.text(), "The printer \"Back Room\" is not installed.");
    }
    TestPrinters none({}, QString(), dir.path());
    EXPECT_EQ(missingPrinterText(QString()), "No printer is installed.");
    EXPECT_THROW(printText(text, QString(), "report.txt"), ReportError);
}

TEST(FrmMG13, PrintGoesToTheReportsPrinterElseTheWindowsDefault)
{
    QTemporaryDir dir;
    TestPrinters printers({"Accounts", "Front Desk"}, "Front Desk", dir.path());
    ScriptedUi ui;
    FrmMG13 w(ui);
    w.setPdfFolder(dir.path());
    w.setDefaultPrinter("Accounts");
    const Report unnamed = oneRowReport(QString());
    w.crv->setReportSource(unnamed);
    w.crv->viewReport();
    w.mnu_print->trigger();
    const Report named = oneRowReport("Front Desk");
    w.crv->setReportSource(named);
    w.mnu_print->trigger();
    EXPECT_EQ(printers.chosen, (QStringList{"Accounts", "Front Desk"}));
    EXPECT_EQ(pagesOf(printers.output("Accounts")).size(), 1u);
    EXPECT_TRUE(ui.messages.empty()) << ui.messageTexts().join('|').toStdString();

    // A default that is not installed is named, and the PDF offered.
    w.setDefaultPrinter("Back Room");
    w.crv->setReportSource(unnamed);
    ui.answer(Answer::No);
    w.mnu_print->trigger();
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(ui.questions[0].text, "The printer \"Back Room\" is not installed. Save the report as a PDF file instead?");
    EXPECT_EQ(printers.chosen.size(), 2u);
}
