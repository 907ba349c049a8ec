// The export run and the mail run of the per-client register: one file per listed client from
// one query, the same content as a query for that client alone, the resume list of the same
// run (also after a failure in a later batch), the folder checks, and the mail of each
// client's file with its log.
#include <gtest/gtest.h>

#include <QDirIterator>

#include "SecurityRegisterFilesFixture.h"
#include "platform/io/TextFile.h"
#include "registers/security_register/SecurityRegisterExport.h"
#include "registers/security_register/SecurityRegisterMail.h"
#include "registers/security_register/SecurityRegisterResume.h"
#include "support/SmtpTestServer.h"

using namespace tamvex;
using namespace tamvex::registers;

class SecurityRegisterExport : public test::SecurityRegisterFilesDbTest {
protected:
    void SetUp() override
    {
        SecurityRegisterFilesDbTest::SetUp();
        f.exportPath = dir.path();
    }
    RegisterFileOptions f;
};

TEST_P(SecurityRegisterExport, EachListedClientGetsItsOwnFileFromOneQuery)
{
    QStringList shown;
    EXPECT_TRUE(exportSecurityRegister(s(), o, f, [&](const QString& code) { shown << code; }));
    ASSERT_EQ(ui().messageTexts().size(), 1);
    EXPECT_TRUE(ui().messageTexts()[0].startsWith("Report Exported Successfully : " + dir.path() + " (")) << ui().messageTexts()[0].toStdString();
    // C003's holdings net to 0 and it has no movement; G007's scrip is unknown.
    const QStringList all{"SecReg_31032025_A001.txt", "SecReg_31032025_B002.txt", "SecReg_31032025_D004.txt",
                          "SecReg_31032025_E005.txt", "SecReg_31032025_F006.txt", "SecReg_31032025_H008.txt"};
    EXPECT_EQ(exportedFiles(), all);
    EXPECT_EQ(shown, (QStringList{"A001", "B002", "D004", "E005", "F006", "H008"}));
    const QString a = text(exported("SecReg_31032025_A001.txt"));
    EXPECT_TRUE(a.contains("Client : A001  ASHA")) << a.toStdString();
    EXPECT_TRUE(a.contains("Scrip : SCRIP TWO  INE002"));  // its opening
    EXPECT_TRUE(a.contains("From 01-04-2024 To 31-03-2025"));
    EXPECT_FALSE(a.contains("BALU"));
    EXPECT_TRUE(a.contains("\r\n"));
    EXPECT_TRUE(text(exported("SecReg_31032025_B002.txt")).contains("Opening Bal."));
    // The resume list is gone with the run.
    EXPECT_FALSE(QFile::exists(QDir(s().programFolder()).filePath("SecurityRegister.csv")));

    // A client's file holds what a query for that client alone gives.
    for (const char* code : {"A001", "B002"}) {
        SecurityRegisterOptions one = o;
        one.clients = {code};
        RegisterFileOptions g = f;
        g.exportPath = dir.filePath("one");
        QDir().mkpath(g.exportPath);
        EXPECT_TRUE(exportSecurityRegister(s(), one, g));
        EXPECT_EQ(text(QDir(g.exportPath).filePath(QString("SecReg_31032025_%1.txt").arg(code))),
                  text(exported(QString("SecReg_31032025_%1.txt").arg(code))))
            << code;
    }

    // "Ignore Opening": B002 holds securities from before the period only and gets no file.
    QTemporaryDir other;
    f.exportPath = other.path();
    o.ignoreOpening = true;
    o.ignoreClients = {"D004"};
    EXPECT_TRUE(exportSecurityRegister(s(), o, f));
    EXPECT_EQ(QDir(other.path()).entryList(QDir::Files, QDir::Name),
              (QStringList{"SecReg_31032025_A001.txt", "SecReg_31032025_E005.txt", "SecReg_31032025_F006.txt",
                           "SecReg_31032025_H008.txt"}));
}

TEST_P(SecurityRegisterExport, FoldersNamesAndFormats)
{
    o.clients = {"A001"};
    f.clientFolders = true;
    f.convertName = true;
    f.pdf = true;
    EXPECT_TRUE(exportSecurityRegister(s(), o, f));
    EXPECT_EQ(exportedFiles(), QStringList{"A001"});
    EXPECT_TRUE(text(exported("A001/SECREG_A001_31032025.pdf")).startsWith("%PDF"));
    // The folder checks come before anything is read or written.
    ui().clearShown();
    f.exportPath = "";
    EXPECT_FALSE(exportSecurityRegister(s(), o, f));
    f.exportPath = dir.filePath("missing");
    EXPECT_FALSE(exportSecurityRegister(s(), o, f));
    EXPECT_FALSE(mailSecurityRegister(s(), o, f));
    EXPECT_EQ(ui().messageTexts(),
              (QStringList{"Export Path is Missing", "Specified Export Path does not Exist!", "Specified Export Path does not Exist!"}));
    EXPECT_EQ(ui().messages[0].title, "Validate");
    EXPECT_FALSE(QFile::exists(f.exportPath));
}

