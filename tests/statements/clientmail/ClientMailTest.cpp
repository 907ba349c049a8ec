// The client mail screen's work: the balance file import and its grid rows, the templates with
// the gateway password kept out of the database, and the e-mail and SMS runs whose logs say
// what really happened.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <mutex>

#include "core/SessionFixture.h"
#include "core/mail/MailRun.h"
#include "core/session/Settings.h"
#include "statements/clientmail/ClientMail.h"
#include "support/HttpTestServer.h"
#include "support/InsertRow.h"
#include "support/SmtpTestServer.h"

namespace tamvex::statements::clientmail {
namespace {

const QDate kSend(2024, 6, 15);

class ClientMail : public test::SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        for (const auto& [code, mail, mobile] : {std::tuple{"C1", "Asha.Rao@Mail.test", "9800000001"},
                                                 std::tuple{"C2", "", "9800000002"},
                                                 std::tuple{"C3", "c3@mail.test", ""}})
            test::insertRow(db(), "SYSADM.PARTYMST",
                            {{"PAR_CODE", code}, {"EMAILNO", *mail ? QVariant(mail) : QVariant()},
                             {"MOBILENOS", *mobile ? QVariant(mobile) : QVariant()}});
    }
    QString file(const QString& name, const QByteArray& text)
    {
        const QString path = tmp_.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text);
        return path;
    }
    std::vector<QStringList> logRows(const char* log)
    {
        std::vector<QStringList> out;
        Result r = db().query(QStringLiteral("SELECT CLIENTID, %1, STATUS, RESULT, NARR, DOC_TYPE, DOC_DATE FROM SYSADM.%2 ORDER BY CLIENTID")
                                  .arg(QLatin1String(QByteArray(log) == "EMAIL_LOG" ? "EMAIL_ID" : "MOBILENO"), QLatin1String(log)));
        while (r.next()) {
            QStringList row;
            for (int i = 0; i < 7; ++i) row << r.row().text(i);
            out.push_back(row);
        }
        return out;
    }
    QTemporaryDir tmp_;
    static MailRow row(const char* email, const char* code, const char* mobile = "", const char* flag = "1")
    {
        return {email, code, QStringLiteral("Name ") + code, QStringLiteral("100.50"), QStringLiteral("REF1"), mobile, flag};
    }
};

