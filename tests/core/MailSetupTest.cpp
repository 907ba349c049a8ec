#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>

#include "SessionFixture.h"
#include "core/mail/HttpSetup.h"
#include "core/mail/MailRun.h"
#include "core/mail/MailSetup.h"
#include "platform/db/Db.h"
#include "platform/ui/ScreenRun.h"
#include "support/SmtpTestServer.h"
#include "support/TestCertificate.h"

using namespace tamvex;
using tamvex::test::SessionDbTest;
using tamvex::test::SmtpTestServer;

namespace {

class MailSetup : public SessionDbTest {
protected:
    void setup(const QVariant& host, const QVariant& port, const QVariant& ssl, const QString& user = {},
               const QString& password = {}, const QString& name = {}, const QString& address = "bo@broker.test")
    {
        db().exec("DELETE FROM SYSADM.MSGSETUP");
        db().exec("INSERT INTO SYSADM.MSGSETUP (SMTPHOST, SMTPPORT, SSL, SMTPUSER, SMTPPWD, SENDERUSER, SENDERADD)"
                  " VALUES (:H, :P, :S, :U, :W, :N, :A)",
                  {{"H", host}, {"P", port}, {"S", ssl}, {"U", user}, {"W", password}, {"N", name}, {"A", address}});
    }
};

TEST_P(MailSetup, PortAndTlsFromTheFirstRow)
{
    using Tls = MailSettings::Tls;
    struct Case {
        const char* host;
        const char* port;
        const char* ssl;
        bool complete;
        int wantPort;
        Tls tls;
    };
    const std::vector<Case> cases = {
        {"smtp.broker.test", "587", "0", true, 587, Tls::None},
        {"smtp.broker.test", "587", "", true, 587, Tls::None},
        {"smtp.broker.test", "587", "1", true, 587, Tls::StartTls},
        {"smtp.broker.test", "465", "1", true, 465, Tls::Implicit},
        {"smtp.broker.test", "465", "0", true, 465, Tls::None},
        {"smtp.broker.test", " 25 ", "2", true, 25, Tls::StartTls},
        {"smtp.broker.test", "", "1", false, 0, Tls::None},
        {"smtp.broker.test", "abc", "1", false, 0, Tls::None},
        {"smtp.broker.test", "0", "1", false, 0, Tls::None},
        {"smtp.broker.test", "70000", "1", false, 0, Tls::None},
        {"", "587", "1", false, 0, Tls::None},
    };
    for (const Case& c : cases) {
        setup(QString(c.host), QString(c.port), QString(c.ssl));
        ui().clearShown();
        const auto got = loadMailSettings(s());
        const std::string name = std::string(c.port) + "/" + c.ssl + "/" + c.host;
        ASSERT_EQ(got.has_value(), c.complete) << name;
        if (!c.complete) {
            ASSERT_EQ(ui().messages.size(), 1u) << name;
            EXPECT_EQ(ui().messages[0], (Shown{"SMTP Setting Not Completed", "Validate", Icon::Warning})) << name;
            continue;
        }
        EXPECT_TRUE(ui().messages.empty()) << name;
        EXPECT_EQ(got->host, "smtp.broker.test");
        EXPECT_EQ(got->port, c.wantPort) << name;
        EXPECT_EQ(got->tls, c.tls) << name;
    }

    db().exec("DELETE FROM SYSADM.MSGSETUP");
    ui().clearShown();
    EXPECT_FALSE(loadMailSettings(s()).has_value());
    EXPECT_EQ(ui().messageTexts(), QStringList{"SMTP Setting Not Completed"});
}

// SMTPPWD is moved into the workstation's sealed settings once and blanked; a workstation
// without it is asked for it and never sends a login without its password.
TEST_P(MailSetup, TablePasswordMovesIntoTheSettingsOnce)
{
    s().DBNAME = "PGDEMO";
    setup("smtp.broker.test", "587", "1", "backoffice", "Pw-123456");
    const auto first = loadMailSettings(s());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->password, "Pw-123456");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.MSGSETUP WHERE SMTPPWD IS NULL AND SMTPUSER = 'backoffice'").toLongLong(), 1);
    EXPECT_EQ(s().settings().secret("Mail_PGDEMO/SmtpPassword"), "Pw-123456");
    QFile file(s().settings().file());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    file.close();
    EXPECT_FALSE(written.contains("Pw-123456"));