TEST_P(SecurityRegisterExport, AStoppedRunResumesOnlyWithTheSameRun)
{
    const QString list = QDir(s().programFolder()).filePath("SecurityRegister.csv");
    // A run that fails (H008's name cannot be written in Windows-1252) says nothing of success,
    // puts no file of its unfinished batch in place and leaves its list.
    db().exec("UPDATE SYSADM.PARTYMST SET PAR_NAME = :N WHERE PAR_CODE = 'H008'", {{"N", QString::fromUtf8("HARI ₹")}});
    EXPECT_THROW(exportSecurityRegister(s(), o, f), TextFileError);
    EXPECT_TRUE(ui().messageTexts().isEmpty());
    EXPECT_EQ(exportedFiles(), QStringList());
    EXPECT_TRUE(QFile::exists(list));
    db().exec("UPDATE SYSADM.PARTYMST SET PAR_NAME = 'HARI' WHERE PAR_CODE = 'H008'");

    // A list of this same run naming A001 and B002: the run writes the others, then removes it.
    {
        RegisterResumeList left(s().programFolder(), securityRegisterRunKey(o, f));
        left.add("A001");
        left.add("B002");
    }
    EXPECT_TRUE(exportSecurityRegister(s(), o, f));
    EXPECT_EQ(exportedFiles(), (QStringList{"SecReg_31032025_D004.txt", "SecReg_31032025_E005.txt", "SecReg_31032025_F006.txt",
                                            "SecReg_31032025_H008.txt"}));
    EXPECT_FALSE(QFile::exists(list));

    // A list that another run left (other dates) is not used: every client is written.
    {
        SecurityRegisterOptions earlier = o;
        earlier.to = QDate(2025, 3, 30);
        RegisterResumeList left(s().programFolder(), securityRegisterRunKey(earlier, f));
        left.add("A001");
    }
    EXPECT_TRUE(exportSecurityRegister(s(), o, f));
    EXPECT_TRUE(QFile::exists(exported("SecReg_31032025_A001.txt")));
    EXPECT_TRUE(QFile::exists(exported("SecReg_31032025_B002.txt")));
    EXPECT_FALSE(QFile::exists(list));
}

TEST_P(SecurityRegisterExport, AFailureInALaterBatchKeepsTheEarlierBatchesAndTheirList)
{
    // 1100 more clients with a movement each: 1106 files, a full batch of 1024 and a second one,
    // in which K1050's name cannot be written in Windows-1252.
    QStringList parties, moves;
    for (int i = 1; i <= 1100; ++i) {
        const QString code = QString("K%1").arg(i, 4, 10, QChar('0'));
        parties << QString("('%1', '%2')").arg(code, i == 1050 ? QString::fromUtf8("KIRAN ₹") : QString("KIRAN"));
        moves << QString("('%1', 'S1', :D, 0, 1, 'N2024010', 'C')").arg(code);
    }
    db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME) VALUES " + parties.join(", "));
    db().exec("INSERT INTO SYSADM.DEMATLGR (CLIENTCD, SCRIPCD, DDATE, DEBIT, CREDIT, SETTNO, TRXTYPE) VALUES " + moves.join(", "),
              {{"D", QDate(2024, 6, 1)}});

    QStringList shown;
    EXPECT_THROW(exportSecurityRegister(s(), o, f, [&](const QString& code) { shown << code; }), TextFileError);
    // The first batch is in place and listed, in order; nothing of the second.
    const QStringList placed = exportedFiles();
    ASSERT_EQ(placed.size(), 1024);
    EXPECT_EQ(placed.first(), "SecReg_31032025_A001.txt");
    EXPECT_EQ(placed.last(), "SecReg_31032025_K1018.txt");
    EXPECT_EQ(shown.size(), 1024);
    EXPECT_EQ(shown.last(), "K1018");
    const QString list = QDir(s().programFolder()).filePath("SecurityRegister.csv");
    EXPECT_EQ(text(list), shown.join("\r\n") + "\r\n");

    // The resumed run writes the other 82 alone, the same as a run of them all would.
    const QString k1017 = text(exported("SecReg_31032025_K1017.txt"));
    db().exec("UPDATE SYSADM.PARTYMST SET PAR_NAME = 'KIRAN' WHERE PAR_CODE = 'K1050'");
    shown.clear();
    EXPECT_TRUE(exportSecurityRegister(s(), o, f, [&](const QString& code) { shown << code; }));
    EXPECT_EQ(shown.size(), 82);
    EXPECT_EQ(shown.first(), "K1019");
    EXPECT_EQ(exportedFiles().size(), 1106);
    EXPECT_FALSE(QFile::exists(list));
    QString k1019 = k1017;
    k1019.replace("K1017", "K1019");
    EXPECT_EQ(text(exported("SecReg_31032025_K1019.txt")), k1019);
}