TEST_P(ClientMail, BalanceImportReplacesTheSendDateWithTheClientsAddresses)
{
    const QString path = file("bal.csv",
                              "DATE,CODE,NAME,AMT,AMT,BANK/REFNO\r\n"
                              "01-04-2024,\"C1\",O'Brien,10,1500.5,HDFC\r\n"
                              "not a date,C9,Unknown,1,2,SBI\r\n"
                              "x,,skipped,1,2,3\r\n"
                              "\r\n"
                              "02/04/2024,C3,\"Rao, 5\",6,7,ICICI,REMARK\r\n");  // fields after the sixth ignored
    for (int run = 0; run < 2; ++run) {
        const BalanceImport b = importSettofFile(s(), path, kSend, "15-06-2024");
        ASSERT_TRUE(b.done) << (ui().messages.empty() ? std::string() : ui().messages.back().text.toStdString());
        EXPECT_EQ(b.rows, 3);
        EXPECT_EQ(b.lines, 4);
        EXPECT_EQ(b.skipped, 1);
        EXPECT_EQ(b.skippedLines, QList<qint64>{4});
        // The last line that gives a date decides; a text that is no date is never taken.
        EXPECT_EQ(b.docDate, "02-04-2024");
    }
    const std::vector<MailRow> rows = settofRows(s(), kSend);
    ASSERT_EQ(rows.size(), 3u);
    const struct {
        const char *email, *code, *name, *bal, *bank, *mobile;
    } want[] = {{"asha.rao@mail.test", "C1", "O'Brien", "1500.50", "HDFC", "9800000001"},
                {"", "C9", "Unknown", "2.00", "SBI", ""},
                // A comma inside quotes stays in the field.
                {"c3@mail.test", "C3", "Rao, 5", "7.00", "ICICI", ""}};
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].email, want[i].email) << i;
        EXPECT_EQ(rows[i].code, want[i].code) << i;
        EXPECT_EQ(rows[i].name, want[i].name) << i;
        EXPECT_EQ(rows[i].bal, want[i].bal) << i;
        EXPECT_EQ(rows[i].bank, want[i].bank) << i;
        EXPECT_EQ(rows[i].mobile, want[i].mobile) << i;
    }
    // The table keeps the address as the master holds it.
    EXPECT_EQ(db().scalar("SELECT EMAILNO FROM SYSADM.SETTOF_FILE WHERE CODE = 'C1'").toString(), "Asha.Rao@Mail.test");
    // Another send date adds its own set.
    importSettofFile(s(), path, kSend.addDays(1), {});
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.SETTOF_FILE").toInt(), 6);
    // A file without a data line, or without a line that gives a row, is refused: the send
    // date keeps its rows and the document date stays as it was.
    const struct {
        QByteArray text;
        const char* said;
    } empty[] = {{"", "h.csv has no data lines: nothing was imported"},
                 {"DATE,CODE\r\n", "h.csv has no data lines: nothing was imported"},
                 {"DATE,CODE\r\n\r\n\r\n", "h.csv has no data lines: nothing was imported"},
                 {"DATE,CODE\r\nx,,a,1,2,B\r\n", "No line of the file gives a balance row: nothing was imported!\n"
                                                    "1 line read, 0 rows stored, 1 skipped (line 2)."}};
    for (const auto& e : empty) {
        ui().messages.clear();
        const BalanceImport header = importSettofFile(s(), file("h.csv", e.text), kSend, "15-06-2024");
        EXPECT_FALSE(header.done);
        EXPECT_EQ(header.docDate, "15-06-2024");
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_TRUE(ui().messages[0].text.startsWith(e.said)) << ui().messages[0].text.toStdString();
        EXPECT_EQ(ui().messages[0].title, "Validate");
        EXPECT_EQ(settofRows(s(), kSend).size(), 3u);
    }
    EXPECT_EQ(settofRows(s(), kSend.addDays(1)).size(), 3u);
}

TEST_P(ClientMail, ABadBalanceLineChangesNothing)
{
    importSettofFile(s(), file("ok.csv", "H\r\n01-04-2024,C1,A,1,2,B\r\n"), kSend, {});
    const struct {
        QByteArray text;
        const char* said;
    } cases[] = {{"H\r\n01-04-2024,C1,A,1,2,B\r\n01-04-2024,C3,A,1,abc,B\r\n", "bad.csv, line 3, Balance: \"abc\" is not a number"},
                 {"H\r\n01-04-2024,C3,A,1\r\n", "bad.csv, line 2: the line has 4 fields where its layout has 6"},
                 {"H\r\n01-04-2024,C3," + QByteArray(101, 'N') + ",1,2,B\r\n", "bad.csv, line 2, Name: \"NNNN"},
                 // A thousands comma, quoted or not; an amount beyond its column; a quote left open.
                 {"H\r\n01-04-2024,C3,A,1,\"1,234.50\",B\r\n", "bad.csv, line 2, Balance: \"1,234.50\" is not a number"},
                 {"H\r\n01-04-2024,C3,A,1,1,234.50,B\r\n", "bad.csv, line 2, Balance: \"1,234.50\" is a number written with a thousands comma"},
                 {"H\r\n01-04-2024,C3,A,12345678901234567890,2,B\r\n", "bad.csv, line 2, Amount: \"12345678901234567890\" does not fit"},
                 {"H\r\n01-04-2024,C3,A,1e5,2,B\r\n", "bad.csv, line 2, Amount: \"1e5\" is not a number"},
                 {"H\r\n01-04-2024,\"C3,A,1,2,B\r\n", "bad.csv, line 2: field 2 opens a quote that is never closed"}};
    for (const auto& c : cases) {
        ui().messages.clear();
        EXPECT_FALSE(importSettofFile(s(), file("bad.csv", c.text), kSend, {}).done);
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_TRUE(ui().messages[0].text.startsWith(c.said)) << c.said << ui().messages[0].text.toStdString();
        EXPECT_EQ(ui().messages[0].title, "Validate");
        ASSERT_EQ(settofRows(s(), kSend).size(), 1u);
    }
    ui().messages.clear();
    EXPECT_FALSE(importSettofFile(s(), tmp_.filePath("none.csv"), kSend, {}).done);
    EXPECT_EQ(ui().messages.at(0).text, "Not A valid File Name");
}