    // The second load finds nothing to move and changes nothing.
    const auto second = loadMailSettings(s());
    ASSERT_TRUE(second);
    EXPECT_EQ(second->password, "Pw-123456");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), written);
    file.close();
    EXPECT_TRUE(ui().messages.empty());

    // Another workstation: asked for the password, then given it in clear by hand.
    QTemporaryDir otherDir;
    test::ExtraSession other(source(), otherDir.filePath("tamvex.ini"));
    other.session.DBNAME = "PGDEMO";
    EXPECT_FALSE(loadMailSettings(other.session));
    EXPECT_EQ(other.ui.messages.at(0),
              (Shown{"The SMTP password of backoffice is not set on this workstation (setting Mail_PGDEMO/SmtpPassword): no mail was sent.",
                     "Validate", Icon::Warning}));
    other.settings.setValue("Mail/SmtpPassword", "Pw-123456");  // the installation's, for every data source
    ASSERT_TRUE(loadMailSettings(other.session));
    EXPECT_EQ(loadMailSettings(other.session)->password, "Pw-123456");
    EXPECT_TRUE(other.settings.value("Mail/SmtpPassword").startsWith("enc:v1:"));
}

// A login without SSL requires STARTTLS unless Mail/AllowPlainAuth=true; the run says which.
TEST_P(MailSetup, ALoginWithoutTlsRequiresStartTlsUnlessAllowed)
{
    using Tls = MailSettings::Tls;
    struct Case {
        const char* user;
        const char* port;
        const char* ssl;
        const char* allowPlainAuth;
        Tls tls;
        const char* transport;
    };
    const std::vector<Case> cases = {
        {"backoffice", "587", "0", "", Tls::StartTls, "sent over TLS"},
        {"backoffice", "587", "", "", Tls::StartTls, "sent over TLS"},
        {"backoffice", "587", "0", "yes", Tls::StartTls, "sent over TLS"},
        {"backoffice", "587", "0", "true", Tls::None, "sent without encryption (Mail/AllowPlainAuth)"},
        {"backoffice", "587", "0", " TRUE ", Tls::None, "sent without encryption (Mail/AllowPlainAuth)"},
        {"backoffice", "587", "1", "true", Tls::StartTls, "sent over TLS"},
        {"backoffice", "465", "1", "", Tls::Implicit, "sent over TLS"},
        {"", "25", "0", "", Tls::None, "sent without encryption"},
        {"", "25", "0", "true", Tls::None, "sent without encryption"},
    };
    for (const Case& c : cases) {
        const std::string name = std::string(c.user) + "/" + c.port + "/" + c.ssl + "/" + c.allowPlainAuth;
        s().settings().setValue("Mail/AllowPlainAuth", c.allowPlainAuth);
        setup("smtp.broker.test", QString(c.port), QString(c.ssl), c.user, "Pw-123456");
        const auto got = loadMailSettings(s());
        ASSERT_TRUE(got) << name;
        EXPECT_EQ(effectiveTls(*got), c.tls) << name;
        EXPECT_EQ(transportText(*got), c.transport) << name;
    }
}

TEST_P(MailSetup, LoginSenderAndTimeOut)
{
    setup("smtp.broker.test", "587", "1", "backoffice", "Pw-123456", "Meridian Back Office");
    auto got = loadMailSettings(s());
    ASSERT_TRUE(got);
    EXPECT_EQ(got->user, "backoffice");
    EXPECT_EQ(got->password, "Pw-123456");
    EXPECT_EQ(got->from, "Meridian Back Office <bo@broker.test>");
    EXPECT_EQ(got->timeoutSeconds, 60);

    s().settings().setValue("Mail/TimeoutSeconds", "15");
    setup("smtp.broker.test", "587", "1", {}, {}, "Shah, Ravi \"Desk\"");
    got = loadMailSettings(s());
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->user.isEmpty());  // no login
    EXPECT_EQ(got->from, "\"Shah, Ravi \\\"Desk\\\"\" <bo@broker.test>");
    EXPECT_EQ(Mailer::addressOf(got->from), "bo@broker.test");
    EXPECT_EQ(got->timeoutSeconds, 15);

    setup("smtp.broker.test", "587", "1");
    EXPECT_EQ(loadMailSettings(s())->from, "bo@broker.test");  // no name

    s().settings().setValue("Mail/TimeoutSeconds", "soon");
    EXPECT_EQ(loadMailSettings(s())->timeoutSeconds, 60);

    EXPECT_EQ(httpOptions(s().settings()).timeoutSeconds, 30);
    s().settings().setValue("Http/TimeoutSeconds", "5");
    EXPECT_EQ(httpOptions(s().settings()).timeoutSeconds, 5);
}