TEST_P(SecurityRegisterExport, AClientOfManyRowsIsWrittenInItsPlace)
{
    // C0035 (between B002 and D004) has 20,000 movements: its text is made apart from the others'.
    db().exec("INSERT INTO SYSADM.PARTYMST (PAR_CODE, PAR_NAME) VALUES ('C0035', 'POOL')");
    auto moves = db().bulkInsert("SYSADM.DEMATLGR", {"CLIENTCD", "SCRIPCD", "DDATE", "DEBIT", "CREDIT", "SETTNO", "TRXTYPE"});
    for (int i = 0; i < 20000; ++i) moves->add({"C0035", "S1", QDate(2024, 6, 1).addDays(i % 300), 0, 1, "N2024010", "C"});
    moves->finish();

    QStringList shown;
    EXPECT_TRUE(exportSecurityRegister(s(), o, f, [&](const QString& code) { shown << code; }));
    EXPECT_EQ(shown, (QStringList{"A001", "B002", "C0035", "D004", "E005", "F006", "H008"}));
    const QString pool = text(exported("SecReg_31032025_C0035.txt"));
    EXPECT_EQ(pool.count("N2024010"), 20000);
    EXPECT_TRUE(pool.contains("Client : C0035  POOL"));
    EXPECT_FALSE(pool.contains("ASHA"));
    EXPECT_TRUE(text(exported("SecReg_31032025_D004.txt")).contains("Client : D004"));
}

TEST_P(SecurityRegisterExport, MailRunMailsEachListedClientsFile)
{
    test::SmtpTestServer server;
    db().exec("INSERT INTO SYSADM.MSGSETUP (SMTPHOST, SMTPPORT, SSL, SENDERADD) VALUES ('127.0.0.1', :P, '0', 'bo@broker.test')",
              {{"P", qint64(server.port())}});
    f.clientFolders = true;
    QStringList shown;
    EXPECT_TRUE(mailSecurityRegister(s(), o, f, [&](const QString& code) { shown << code; }));
    // B002 has only holdings from before the period, E005 no address, H008 an address of blanks.
    EXPECT_EQ(shown, (QStringList{"A001", "D004", "F006"}));
    EXPECT_EQ(exportedFiles(), (QStringList{"A001", "D004", "F006", "SecReg_31032025.csv"}));
    const auto sent = server.messages();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].recipients, QStringList{"<a@x.test>"});
    EXPECT_TRUE(sent[0].data.contains("Subject: Security Register"));
    EXPECT_TRUE(sent[0].data.contains("SecReg_31032025_A001.txt"));
    const QStringList log = text(exported("SecReg_31032025.csv")).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(log.size(), 4);
    EXPECT_TRUE(log[3].startsWith("F006,f@x.test,FARAH,")) << log[3].toStdString();
    EXPECT_TRUE(log[3].endsWith(",mail sent successfully"));
    EXPECT_EQ(ui().messageTexts(), QStringList{"File Successfully E-Mailed to Clients\n\n3 mail(s) sent without encryption, logged in " +
                                               QDir::toNativeSeparators(exported("SecReg_31032025.csv"))});
    EXPECT_EQ(ui().messages[0].title, "Message");

    // No client qualifies: said so, nothing sent, the last run's log kept.
    ui().clearShown();
    o.clients = {"B002"};
    EXPECT_TRUE(mailSecurityRegister(s(), o, f));
    EXPECT_EQ(text(exported("SecReg_31032025.csv")).split("\r\n", Qt::SkipEmptyParts), log);
    EXPECT_EQ(ui().messageTexts(), QStringList{"No client of these choices has a register to mail; nothing was sent."});
    EXPECT_EQ(server.messages().size(), 3u);
}

TAMVEX_ON_ENGINES(SecurityRegisterExport);
