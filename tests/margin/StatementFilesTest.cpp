// The statement files: the three name conventions in text and PDF, client folders, the export
// log, the path checks, and the mail run mailing each client's first address with a log of
// what really happened.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include "core/SessionFixture.h"
#include "core/schema/import_tables/MarginFileTables.h"
#include "core/screen/PrintCommand.h"
#include "core/mail/MailRun.h"
#include "core/session/Settings.h"
#include "margin/pcr/PcrTables.h"
#include "margin/statement/StatementFiles.h"
#include "platform/io/TextFile.h"
#include "support/SmtpTestServer.h"

using namespace tamvex;
using namespace tamvex::margin;

class StatementFiles : public test::SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        ensurePcrTables(s());
        db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME, EMAILNO) VALUES ('A101', 'ASHA', 'asha@x.test;second@x.test'),"
                  " ('B/2', 'BALU', NULL)");
        db().exec("INSERT INTO SYSADM.DORVAPCR (TDATE, CODE, NAME, HOLDINGVAL, MARGIN, MTMVALUE, NSEBAL, SEC_VALUE, MG02_MARGIN,"
                  " FOBAL, INITMARGIN) VALUES (:D, 'A101', 'ASHA', 100, 10, 0, 50, 0, 5, 0, 0), (:D, 'B/2', 'BALU', 0, 0, 0, 9, 0, 1, 0, 0)",
                  {{"D", QDate(2024, 6, 14)}});
        o.exchangeCode = "N";
        o.exchangeName = "NSE";
        o.today = QDate(2024, 6, 14);
        o.previous = QDate(2024, 6, 13);
        f.exportPath = dir.path();
    }
    QString rel(const QString& path) const { return QDir(dir.path()).relativeFilePath(path); }
    StatementOptions o;
    StatementFileOptions f;
    QTemporaryDir dir;
};

TEST_P(StatementFiles, NamesFollowTheConventionFormatAndFolders)
{
    struct Case {
        int convention;
        bool pdf, folders;
        QString path;
    };
    const Case cases[] = {
        {1, false, true, "14062024/A101/MGN_14062024_A101_NSE.txt"},
        {2, false, true, "14062024/A101/MGN_A101_14062024_NSE.txt"},
        {3, true, true, "14062024/A101/RevMGN_A101_14062024_NSE.pdf"},
        {1, true, false, "14062024/MGN_14062024_A101_NSE.pdf"},
    };
    for (const Case& c : cases) {
        f.convention = c.convention;
        f.pdf = c.pdf;
        f.clientFolders = c.folders;
        EXPECT_EQ(rel(statementFilePath(o, f, "A101")), c.path);
    }
    // A code that is no harmless file name stays inside its folder.
    f.clientFolders = true;
    f.pdf = false;
    EXPECT_EQ(rel(statementFilePath(o, f, "B/2")), "14062024/B_2/MGN_14062024_B_2_NSE.txt");
}