// A run of mails against the local server: counts, the first reason, a log row per mail
// written on the session's connection on the calling thread, and no password anywhere.
TEST_P(MailSetup, RunSendsOneAfterTheOtherAndReportsTheFirstFailure)
{
    SmtpTestServer server({"PLAIN LOGIN", "Pw-123456", false});
    s().settings().setValue("Mail/AllowPlainAuth", "true");  // the local server speaks no TLS
    setup("127.0.0.1", QString::number(server.port()), "0", "backoffice", "Pw-123456", "Back Office");
    const auto settings = loadMailSettings(s());
    ASSERT_TRUE(settings);
    s().db().exec("CREATE TABLE SYSADM.MAIL_TEST_LOG (N INTEGER, EMAIL_ID VARCHAR(50), STATUS VARCHAR(10))");

    std::vector<OutgoingMail> mails(4);
    mails[0].message.to = {"a@client.test"};
    mails[1].message.to = {"not an address"};
    mails[2].message.to = {"c@client.test"};
    mails[2].outlookRules = true;  // empty subject sent as "None"
    mails[3].message.to = {""};
    for (auto& m : mails) m.message.body = "Balance";
    mails[0].message.subject = "Statement";
    mails[0].message.headers = {{"XantorEmailUID", ""}};

    QThread* const caller = QThread::currentThread();
    std::vector<size_t> order;
    const MailRunResult run = sendMails(ui(), *settings, mails, [&](size_t i, const MailResult& r) {
        EXPECT_EQ(QThread::currentThread(), caller);
        order.push_back(i);
        s().db().exec("INSERT INTO SYSADM.MAIL_TEST_LOG (N, EMAIL_ID, STATUS) VALUES (:N, :E, :S)",
                      {{"N", qint64(i)}, {"E", mails[i].message.to.join(";")}, {"S", r.sent ? "SEND" : "FAILED"}});
    });
    EXPECT_EQ(order, (std::vector<size_t>{0, 1, 2, 3}));
    EXPECT_EQ(run.sent, 2);
    EXPECT_EQ(run.failed, 2);
    EXPECT_FALSE(run.allSent());
    EXPECT_TRUE(run.firstFailure.contains("not an address")) << run.firstFailure.toStdString();
    ASSERT_EQ(run.results.size(), 4u);
    EXPECT_TRUE(run.results[0].sent);
    EXPECT_TRUE(run.results[2].sent);
    EXPECT_EQ(ui().progressTotal, 4);
    EXPECT_EQ(ui().progressDone, 4);
    EXPECT_FALSE(ui().progressOpen);

    const auto got = server.messages();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].recipients, QStringList{"<a@client.test>"});
    EXPECT_TRUE(got[0].data.contains("\r\nXantorEmailUID:\r\n"));
    EXPECT_TRUE(got[1].data.contains("\r\nSubject: None\r\n"));
    const auto logged = db().rows("SELECT N, STATUS FROM SYSADM.MAIL_TEST_LOG ORDER BY N");
    ASSERT_EQ(logged.size(), 4u);
    EXPECT_EQ(logged[1].text("STATUS"), "FAILED");
    EXPECT_EQ(logged[2].text("STATUS"), "SEND");

    ui().clearShown();
    reportMailRun(ui(), run, "SUCCESS");
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].title, "Error");
    EXPECT_TRUE(ui().messages[0].text.startsWith("2 of 4 mails sent, 2 not sent.")) << ui().messages[0].text.toStdString();
    EXPECT_TRUE(ui().messages[0].text.contains("not an address"));
    EXPECT_TRUE(ui().messages[0].text.endsWith("\n2 mail(s) sent without encryption (Mail/AllowPlainAuth).")) << ui().messages[0].text.toStdString();

    ui().clearShown();
    reportMailRun(ui(), sendMails(ui(), *settings, {mails[0]}), "SUCCESS");
    EXPECT_EQ(ui().messageTexts(), QStringList{"SUCCESS\n\n1 mail(s) sent without encryption (Mail/AllowPlainAuth)."});

    // A refused login: the reason is the server's, the password stays out of it.
    setup("127.0.0.1", QString::number(server.port()), "0", "backoffice", "Wrong-pass-9");
    const MailRunResult refused = sendMails(ui(), *loadMailSettings(s()), {mails[0]});
    EXPECT_EQ(refused.failed, 1);
    EXPECT_TRUE(refused.firstFailure.contains("535")) << refused.firstFailure.toStdString();
    ui().clearShown();
    reportMailRun(ui(), refused, "SUCCESS");
    EXPECT_FALSE(ui().messages.at(0).text.contains("Wrong-pass-9"));

    ui().clearShown();
    const MailRunResult none = sendMails(ui(), *settings, {});
    reportMailRun(ui(), none, "SUCCESS");
    EXPECT_EQ(ui().messages.at(0), (Shown{kNothingMailed, "Validate", Icon::Information}));
}