TEST_P(ClientMail, TemplatesKeepTheGatewayPasswordOutOfTheDatabase)
{
    saveTemplate(s(), Template::Body, "Dear ~name~");
    saveTemplate(s(), Template::Body, "Dear ~name~, ~bal~");
    saveTemplate(s(), Template::Body, "");
    EXPECT_EQ(loadTemplate(s(), Template::Body), "Dear ~name~, ~bal~");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.SETTOF_FILE_BODY").toInt(), 1);
    const QString api = "http://gw.test/API/SendSMS.aspx?UserID=firm&UserPassword=s3cr%et&Text=~msg~&Phone=~numb~";
    saveTemplate(s(), Template::Api, api);
    const QString stored = loadTemplate(s(), Template::Api);
    EXPECT_EQ(stored, "http://gw.test/API/SendSMS.aspx?UserID=firm&UserPassword=~pwd~&Text=~msg~&Phone=~numb~");
    EXPECT_EQ(s().settings().secret(kGatewayPasswordSetting), "s3cr%et");
    // Saving the loaded template again keeps the password.
    saveTemplate(s(), Template::Api, stored);
    EXPECT_EQ(s().settings().secret(kGatewayPasswordSetting), "s3cr%et");
    // Kept sealed in the settings file too.
    EXPECT_TRUE(Settings::secretKeys().contains(kGatewayPasswordSetting));
    QFile file(s().settings().file());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("s3cr"));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SYSADM.SETTOF_FILE_API WHERE API_STRING LIKE '%s3cr%'").toInt(), 0);
}

TEST(ClientMailText, PlaceholdersAndUrlEncoding)
{
    const MailRow r{"a@x.test", "C1", "Asha", "10.00", "HDFC", "98", "1"};
    EXPECT_EQ(fillBody("~code~/~email~/~name~/~bal~/~bank~/~bank/REFNO~/~NAME~/~name~", r),
              "C1/a@x.test/Asha/10.00/HDFC/~bank/REFNO~/~NAME~/Asha");
    const struct {
        const char* message;
        const char* encoded;
    } cases[] = {{"a b", "a%20b"},
                 {"5th & 6th", "5th%20%26%206th"},
                 {"5th %26 6th", "5th%20%26%206th"},
                 {"line1\r\nline2\nline3", "line1%0Aline2%0Aline3"},
                 {"\u0928\u092E", "%E0%A4%A8%E0%A4%AE"},
                 {"~pwd~", "~pwd~"}};
    for (const auto& c : cases)
        EXPECT_EQ(smsUrl("http://g/s?m=~msg~&p=~pwd~", "98", QString::fromUtf8(c.message), false, {}, "p&w"),
                  QStringLiteral("http://g/s?m=%1&p=p%26w").arg(QLatin1String(c.encoded)))
            << c.message;
    EXPECT_EQ(smsUrl("u?n=~numb~&t=~tid~", "+91 98", "m", true, "123", {}), "u?n=%2B91%2098&t=123");
    EXPECT_EQ(smsUrl("u?t=~tid~", "98", "m", false, "123", {}), "u?t=~tid~");
    EXPECT_TRUE(quarterlyText("15-06-2024").endsWith("transfer your ~bal~ as on 15-06-2024 to your account. SORLEN STOCK"));
    EXPECT_TRUE(quarterlyText("x").contains("5th %26 06th Jan 2023"));
}

