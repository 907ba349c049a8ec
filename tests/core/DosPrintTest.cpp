// Dos Print and the report's print without a print command: Qt's print support on the
// installation's printer, a missing printer named and the PDF offered; with a command,
// the command gets the file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPrinter>

#include "SessionFixture.h"
#include "core/screen/PrintCommand.h"
#include "core/screen/ReportOutput.h"
#include "platform/ui/Report.h"
#include "platform/ui/ReportLayout.h"
#include "platform/ui/ReportOutput.h"
#include "support/PdfPages.h"
#include "support/TestPrinters.h"

using namespace tamvex;
using tamvex::test::SessionDbTest;

namespace {

using tamvex::test::TestPrinters;

size_t pdfPages(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    return tamvex::test::pdfPageSizes(f.readAll()).size();
}

Report rowsReport(int rows)
{
    Report r;
    r.title = "Client List";
    r.columns = {{"CODE", "Code", 10, Qt::AlignLeft, "", false}};
    std::vector<QVariantList> data;
    for (int i = 0; i < rows; ++i) data.push_back({QVariant(QString("C%1").arg(i))});
    r.setData({"CODE"}, std::move(data));
    return r;
}

class DosPrintTest : public SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        QDir().mkpath(s().programFolder());
        text = QDir(s().programFolder()).filePath("report.txt");
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("page 1\r\n\fpage 2\r\n\fpage 3\r\n");
    }
    void setPrinter(const QString& name) { s().settings().setValue(kit::kPrinterSetting, name); }
    // A print command that copies the file it gets to `copy`.
    void setCopyCommand(const QString& copy)
    {
        const QString script = spool.filePath("print.sh");
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\n[ $# -eq 1 ] && cp \"$1\" '%1'\n").arg(copy).toUtf8());
        f.close();
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        s().settings().setValue(kit::kPrintCommandSetting, script);
    }
    QString text;
    QTemporaryDir spool;
};

TEST_P(DosPrintTest, WithoutACommandTheTextGoesToTheInstallationsPrinterPageForPage)
{
    struct Case {
        const char* setting;
        const char* named;  // the report's own printer
        const char* chosen;
    };
    const Case cases[] = {
        {"", "", "Front Desk"},
        {"Accounts", "", "Accounts"},
        {"Accounts", "Front Desk", "Front Desk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.setting) + "/" + c.named);
        TestPrinters printers({"Accounts", "Front Desk"}, "Front Desk");
        setPrinter(c.setting);
        kit::printTextFile(s(), text, c.named);
        EXPECT_EQ(printers.chosen, QStringList{c.chosen});
        EXPECT_EQ(pdfPages(printers.output(c.chosen)), 3u);
        EXPECT_TRUE(ui().messages.empty()) << ui().messageTexts().join('|').toStdString();
        EXPECT_TRUE(ui().questions.empty());
    }
}

TEST_P(DosPrintTest, AMissingPrinterIsNamedAndThePagesOfferedAsPdf)
{
    struct Case {
        QStringList installed;
        const char* setting;
        const char* said;
    };
    const Case cases[] = {
        {{"Accounts"}, "Back Room", "The printer \"Back Room\" is not installed. Save the report as a PDF file instead?"},
        {{}, "", "No printer is installed. Save the report as a PDF file instead?"},
    };
    const QString pdf = QDir(s().programFolder()).filePath("report.pdf");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        TestPrinters printers(c.installed, c.installed.value(0));
        setPrinter(c.setting);
        ui().clearShown();
        ui().questions.clear();
        QFile::remove(pdf);

        ui().answer(Answer::No);
        kit::printTextFile(s(), text);
        ASSERT_EQ(ui().questions.size(), 1u);
        EXPECT_EQ(ui().questions[0].text, c.said);
        EXPECT_TRUE(ui().messages.empty());
        EXPECT_FALSE(QFile::exists(pdf));

        ui().answer(Answer::Yes);
        kit::printTextFile(s(), text);
        EXPECT_EQ(ui().messageTexts(), QStringList{"Report saved as PDF : " + pdf});
        EXPECT_EQ(pdfPages(pdf), 3u);
        EXPECT_EQ(QFile::permissions(pdf) & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
        EXPECT_TRUE(printers.chosen.isEmpty());
    }
}

TEST_P(DosPrintTest, WithACommandTheCommandGetsTheFileAsBefore)
{
    TestPrinters printers({"Accounts"}, "Accounts");
    setPrinter("Accounts");
    setCopyCommand(spool.filePath("printed.txt"));
    kit::printTextFile(s(), text);
    QFile printed(spool.filePath("printed.txt"));
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_EQ(printed.readAll(), "page 1\r\n\fpage 2\r\n\fpage 3\r\n");

    // The PDF a screen wrote goes to the command too; the report is not printed besides.
    const QString letter = QDir(s().programFolder()).filePath("letter.pdf");
    exportReportPdf(rowsReport(3), letter);
    kit::printReportFile(s(), letter, rowsReport(3));
    EXPECT_EQ(pdfPages(spool.filePath("printed.txt")), pdfPages(letter));
    EXPECT_TRUE(printers.chosen.isEmpty());

    // A command that fails is an error, not a print.
    s().settings().setValue(kit::kPrintCommandSetting, "/bin/false");
    EXPECT_THROW(kit::printTextFile(s(), text), ReportError);
}

TEST_P(DosPrintTest, AReportPrintsOnItsOwnPrinterElseTheInstallations)
{
    TestPrinters printers({"Accounts", "Front Desk"}, "Front Desk");
    setPrinter("Accounts");
    Report report = rowsReport(150);
    report.printerName = kit::reportPrinter(s(), "ClientList_Ins_RP");
    EXPECT_EQ(report.printerName, "Accounts");

    // Dos Print: "report.txt" page for page, at its form feeds.
    ASSERT_TRUE(kit::dosPrintReport(s(), report, 12));
    QFile written(text);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const qsizetype feeds = written.readAll().count('\f');
    ASSERT_GT(feeds, 0);
    EXPECT_EQ(pdfPages(printers.output("Accounts")), size_t(feeds + 1));

    // The report through its own painter, on the report's printer.
    s().settings().setValue("Printers/ClientList_Ins_RP", "Front Desk");
    report.printerName = kit::reportPrinter(s(), "ClientList_Ins_RP");
    kit::printReportFile(s(), QString(), report);
    EXPECT_EQ(printers.chosen, (QStringList{"Accounts", "Front Desk"}));
    EXPECT_GT(pdfPages(printers.output("Front Desk")), 0u);
    EXPECT_TRUE(ui().messages.empty()) << ui().messageTexts().join('|').toStdString();
}

TAMVEX_ON_ENGINES(DosPrintTest);

}  // namespace
