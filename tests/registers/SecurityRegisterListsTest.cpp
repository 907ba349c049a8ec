// The clients of the per-client register runs (the export's list with its openings, the mail
// list) under their filters, "Ignore Client" among them, and the mail run with its log.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "SecurityRegisterFilesFixture.h"
#include "core/mail/MailSetup.h"
#include "registers/security_register/SecurityRegisterClients.h"
#include "registers/security_register/SecurityRegisterMail.h"
#include "support/SmtpTestServer.h"

using namespace tamvex;
using namespace tamvex::registers;

class SecurityRegisterLists : public test::SecurityRegisterFilesDbTest {
protected:
    static QString codes(const std::vector<RegisterClient>& list)
    {
        QStringList out;
        for (const RegisterClient& c : list) out << c.code;
        return out.join(',');
    }
    ActivityWindow w{QDate(2024, 4, 1), QDate(2025, 3, 31)};
};

TEST_P(SecurityRegisterLists, ExportAndMailListsFollowTheirFilters)
{
    using O = SecurityRegisterOptions;
    struct Case {
        const char* what;
        std::function<void(O&)> set;
        QString exportList, mailList;
        QDate windowTo = QDate(2025, 3, 31);
    };
    const Case cases[] = {
        {"all", [](O&) {}, "A001,B002,D004,E005,F006,H008", "A001,D004,F006"},
        {"ignore opening", [](O& x) { x.ignoreOpening = true; }, "A001,D004,E005,F006,H008", "A001,D004,F006"},
        {"ignore client", [](O& x) { x.ignoreClients = registerCodes("D004,E005,"); }, "A001,B002,F006,H008", "A001,F006"},
        {"client list as typed", [](O& x) { x.clients = registerCodes("A001, B002"); }, "A001", "A001"},
        {"client list", [](O& x) { x.clients = registerCodes("B002,F006"); }, "B002,F006", "F006"},
        {"branch", [](O& x) { x.branch = "BR2"; }, "F006", "A001,D004,F006"},
        {"active", [](O& x) { x.activeOnly = true; }, "A001,E005,F006", "A001,F006"},
        {"dateto", [](O& x) { x.toDateOnly = true; }, "A001", "A001"},
        {"dateto bse", [](O& x) { x.toDateOnly = true; x.exchange = RegisterExchange::Bse; }, "", ""},
        {"bse", [](O& x) { x.exchange = RegisterExchange::Bse; }, "F006", "F006"},
        {"nse outside the window", [](O& x) { x.exchange = RegisterExchange::Nse; }, "", "", QDate(2025, 3, 30)},
    };
    for (const Case& c : cases) {
        O x = o;
        c.set(x);
        const ActivityWindow window{w.from, c.windowTo};
        EXPECT_EQ(codes(securityRegisterExportClients(s(), x, window)), c.exportList) << c.what;
        EXPECT_EQ(codes(securityRegisterMailClients(s(), x, window)), c.mailList) << c.what;
    }
    const std::vector<RegisterClient> mail = securityRegisterMailClients(s(), o, w);
    ASSERT_FALSE(mail.empty());
    EXPECT_EQ(mail[0].name, "ASHA");
    EXPECT_EQ(mail[0].email, "a@x.test");
}

TEST_P(SecurityRegisterLists, MailRunLogsWhatReallyHappened)
{
    QTemporaryDir dir;
    const auto file = [&](const QString& name) {
        QFile out(dir.filePath(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("register\r\n");
        return out.fileName();
    };
    // No file: nothing sent, no log.
    ui().clearShown();
    EXPECT_EQ(sendSecurityRegisterMails(s(), MailSettings{}, {}, dir.filePath("none.csv")).sent, 0);
    EXPECT_EQ(ui().messageTexts(), QStringList{"No client of these choices has a register to mail; nothing was sent."});
    EXPECT_FALSE(QFile::exists(dir.filePath("none.csv")));
    ui().clearShown();

    // A name with a comma is quoted in the log.
    const std::vector<RegisterClientFile> files{{{"A001", "ASHA, K", "a@x.test; a2@x.test"}, file("SecReg_31032025_A001.txt")},
                                                {{"F006", "FARAH", "f@x.test"}, file("SecReg_31032025_F006.txt")}};
    const QString logPath = securityRegisterMailLogPath(dir.path(), QDate(2025, 3, 31));
    EXPECT_EQ(QDir(dir.path()).relativeFilePath(logPath), "SecReg_31032025.csv");
    const auto logLines = [&] {
        QFile log(logPath);
        return log.open(QIODevice::ReadOnly) ? QString::fromLatin1(log.readAll()).split("\r\n", Qt::SkipEmptyParts) : QStringList();
    };
    const QRegularExpression line(R"(^A001,a@x\.test; a2@x\.test,"ASHA, K",15 Jun 2024 \d\d:\d\d:\d\d,mail sent successfully$)");
    {
        test::SmtpTestServer server;
        db().exec("INSERT INTO SYSADM.MSGSETUP (SMTPHOST, SMTPPORT, SSL, SENDERADD) VALUES ('127.0.0.1', :P, '0', 'bo@broker.test')",
                  {{"P", qint64(server.port())}});
        const auto settings = loadMailSettings(s());
        ASSERT_TRUE(settings.has_value());
        const MailRunResult run = sendSecurityRegisterMails(s(), *settings, files, logPath);
        EXPECT_EQ(run.sent, 2);
        const auto sent = server.messages();
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(sent[0].recipients, (QStringList{"<a@x.test>", "<a2@x.test>"}));
        EXPECT_TRUE(sent[0].data.contains("Subject: Security Register"));
        EXPECT_TRUE(sent[0].data.contains("SecReg_31032025_A001.txt"));
        const QStringList lines = logLines();
        ASSERT_EQ(lines.size(), 3);
        EXPECT_EQ(lines[0], "Code,Email ID,Name,Date & Time,Status");
        EXPECT_TRUE(line.match(lines[1]).hasMatch()) << lines[1].toStdString();
        EXPECT_EQ(ui().messageTexts(), QStringList{"File Successfully E-Mailed to Clients\n\n2 mail(s) sent without encryption, logged in " +
                                                   QDir::toNativeSeparators(logPath)});
    }
    {
        // A refused mail is logged as not sent, the failures are counted, and a second run
        // replaces the log.
        ui().clearShown();
        SmtpSink::Options refusing;
        refusing.refuseRecipients = true;
        test::SmtpTestServer server(refusing);
        db().exec("UPDATE SYSADM.MSGSETUP SET SMTPPORT = :P", {{"P", qint64(server.port())}});
        const MailRunResult run = sendSecurityRegisterMails(s(), *loadMailSettings(s()), {files[1]}, logPath);
        EXPECT_EQ(run.failed, 1);
        const QStringList lines = logLines();
        ASSERT_EQ(lines.size(), 2);
        EXPECT_TRUE(lines[1].startsWith("F006,f@x.test,FARAH,"));
        EXPECT_TRUE(lines[1].contains(",mail not sent: ")) << lines[1].toStdString();
        EXPECT_EQ(lines[1].count(','), 4);
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_EQ(ui().messages[0].title, "Error");
    }
    // A time as the log writes it.
    EXPECT_EQ(mailLogTime(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 33))), "05 Mar 2024 14:07:33");
}

TAMVEX_ON_ENGINES(SecurityRegisterLists);