TEST_P(ClientMail, MailRunLogsWhatTheServerDid)
{
    test::SmtpTestServer server;
    db().exec("INSERT INTO SYSADM.MSGSETUP (SMTPHOST, SMTPPORT, SSL, SENDERADD, SENDERUSER) VALUES ('127.0.0.1', :P, '0', 'bo@broker.test', 'Broker')",
              {{"P", qint64(server.port())}});
    MailRunOptions o;
    o.rows = {row("c1@mail.test", "C1"), row("", "C2"), row("c3@mail.test", "C3", "", "0")};
    o.body = "Dear ~name~, your balance is ~bal~ (~bank~).";
    o.subject = "QUATERLY SETTLEMENT";
    o.docDate = QDate(2024, 6, 30);
    o.smtp = true;
    const MailRunOutcome out = runClientMails(s(), o);
    EXPECT_TRUE(out.ran);
    EXPECT_EQ(out.sent, 2);
    EXPECT_EQ(out.failed, 1);
    const auto msgs = server.messages();
    ASSERT_EQ(msgs.size(), 2u);
    EXPECT_EQ(msgs[0].recipients, QStringList{"<c1@mail.test>"});
    EXPECT_TRUE(msgs[0].data.contains("Dear Name C1, your balance is 100.50 (REF1).")) << msgs[0].data.toStdString();
    EXPECT_TRUE(msgs[0].data.contains("XantorEmailUID:")) << msgs[0].data.toStdString();
    const std::vector<QStringList> log = logRows("EMAIL_LOG");
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].mid(0, 3), (QStringList{"C1", "c1@mail.test", "SEND"}));
    EXPECT_EQ(log[1].mid(0, 4), (QStringList{"C2", "", "FAILED", "no address"}));
    EXPECT_EQ(log[2].mid(0, 3), (QStringList{"C3", "c3@mail.test", "SEND"}));
    EXPECT_EQ(log[0][5], "QUATERLY SETTLEMENT");
    EXPECT_EQ(QDate::fromString(log[0][6].left(10), Qt::ISODate), QDate(2024, 6, 30));
    EXPECT_EQ(ui().messages.back().title, "Error");

    // A server that refuses: each row FAILED with its reply, never "SUCCESS".
    test::SmtpTestServer::Options refusing;
    refusing.refuseRecipients = true;
    test::SmtpTestServer no(refusing);
    db().exec("UPDATE SYSADM.MSGSETUP SET SMTPPORT = :P", {{"P", qint64(no.port())}});
    db().exec("DELETE FROM SYSADM.EMAIL_LOG");
    o.rows = {row("c1@mail.test", "C1")};
    EXPECT_EQ(runClientMails(s(), o).failed, 1);
    const std::vector<QStringList> refused = logRows("EMAIL_LOG");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0][2], "FAILED");
    EXPECT_TRUE(refused[0][3].contains("550")) << refused[0][3].toStdString();
    // An empty grid sends nothing and says so.
    o.rows.clear();
    runClientMails(s(), o);
    EXPECT_EQ(ui().messages.back(), (Shown{kNothingMailed, "Validate", Icon::Information}));
    // Without mail settings nothing is sent or logged.
    db().exec("DELETE FROM SYSADM.MSGSETUP");
    o.rows = {row("c1@mail.test", "C1")};
    EXPECT_FALSE(runClientMails(s(), o).ran);
    EXPECT_EQ(ui().messages.back().text, "SMTP Setting Not Completed");
    EXPECT_EQ(logRows("EMAIL_LOG").size(), 1u);
}