TEST_P(StatementFiles, ExportWritesEachClientsFileAndTheLog)
{
    EXPECT_TRUE(exportStatements(s(), o, f));
    EXPECT_EQ(ui().messageTexts(), QStringList{"Files Successfully Exported\n2 statement file(s) and the log mgn_N_14062024.csv written to " +
                                               QDir::toNativeSeparators(dir.filePath("14062024"))});
    const QString a101 = dir.filePath("14062024/A101/MGN_14062024_A101_NSE.txt");
    ASSERT_TRUE(QFile::exists(a101));
    const QString text = decodeWindows1252([&] {
        QFile file(a101);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }());
    EXPECT_TRUE(text.contains("Client : A101  ASHA"));
    EXPECT_FALSE(text.contains("BALU"));
    EXPECT_TRUE(QFile::exists(dir.filePath("14062024/B_2/MGN_14062024_B_2_NSE.txt")));
    QFile log(dir.filePath("14062024/mgn_N_14062024.csv"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(log.readAll()).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith("A101,asha@x.test;second@x.test,ASHA,")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith("B/2,,BALU,"));

    ui().clearShown();
    f.exportPath = dir.filePath("missing");
    EXPECT_FALSE(exportStatements(s(), o, f));
    EXPECT_EQ(ui().messageTexts(), QStringList{"Specified Path Does not Exist!"});
    ui().clearShown();
    f.exportPath = "";
    EXPECT_FALSE(exportStatements(s(), o, f));
    EXPECT_EQ(ui().messageTexts(), QStringList{"Export Path is Missing!"});
}

TEST_P(StatementFiles, AFailedExportLeavesNoFileAndReportsNoSuccess)
{
    // The last client's statement cannot be written in Windows-1252: no file of the run stays.
    db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME) VALUES ('C3', 'CHARU')");
    db().exec("INSERT INTO SYSADM.DORVAPCR (TDATE, CODE, NAME, HOLDINGVAL, MARGIN, MTMVALUE, NSEBAL, SEC_VALUE, MG02_MARGIN,"
              " FOBAL, INITMARGIN) VALUES (:D, 'C3', :N, 0, 0, 0, 1, 0, 0, 0, 0)",
              {{"D", QDate(2024, 6, 14)}, {"N", QString::fromUtf8("CHARU ₹")}});
    EXPECT_THROW(exportStatements(s(), o, f), TextFileError);
    QStringList files;
    for (QDirIterator it(dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) files << rel(it.next());
    EXPECT_EQ(files, QStringList());
    EXPECT_EQ(ui().messageTexts(), QStringList());
}

TEST_P(StatementFiles, AnExportOfNoClientSaysSoAndWritesNothing)
{
    o.client = "Z9";
    EXPECT_TRUE(exportStatements(s(), o, f));
    EXPECT_EQ(ui().messageTexts(), QStringList{"No client has a margin statement of 14-06-2024: nothing exported."});
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

TEST_P(StatementFiles, AClientWithoutRowsGetsItsFileToo)
{
    // Computed from the back office: A101 has a margin file row of another record, so no figure.
    ensureTable(s(), kMarginMg02);
    db().exec("INSERT INTO SYSADM.MARGIN_MG02 (MARGIN_DATE, RECORD_TYPE, CLIENTCD, MARGIN_TOTAL) VALUES (:D, '10', 'A101', 5)",
              {{"D", QDate(2024, 6, 14)}});
    db().exec("UPDATE SYSADM.PARTYMST SET GROUPCODE = 'Sundry Debtors'");
    db().exec("INSERT INTO SYSADM.PARTYTRN (PARTY_CD, WDATE, CREDIT, DEBIT) VALUES ('B/2', :D, 0, 70)", {{"D", QDate(2024, 6, 1)}});
    db().exec("INSERT INTO SYSADM.MARGIN_MG02 (MARGIN_DATE, RECORD_TYPE, CLIENTCD, MARGIN_TOTAL) VALUES (:D, '30', 'B/2', 9)",
              {{"D", QDate(2024, 6, 14)}});
    o.fromPcr = false;
    const std::vector<ClientFile> files = writeStatementFiles(s(), o, f);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].code, "A101");
    EXPECT_EQ(rel(files[0].path), "14062024/A101/MGN_14062024_A101_NSE.txt");
    EXPECT_EQ(rel(files[1].path), "14062024/B_2/MGN_14062024_B_2_NSE.txt");
    const auto text = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? decodeWindows1252(file.readAll()) : QString("<missing>");
    };
    EXPECT_FALSE(text(files[0].path).contains("Client : A101")) << text(files[0].path).toStdString();
    EXPECT_TRUE(text(files[0].path).contains("Clientwise Margin Report"));
    EXPECT_TRUE(text(files[1].path).contains("Client : B/2  BALU")) << text(files[1].path).toStdString();
}

TEST_P(StatementFiles, MailGoesToTheFirstAddressAndTheLogSaysWhatHappened)
{
    test::SmtpTestServer server;
    ASSERT_GT(server.port(), 0);
    db().exec("INSERT INTO SYSADM.MSGSETUP (SMTPHOST, SMTPPORT, SSL, SENDERADD) VALUES ('127.0.0.1', :P, '0', 'bo@broker.test')",
              {{"P", qint64(server.port())}});
    // No Export before: the mail run makes its folder itself.
    EXPECT_TRUE(mailStatements(s(), o, f));
    const auto sent = server.messages();
    ASSERT_EQ(sent.size(), 1u);  // B/2 has no address
    EXPECT_EQ(sent[0].recipients, QStringList{"<asha@x.test>"});
    EXPECT_TRUE(sent[0].data.contains("Subject: Client Margin Report of NSE Segment (CASH & FO)- A101"));
    EXPECT_TRUE(sent[0].data.contains("MGN_14062024_A101_NSE.txt"));
    EXPECT_EQ(ui().messageTexts(), QStringList{"File Successfully E-Mailed to Clients\n\n1 mail(s) sent without encryption."});
    QFile log(dir.filePath("mgn_NSE_14062024.csv"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(log.readAll()).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], "Code,Email ID,Name,Date & Time,Status");
    EXPECT_TRUE(lines[1].startsWith("A101,asha@x.test,ASHA,"));
    EXPECT_TRUE(lines[1].endsWith(",mail sent successfully"));
}