// The firm's own authority, or the server's pinned key, from the workstation's settings: the
// data source's own group first. A file that is not there sends nothing.
TEST_P(MailSetup, TheServersAuthorityAndKeyComeFromTheSettings)
{
    QTemporaryDir dir;
    const auto certificate = tamvex::test::makeTestCertificate(dir.path(), "firm-ca", "IP:127.0.0.1");
    setup("smtp.broker.test", "587", "1");
    EXPECT_TRUE(loadMailSettings(s())->caFile.isEmpty());
    s().DBNAME = "FIRM";
    s().settings().setValue("Mail/CaFile", dir.filePath("missing.pem"));
    s().settings().setValue("Mail_FIRM/CaFile", certificate.certificateFile);
    s().settings().setValue("Mail/PinnedKey", "sha256//abc=");
    auto got = loadMailSettings(s());
    ASSERT_TRUE(got);
    EXPECT_EQ(got->caFile, certificate.certificateFile);
    EXPECT_EQ(got->pinnedKey, "sha256//abc=");

    s().DBNAME = "OTHER";
    ui().clearShown();
    EXPECT_FALSE(loadMailSettings(s()));
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_TRUE(ui().messages[0].text.contains(QDir::toNativeSeparators(dir.filePath("missing.pem")) + " (setting Mail/CaFile) does not exist"))
        << ui().messages[0].text.toStdString();
}

// A mail refused for its recipient names the client it was for; a server whose certificate is
// not trusted names the settings that trust it; a password sealed under a lost key file names
// the key file.
TEST_P(MailSetup, AFailureNamesTheClientTheCertificateOrTheLostKey)
{
    SmtpTestServer refusing({"PLAIN LOGIN", {}, true});
    setup("127.0.0.1", QString::number(refusing.port()), "0");
    std::vector<OutgoingMail> mails(1);
    mails[0].message.to = {"Ravi <ravi@client.test>"};
    mails[0].client = "C104";
    MailRunResult run = sendMails(ui(), *loadMailSettings(s()), mails);
    EXPECT_EQ(run.failed, 1);
    EXPECT_TRUE(run.firstFailure.startsWith("client C104 (ravi@client.test): ")) << run.firstFailure.toStdString();
    EXPECT_TRUE(run.firstFailure.contains("550")) << run.firstFailure.toStdString();

    QTemporaryDir dir;
    const auto certificate = tamvex::test::makeTestCertificate(dir.path(), "mail", "IP:127.0.0.1");
    SmtpTestServer::Options tls;
    tls.tls = SmtpTestServer::Options::Tls::StartTls;
    tls.certificateFile = certificate.certificateFile;
    tls.keyFile = certificate.keyFile;
    SmtpTestServer secured(tls);
    setup("127.0.0.1", QString::number(secured.port()), "1");
    run = sendMails(ui(), *loadMailSettings(s()), mails);
    EXPECT_TRUE(run.firstFailure.endsWith(QString("\n") + kTrustMailServerText)) << run.firstFailure.toStdString();
    s().settings().setValue("Mail/CaFile", certificate.certificateFile);
    EXPECT_EQ(sendMails(ui(), *loadMailSettings(s()), mails).sent, 1);

    // The key file lost while the program was closed: the next one's settings cannot open it.
    s().settings().setSecret(smtpPasswordKey(), "Pw-123456");
    ASSERT_TRUE(QFile::remove(s().settings().keyFile()));
    setup("127.0.0.1", QString::number(secured.port()), "1", "backoffice");
    const auto next = extraSession();
    EXPECT_FALSE(loadMailSettings(next->session));
    ASSERT_EQ(next->ui.messages.size(), 1u);
    const QString said = next->ui.messages[0].text;
    EXPECT_TRUE(said.startsWith("The SMTP password of backoffice is sealed in ")) << said.toStdString();
    EXPECT_TRUE(said.contains("under the key file " + QDir::toNativeSeparators(next->settings.keyFile()) + ", which is missing"))
        << said.toStdString();
    EXPECT_TRUE(said.endsWith(" No mail was sent.")) << said.toStdString();
}

