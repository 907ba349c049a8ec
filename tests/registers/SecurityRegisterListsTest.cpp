// The clients of the per-client register runs (the export's list with its openings, the mail
// list) under their filters, "Ignore Client" among them, and the mail run with its log.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/SessionFixture.h"
#include "core/mail/MailSetup.h"
#include "registers/security_register/SecurityRegisterClients.h"
#include "registers/security_register/SecurityRegisterMail.h"
#include "support/InsertRow.h"
#include "support/SmtpTestServer.h"

using namespace tamvex;
using namespace tamvex::registers;

class SecurityRegisterLists : public test::SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        db().exec("INSERT INTO SYSADM.SHAREMST (SH_CODE, SH_NAME) VALUES ('S1', 'SCRIP ONE'), ('S2', 'SCRIP TWO')");
        db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME, EMAILNO, BRANCHIND) VALUES"
                  " ('A001', 'ASHA', 'a@x.test', 'BR1'), ('B002', 'BALU', 'b@x.test', 'BR1'), ('C003', 'CHARU', 'c@x.test', 'BR1'),"
                  " ('D004', 'DEV', 'd@x.test', 'BR1'), ('E005', 'EKTA', NULL, 'BR1'), ('F006', 'FARAH', 'f@x.test', 'BR2'),"
                  " ('G007', 'GOPI', 'g@x.test', 'BR1'), ('H008', 'HARI', '  ', 'BR1')");
        struct Move {
            const char* client;
            const char* scrip;
            QDate date;
            double debit, credit;
            const char* settno;
        };
        const Move moves[] = {
            {"A001", "S1", QDate(2024, 5, 10), 0, 10, "N2024001"},
            {"B002", "S1", QDate(2024, 3, 1), 0, 100, "N2023300"},  // holding from before the period only
            {"C003", "S1", QDate(2024, 3, 1), 0, 10, "N2023300"},   // before the period, netting to 0 over its scrips
            {"C003", "S2", QDate(2024, 3, 2), 10, 0, "N2023301"},
            {"D004", "S1", QDate(2024, 6, 1), 5, 0, "N2024010"},
            {"E005", "S2", QDate(2024, 6, 1), 0, 1, "N2024010"},
            {"F006", "S1", QDate(2024, 7, 1), 0, 3, "B2024070"},
            {"G007", "ZZ", QDate(2024, 7, 1), 0, 3, "N2024070"},  // a scrip the master lacks
            {"H008", "S2", QDate(2024, 7, 1), 0, 2, "N2024070"},
        };
        for (const Move& m : moves)
            test::insertRow(db(), "SYSADM.DEMATLGR",
                            {{"CLIENTCD", m.client}, {"SCRIPCD", m.scrip}, {"DDATE", m.date}, {"DEBIT", m.debit},
                             {"CREDIT", m.credit}, {"SETTNO", m.settno}, {"TRXTYPE", "C"}});
        // A row of another kind in the period does not make C003 a client with movements.
        test::insertRow(db(), "SYSADM.DEMATLGR",
                        {{"CLIENTCD", "C003"}, {"SCRIPCD", "S1"}, {"DDATE", QDate(2024, 6, 1)}, {"CREDIT", 1.0}, {"TRXTYPE", "B"}});
        db().exec("INSERT INTO SYSADM.DELV100 (CLIENTCD, SETTNO, DELVDATE) VALUES ('A001', 'N2025062', :T), ('F006', 'B2024071', :D)",
                  {{"T", QDate(2025, 3, 31)}, {"D", QDate(2024, 7, 2)}});
        db().exec("INSERT INTO SYSADM.FOBILL (CLIENTID, BDATE) VALUES ('E005', :D)", {{"D", QDate(2024, 8, 1)}});
        f.from = f.activityFrom = QDate(2024, 4, 1);
        f.to = f.activityTo = QDate(2025, 3, 31);
    }
    static QString codes(const std::vector<RegisterClient>& list)
    {
        QStringList out;
        for (const RegisterClient& c : list) out << c.code;
        return out.join(',');
    }
    RegisterListFilter f;
};

TEST_P(SecurityRegisterLists, ExportAndMailListsFollowTheirFilters)
{
    struct Case {
        const char* what;
        std::function<void(RegisterListFilter&)> set;
        QString exportList, mailList;
    };
    const Case cases[] = {
        {"all", [](RegisterListFilter&) {}, "A001,B002,D004,E005,F006,H008", "A001,D004,F006"},
        {"ignore opening", [](RegisterListFilter& x) { x.ignoreOpening = true; }, "A001,D004,E005,F006,H008", "A001,D004,F006"},
        {"ignore client", [](RegisterListFilter& x) { x.ignoreClients = "D004,E005,"; }, "A001,B002,F006,H008", "A001,F006"},
        {"client list as typed", [](RegisterListFilter& x) { x.clients = "A001, B002"; }, "A001", "A001"},
        {"client list", [](RegisterListFilter& x) { x.clients = "B002,F006"; }, "B002,F006", "F006"},
        {"branch", [](RegisterListFilter& x) { x.branch = "BR2"; }, "F006", "A001,D004,F006"},
        {"active", [](RegisterListFilter& x) { x.activeOnly = true; }, "A001,E005,F006", "A001,F006"},
        {"dateto", [](RegisterListFilter& x) { x.datetoOnly = true; }, "A001", "A001"},
        {"dateto bse", [](RegisterListFilter& x) { x.datetoOnly = true; x.exchange = 'B'; }, "", ""},
        {"bse", [](RegisterListFilter& x) { x.exchange = 'B'; }, "F006", "F006"},
        {"nse outside the window", [](RegisterListFilter& x) { x.exchange = 'N'; x.activityTo = QDate(2025, 3, 30); }, "", ""},
    };
    for (const Case& c : cases) {
        RegisterListFilter x = f;
        c.set(x);
        EXPECT_EQ(codes(securityRegisterExportClients(s(), x)), c.exportList) << c.what;
        EXPECT_EQ(codes(securityRegisterMailClients(s(), x)), c.mailList) << c.what;
    }
    const std::vector<RegisterClient> mail = securityRegisterMailClients(s(), f);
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
    const std::vector<RegisterClientFile> files{{{"A001", "ASHA", "a@x.test; a2@x.test"}, file("SecReg_31032025_A001.txt")},
                                                {{"F006", "FARAH", "f@x.test"}, file("SecReg_31032025_F006.txt")}};
    const QString logPath = securityRegisterMailLogPath(dir.path(), QDate(2025, 3, 31));
    EXPECT_EQ(QDir(dir.path()).relativeFilePath(logPath), "SecReg_31032025.csv");
    const auto logLines = [&] {
        QFile log(logPath);
        return log.open(QIODevice::ReadOnly) ? QString::fromLatin1(log.readAll()).split("\r\n", Qt::SkipEmptyParts) : QStringList();
    };
    const QRegularExpression line(R"(^A001,a@x\.test; a2@x\.test,ASHA,15 Jun 2024 \d\d:\d\d:\d\d,mail sent successfully$)");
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
        EXPECT_EQ(ui().messageTexts(), QStringList{"File Successfully E-Mailed to Clients"});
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