TEST_P(StatementFiles, AMailRunWithNobodyToMailSaysSoAndWritesNoLog)
{
    test::SmtpTestServer server;
    db().exec("INSERT INTO SYSADM.MSGSETUP (SMTPHOST, SMTPPORT, SSL, SENDERADD) VALUES ('127.0.0.1', :P, '0', 'bo@broker.test')",
              {{"P", qint64(server.port())}});
    db().exec("UPDATE SYSADM.PARTYMST SET EMAILNO = ' ; x@y.test' WHERE PAR_CODE = 'A101'");  // no first address
    EXPECT_TRUE(mailStatements(s(), o, f));
    EXPECT_TRUE(server.messages().empty());
    EXPECT_EQ(ui().messageTexts(), QStringList{kNothingMailed});
    EXPECT_FALSE(QFile::exists(dir.filePath("mgn_NSE_14062024.csv")));
}

TEST_P(StatementFiles, TheLogsQuoteANameWithAComma)
{
    test::SmtpTestServer server;
    db().exec("INSERT INTO SYSADM.MSGSETUP (SMTPHOST, SMTPPORT, SSL, SENDERADD) VALUES ('127.0.0.1', :P, '0', 'bo@broker.test')",
              {{"P", qint64(server.port())}});
    db().exec("UPDATE SYSADM.PARTYMST SET PAR_NAME = 'SHAH, ASHA' WHERE PAR_CODE = 'A101'");
    db().exec("UPDATE SYSADM.DORVAPCR SET NAME = 'SHAH, ASHA' WHERE CODE = 'A101'");
    const auto lineOf = [](const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return QString("<missing>");
        for (const QString& l : QString::fromLatin1(file.readAll()).split("\r\n"))
            if (l.startsWith("A101")) return l;
        return QString("<no A101>");
    };
    ASSERT_TRUE(exportStatements(s(), o, f));
    EXPECT_TRUE(lineOf(dir.filePath("14062024/mgn_N_14062024.csv")).startsWith("A101,asha@x.test;second@x.test,\"SHAH, ASHA\","));
    ASSERT_TRUE(mailStatements(s(), o, f));
    const QString mailed = lineOf(dir.filePath("mgn_NSE_14062024.csv"));
    EXPECT_TRUE(mailed.startsWith("A101,asha@x.test,\"SHAH, ASHA\",")) << mailed.toStdString();
    EXPECT_TRUE(mailed.endsWith(",mail sent successfully"));
}

TEST_P(StatementFiles, AMailThatFailsIsLoggedAsNotSent)
{
    SmtpSink::Options refusing;
    refusing.refuseRecipients = true;
    test::SmtpTestServer server(refusing);
    db().exec("INSERT INTO SYSADM.MSGSETUP (SMTPHOST, SMTPPORT, SSL, SENDERADD) VALUES ('127.0.0.1', :P, '0', 'bo@broker.test')",
              {{"P", qint64(server.port())}});
    mailStatements(s(), o, f);
    QFile log(dir.filePath("mgn_NSE_14062024.csv"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(log.readAll()).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[1].contains(",mail not sent: ")) << lines[1].toStdString();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].title, "Error");
}

TEST_P(StatementFiles, DosPrintHandsTheTextToThePrintCommand)
{
    // Without a command the text goes to the installation's printer; one not installed is named.
    s().settings().setValue(kit::kPrinterSetting, "No Such Printer 4711");
    ui().answer(Answer::No);
    printStatements(s(), o);
    ASSERT_FALSE(ui().questions.empty());
    EXPECT_EQ(ui().questions.back().text,
              "The printer \"No Such Printer 4711\" is not installed. Save the report as a PDF file instead?");
    // The command gets the file as its one argument, run without a shell.
    const QString script = dir.filePath("print it.sh");
    {
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("#!/bin/sh\n[ $# -eq 1 ] && cp \"$1\" '%1'\n").arg(dir.filePath("printed.txt")).toUtf8());
    }
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    s().settings().setValue(kit::kPrintCommandSetting, script);
    const QString file = printStatements(s(), o);
    EXPECT_EQ(file, QDir(s().programFolder()).filePath("report.txt"));
    QFile printed(dir.filePath("printed.txt"));
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    const QString text = decodeWindows1252(printed.readAll());
    EXPECT_TRUE(text.contains("Client : A101  ASHA"));
    EXPECT_TRUE(text.contains("BALU"));
    // A command that fails is reported, not taken for a print.
    s().settings().setValue(kit::kPrintCommandSetting, "/bin/false");
    EXPECT_ANY_THROW(printStatements(s(), o));
}

TAMVEX_ON_ENGINES(StatementFiles);