TEST_P(ClientMail, SmsRunWaitsForEachAnswerAndLogsIt)
{
    test::HttpTestServer server;
    std::mutex m;
    std::vector<qint64> arrivals;
    QElapsedTimer clock;
    clock.start();
    server.onRequest([&](const QString&, const QString&) {
        std::lock_guard lock(m);
        arrivals.push_back(clock.elapsed());
    });
    server.queue({200, "OK", 600, {}});
    server.queue({500, "quota exceeded", 0, {}});
    server.queue({200, "OK", 0, {}});
    s().settings().setValue(kGatewayPasswordSetting, "s3cret");
    SmsRunOptions o;
    o.rows = {row("", "C1", "9800000001"), row("", "C2", "9800000002"), row("", "C3", "", "1"), row("", "C4", "9800000004", "0"),
              row("", "C5", "9800000005")};
    o.body = "Dear ~name~ & co";
    o.urlTemplate = server.url("/API/SendSMS.aspx?UserID=firm&UserPassword=~pwd~&Phone=~numb~&Text=~msg~&tid=~tid~");
    o.tid = "777";
    o.quarterly = false;
    o.subject = "QUATERLY SETTLEMENT";
    o.docDate = QDate(2024, 6, 30);
    QStringList shown;
    std::vector<size_t> okRows;
    o.requesting = [&](const QString& url) { shown << url; };
    o.sentRow = [&](size_t i) { okRows.push_back(i); };
    const SmsRunOutcome out = runClientSms(s(), o);
    EXPECT_EQ(out.sent, 2);
    EXPECT_EQ(out.failed, 1);
    EXPECT_EQ(okRows, (std::vector<size_t>{0, 4}));
    const QStringList targets = server.targets();
    ASSERT_EQ(targets.size(), 3);
    EXPECT_EQ(targets[0], "/API/SendSMS.aspx?UserID=firm&UserPassword=s3cret&Phone=9800000001&Text=Dear%20Name%20C1%20%26%20co&tid=~tid~");
    // The second request starts only after the first (delayed) answer.
    ASSERT_EQ(arrivals.size(), 3u);
    EXPECT_GE(arrivals[1] - arrivals[0], 550);
    for (const QString& u : shown) EXPECT_FALSE(u.contains("s3cret")) << u.toStdString();
    const std::vector<QStringList> log = logRows("SMS_LOG");
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].mid(0, 3), (QStringList{"C1", "9800000001", "SEND"}));
    EXPECT_EQ(log[1].mid(0, 4), (QStringList{"C2", "9800000002", "FAILED", "HTTP 500: quota exceeded"}));
    EXPECT_EQ(log[0][4], "Dear Name C1 & co");
    for (const QStringList& l : log) EXPECT_FALSE(l.join('|').contains("s3cret"));
    EXPECT_EQ(ui().messages.back().title, "Error");

    // A gateway that is not there: FAILED with the transport's error.
    db().exec("DELETE FROM SYSADM.SMS_LOG");
    o.rows = {row("", "C1", "9800000001")};
    o.urlTemplate = "http://127.0.0.1:1/API/SendSMS.aspx?Phone=~numb~";
    EXPECT_EQ(runClientSms(s(), o).failed, 1);
    const std::vector<QStringList> closed = logRows("SMS_LOG");
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0][2], "FAILED");
    EXPECT_FALSE(closed[0][3].isEmpty());
    // A template asking for the password when none is set sends nothing.
    s().settings().setValue(kGatewayPasswordSetting, {});
    o.urlTemplate = server.url("/s?p=~pwd~&n=~numb~");
    EXPECT_FALSE(runClientSms(s(), o).ran);
    EXPECT_TRUE(ui().messages.back().text.contains(kGatewayPasswordSetting));
    // The tick puts in the quarterly text and the template id.
    s().settings().setValue(kGatewayPasswordSetting, "s3cret");
    o.quarterly = true;
    o.sendDateText = "15-06-2024";
    o.urlTemplate = server.url("/s?n=~numb~&t=~tid~");
    const SmsRunOutcome q = runClientSms(s(), o);
    EXPECT_EQ(q.body, quarterlyText("15-06-2024"));
    EXPECT_EQ(server.targets().last(), "/s?n=9800000001&t=777");
    EXPECT_EQ(ui().messages.back().text, "1 SMS sent");
}

TEST_P(ClientMail, SmsRunWithNoRowToSendSaysSoAndSendsNothing)
{
    test::HttpTestServer server;
    s().settings().setValue(kGatewayPasswordSetting, "s3cret");
    SmsRunOptions o;
    o.body = "Dear ~name~";
    o.urlTemplate = server.url("/s?p=~pwd~&n=~numb~");
    o.docDate = QDate(2024, 6, 30);
    const std::vector<std::vector<MailRow>> cases = {
        {},
        {row("", "C1", "9800000001", "0"), row("", "C2", "9800000002", "")},
        {row("", "C3", "", "1"), row("", "C4", "  ", "1")},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        o.rows = cases[i];
        ui().clearShown();
        const SmsRunOutcome out = runClientSms(s(), o);
        EXPECT_FALSE(out.ran) << i;
        EXPECT_EQ(ui().messageTexts(), QStringList{"No row is ticked with a mobile number: no SMS was sent."}) << i;
        EXPECT_EQ(ui().messages.back().title, "Validate");
        EXPECT_TRUE(server.targets().isEmpty()) << i;
        EXPECT_TRUE(logRows("SMS_LOG").empty()) << i;
    }
}

TAMVEX_ON_ENGINES(ClientMail);

}  // namespace
}  // namespace tamvex::statements::clientmail