// What a run says for each outcome: success only when a mail went and none failed.
TEST(MailRunReport, SaysWhatTheRunDid)
{
    const auto result = [](int sent, int failed) {
        MailRunResult r;
        r.sent = sent;
        r.failed = failed;
        r.transport = "sent over TLS";
        if (failed > 0) r.firstFailure = "550 no such user";
        return r;
    };
    struct Case {
        const char* what;
        MailRunResult run;
        QString success;
        Shown want;
    };
    const std::vector<Case> cases = {
        {"sent only", result(2, 0), "SUCCESS", {"SUCCESS\n\n2 mail(s) sent over TLS.", applicationTitle(), Icon::Information}},
        {"sent only, no text of its own", result(1, 0), QString(), {"1 mail(s) sent over TLS.", applicationTitle(), Icon::Information}},
        {"failed only", result(0, 3), "SUCCESS",
         {"0 of 3 mails sent, 3 not sent.\nFirst failure: 550 no such user", "Error", Icon::Critical}},
        {"both", result(1, 1), "SUCCESS",
         {"1 of 2 mails sent, 1 not sent.\nFirst failure: 550 no such user\n1 mail(s) sent over TLS.", "Error", Icon::Critical}},
        {"none", result(0, 0), "SUCCESS", {kNothingMailed, "Validate", Icon::Information}},
        {"none, no text of its own", result(0, 0), QString(), {kNothingMailed, "Validate", Icon::Information}},
    };
    for (const Case& c : cases) {
        ScriptedUi ui;
        reportMailRun(ui, c.run, c.success);
        ASSERT_EQ(ui.messages.size(), 1u) << c.what;
        EXPECT_EQ(ui.messages[0], c.want) << c.what << ": " << ui.messages[0].text.toStdString();
    }
}

TEST_P(MailSetup, ClosingTheScreenStopsTheRunAfterTheMailUnderWay)
{
    SmtpTestServer server;
    setup("127.0.0.1", QString::number(server.port()), "0");
    const auto settings = loadMailSettings(s());
    ASSERT_TRUE(settings);
    std::vector<OutgoingMail> mails(5);
    for (auto& m : mails) m.message.to = {"a@client.test"};
    QWidget screen;
    ScreenRun run(&screen);
    ui().duringStep = [&](qint64 done) {
        if (done == 1) ScreenRun::requestStop(&screen);
    };
    size_t reported = 0;
    EXPECT_THROW(sendMails(ui(), *settings, mails, [&](size_t, const MailResult&) { ++reported; }), RunStopped);
    // The mail that was under way when the stop came still went, and was reported.
    EXPECT_GE(reported, 1u);
    EXPECT_LE(reported, 2u);
    EXPECT_EQ(server.messages().size(), reported);
    EXPECT_FALSE(ui().progressOpen);
}

TAMVEX_ON_ENGINES(MailSetup);

}  // namespace
