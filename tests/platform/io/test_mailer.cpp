#include <gtest/gtest.h>

#include "support/TestCertificate.h"
#include "platform/io/Mailer.h"
#include "support/SmtpTestServer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <map>
#include <mutex>

using namespace tamvex;
using tamvex::test::SmtpTestServer;

namespace {

// A MIME entity split into unfolded headers (names lower-cased) and its content.
struct Part {
    std::map<QString, QString> headers;
    QByteArray content;
    QString header(const QString& name) const
    {
        auto it = headers.find(name.toLower());
        return it == headers.end() ? QString() : it->second;
    }
};

Part parseEntity(const QByteArray& raw)
{
    Part p;
    const qsizetype split = raw.indexOf("\r\n\r\n");
    const QByteArray head = split < 0 ? raw : raw.left(split);
    p.content = split < 0 ? QByteArray() : raw.mid(split + 4);
    QString name;
    for (const QByteArray& line : head.split('\n')) {
        QString l = QString::fromUtf8(line);
        if (l.endsWith('\r'))
            l.chop(1);
        if ((l.startsWith(' ') || l.startsWith('\t')) && !name.isEmpty()) {
            p.headers[name] += l;
            continue;
        }
        const qsizetype colon = l.indexOf(':');
        if (colon <= 0)
            continue;
        name = l.left(colon).toLower();
        p.headers[name] = l.mid(colon + 1).trimmed();
    }
    return p;
}

std::vector<Part> parts(const Part& message)
{
    const QRegularExpression re("boundary=\"([^\"]+)\"");
    const auto m = re.match(message.header("content-type"));
    if (!m.hasMatch())
        return {};
    const QByteArray delim = "--" + m.captured(1).toLatin1();
    std::vector<Part> out;
    const QList<QByteArray> lines = message.content.split('\n');
    QByteArray cur;
    bool inPart = false;
    for (QByteArray line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line == delim || line == delim + "--") {
            if (inPart)
                out.push_back(parseEntity(cur));
            cur.clear();
            inPart = line == delim;
            continue;
        }
        if (inPart)
            cur += line + "\r\n";
    }
    return out;
}

QByteArray decoded(const Part& p)
{
    if (p.header("content-transfer-encoding").compare("base64", Qt::CaseInsensitive) == 0)
        return QByteArray::fromBase64(p.content);
    return p.content;
}

// "=?UTF-8?B?...?=" words back to text; white space between two words is dropped.
QString decodeWords(const QString& header)
{
    const QRegularExpression re("=\\?UTF-8\\?B\\?([^?]*)\\?=");
    QString out;
    qsizetype last = 0;
    bool previousWasWord = false;
    auto it = re.globalMatch(header);
    while (it.hasNext()) {
        const auto m = it.next();
        const QString gap = header.mid(last, m.capturedStart() - last);
        if (!(previousWasWord && gap.trimmed().isEmpty()))
            out += gap;
        out += QString::fromUtf8(QByteArray::fromBase64(m.captured(1).toLatin1()));
        last = m.capturedEnd();
        previousWasWord = true;
    }
    return out + header.mid(last);
}

// Collects every log line while alive.
class LogCapture {
public:
    LogCapture() { previous_ = qInstallMessageHandler(&LogCapture::handler); }
    ~LogCapture() { qInstallMessageHandler(previous_); }
    QString text() const
    {
        std::lock_guard lock(mutex());
        return lines().join('\n');
    }

private:
    static QStringList& lines()
    {
        static QStringList l;
        return l;
    }
    static std::mutex& mutex()
    {
        static std::mutex m;
        return m;
    }
    static void handler(QtMsgType, const QMessageLogContext&, const QString& msg)
    {
        std::lock_guard lock(mutex());
        lines() << msg;
    }
    QtMessageHandler previous_ = nullptr;
};

MailSettings localSettings(int port)
{
    MailSettings s;
    s.host = "127.0.0.1";
    s.port = port;
    s.tls = MailSettings::Tls::None;
    s.user = "backoffice";
    s.password = "S3cret-pass!";
    s.allowPlainLogin = true;  // the local server speaks no TLS
    s.from = "Back Office <bo@broker.test>";
    s.timeoutSeconds = 10;
    return s;
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

}  // namespace

class MailerSend : public ::testing::TestWithParam<const char*> {};

TEST_P(MailerSend, MessageWithAttachmentArrives)
{
    SmtpTestServer server({GetParam(), "S3cret-pass!", false});
    ASSERT_GT(server.port(), 0);
    QTemporaryDir dir;
    QByteArray bytes;
    for (int i = 0; i < 5000; ++i)
        bytes += char(i * 7 % 256);
    const QString attachment = writeFile(dir, "A001 statement.pdf", bytes);

    MailMessage m;
    m.to = {"a@client.test", "Ravi Shah <b@client.test>"};
    m.cc = {"c@client.test"};
    m.subject = "Margin statement 31-03-2024";
    m.body = "Dear client,\n.a line that starts with a dot\nRegards";
    m.attachments = {attachment};

    LogCapture log;
    const MailResult r = Mailer(localSettings(server.port())).send(m);
    ASSERT_TRUE(r.sent) << r.error.toStdString();
    EXPECT_TRUE(r.error.isEmpty());

    const auto got = server.messages();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].authMechanism, QString(GetParam()).section(' ', 0, 0));
    EXPECT_EQ(got[0].user, "backoffice");
    EXPECT_EQ(got[0].password, "S3cret-pass!");
    EXPECT_EQ(got[0].mailFrom, "<bo@broker.test>");
    EXPECT_EQ(got[0].recipients, (QStringList{"<a@client.test>", "<b@client.test>", "<c@client.test>"}));

    const Part msg = parseEntity(got[0].data);
    EXPECT_EQ(msg.header("subject"), "Margin statement 31-03-2024");
    EXPECT_EQ(msg.header("from"), "Back Office <bo@broker.test>");
    EXPECT_TRUE(msg.header("to").contains("a@client.test"));
    EXPECT_TRUE(msg.header("to").contains("Ravi Shah <b@client.test>"));
    EXPECT_EQ(msg.header("cc"), "c@client.test");
    EXPECT_FALSE(msg.header("date").isEmpty());
    EXPECT_FALSE(msg.header("message-id").isEmpty());

    const auto ps = parts(msg);
    ASSERT_EQ(ps.size(), 2u);
    EXPECT_TRUE(ps[0].header("content-type").startsWith("text/plain"));
    EXPECT_EQ(decoded(ps[0]), QByteArray("Dear client,\r\n.a line that starts with a dot\r\nRegards\r\n"));
    EXPECT_TRUE(ps[1].header("content-disposition").contains("filename=\"A001 statement.pdf\""))
        << ps[1].header("content-disposition").toStdString();
    EXPECT_EQ(decoded(ps[1]), bytes);

    const QString logs = log.text();
    EXPECT_TRUE(logs.contains("Mailer: sent")) << logs.toStdString();
    EXPECT_FALSE(logs.contains("S3cret-pass!"));
    EXPECT_FALSE(logs.contains(QByteArray("backoffice\0S3cret-pass!", 23).toBase64()));
}

INSTANTIATE_TEST_SUITE_P(Auth, MailerSend, ::testing::Values("PLAIN LOGIN", "LOGIN"));

TEST(Mailer, UnicodeSubjectBodyAndFileName)
{
    SmtpTestServer server;
    QTemporaryDir dir;
    const QString attachment = writeFile(dir, QString::fromUtf8("Shāh ₹.txt"), "x");
    MailMessage m;
    m.to = {QString::fromUtf8("Shāh <s@client.test>")};
    m.subject = QString::fromUtf8("Statement ₹ 1,00,000 for Shāh and a long tail of words to fold the header");
    m.body = QString::fromUtf8("Balance ₹ 5\n");
    m.attachments = {attachment};
    MailSettings s = localSettings(server.port());
    s.user.clear();  // no login
    ASSERT_TRUE(Mailer(s).send(m).sent);

    const auto got = server.messages();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(got[0].authMechanism.isEmpty());
    const Part msg = parseEntity(got[0].data);
    EXPECT_EQ(decodeWords(msg.header("subject")), m.subject) << msg.header("subject").toStdString();
    EXPECT_EQ(decodeWords(msg.header("to")), m.to[0]);
    for (const QByteArray& line : got[0].data.split('\n'))
        EXPECT_LE(line.size(), 998);
    const auto ps = parts(msg);
    ASSERT_EQ(ps.size(), 2u);
    EXPECT_EQ(QString::fromUtf8(decoded(ps[0])), QString::fromUtf8("Balance ₹ 5\r\n"));
    const QRegularExpression name("filename\\*=UTF-8''([^;\\s]+)");
    const auto match = name.match(ps[1].header("content-disposition"));
    ASSERT_TRUE(match.hasMatch()) << ps[1].header("content-disposition").toStdString();
    EXPECT_EQ(QString::fromUtf8(QByteArray::fromPercentEncoding(match.captured(1).toLatin1())),
              QString::fromUtf8("Shāh ₹.txt"));
    EXPECT_EQ(decoded(ps[1]), QByteArray("x"));
}

TEST(Mailer, RefusedRecipientIsAFailureWithTheServersText)
{
    SmtpTestServer server({"PLAIN", {}, true});
    MailMessage m;
    m.to = {"nobody@client.test"};
    m.subject = "x";
    m.body = "y";
    LogCapture log;
    const MailResult r = Mailer(localSettings(server.port())).send(m);
    EXPECT_FALSE(r.sent);
    EXPECT_TRUE(r.error.contains("550")) << r.error.toStdString();
    EXPECT_TRUE(r.error.contains("Recipient address rejected")) << r.error.toStdString();
    EXPECT_TRUE(server.messages().empty());
    EXPECT_TRUE(log.text().contains("NOT sent")) << log.text().toStdString();
}

TEST(Mailer, RefusedLoginIsAFailureAndHidesThePassword)
{
    SmtpTestServer server({"PLAIN LOGIN", "other-password", false});
    MailMessage m;
    m.to = {"a@client.test"};
    m.subject = "x";
    LogCapture log;
    const MailResult r = Mailer(localSettings(server.port())).send(m);
    EXPECT_FALSE(r.sent);
    EXPECT_TRUE(r.error.contains("535")) << r.error.toStdString();
    EXPECT_FALSE(r.error.contains("S3cret-pass!"));
    EXPECT_FALSE(log.text().contains("S3cret-pass!"));
    EXPECT_TRUE(server.messages().empty());
}

TEST(Mailer, FailsBeforeConnecting)
{
    SmtpTestServer server;
    QTemporaryDir dir;
    const MailSettings s = localSettings(server.port());
    struct Case {
        const char* name;
        MailMessage message;
        MailSettings settings;
    };
    MailSettings noHost = s;
    noHost.host.clear();
    MailSettings badFrom = s;
    badFrom.from = "nobody";
    const std::vector<Case> cases = {
        {"no recipient", {{}, {}, "s", "b", {}}, s},
        {"bad recipient", {{"a@x.test\r\nRCPT TO:<b@y.test>"}, {}, "s", "b", {}}, s},
        {"missing attachment", {{"a@x.test"}, {}, "s", "b", {dir.filePath("gone.pdf")}}, s},
        {"no host", {{"a@x.test"}, {}, "s", "b", {}}, noHost},
        {"bad sender", {{"a@x.test"}, {}, "s", "b", {}}, badFrom},
    };
    for (const Case& c : cases) {
        const MailResult r = Mailer(c.settings).send(c.message);
        EXPECT_FALSE(r.sent) << c.name;
        EXPECT_FALSE(r.error.isEmpty()) << c.name;
    }
    EXPECT_EQ(server.sessions(), 0);
}

TEST(Mailer, NoServerListening)
{
    int port = 0;
    {
        SmtpTestServer gone;
        port = gone.port();
    }
    MailMessage m;
    m.to = {"a@client.test"};
    const MailResult r = Mailer(localSettings(port)).send(m);
    EXPECT_FALSE(r.sent);
    EXPECT_FALSE(r.error.isEmpty());
}

TEST(Mailer, HeadersCannotBeInjected)
{
    MailMessage m;
    m.to = {"a@client.test"};
    m.subject = "Statement\r\nBcc: spy@evil.test";
    m.body = "b";
    const QByteArray raw = Mailer(localSettings(25)).compose(m);
    const Part msg = parseEntity(raw);
    EXPECT_TRUE(msg.header("bcc").isEmpty());
    EXPECT_EQ(msg.header("subject"), "Statement Bcc: spy@evil.test");
}

TEST(Mailer, SplitAddresses)
{
    struct Case {
        QString line;
        QStringList out;
    };
    const std::vector<Case> cases = {
        {"a@x.test", {"a@x.test"}},
        {"a@x.test; b@y.test", {"a@x.test", "b@y.test"}},
        {" a@x.test ,b@y.test;;", {"a@x.test", "b@y.test"}},
        {"\"Shah, Ravi\" <r@x.test>; c@z.test", {"\"Shah, Ravi\" <r@x.test>", "c@z.test"}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Mailer::splitAddresses(c.line), c.out) << c.line.toStdString();
    EXPECT_EQ(Mailer::addressOf("\"Shah, Ravi\" <r@x.test>"), "r@x.test");
    EXPECT_EQ(Mailer::addressOf(" r@x.test "), "r@x.test");
}

TEST(SendOutlookMail, SendsWithOrWithoutAttachment)
{
    SmtpTestServer server;
    QTemporaryDir dir;
    const MailSettings s = localSettings(server.port());
    const QString file = writeFile(dir, "MARGIN.csv", "a,b\r\n");

    MailResult r = SendOutlookMail(s, "a@client.test;b@client.test", file, "Margin", "See attached");
    ASSERT_TRUE(r.sent) << r.error.toStdString();
    EXPECT_TRUE(r.warnings.isEmpty());

    r = SendOutlookMail(s, "a@client.test", "", "No file", "Body");  // no attachment tried
    ASSERT_TRUE(r.sent);
    EXPECT_TRUE(r.warnings.isEmpty());

    r = SendOutlookMail(s, "a@client.test", dir.filePath("missing.csv"), "Missing file", "Body");
    ASSERT_TRUE(r.sent);  // sent without the attachment, and said so
    ASSERT_EQ(r.warnings.size(), 1);
    EXPECT_TRUE(r.warnings[0].contains("missing.csv"));

    const auto got = server.messages();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].recipients, (QStringList{"<a@client.test>", "<b@client.test>"}));
    const auto ps = parts(parseEntity(got[0].data));
    ASSERT_EQ(ps.size(), 2u);
    EXPECT_TRUE(ps[1].header("content-disposition").contains("MARGIN.csv"));
    EXPECT_EQ(decoded(ps[1]), QByteArray("a,b\r\n"));
    for (int i : {1, 2}) {
        const Part msg = parseEntity(got[size_t(i)].data);
        EXPECT_TRUE(msg.header("content-type").startsWith("text/plain")) << i;
        EXPECT_EQ(decoded(msg), QByteArray("Body\r\n")) << i;
    }
}

TEST(SendOutlookMail, RefusedSendIsReported)
{
    SmtpTestServer server({"PLAIN", {}, true});
    const MailResult r = SendOutlookMail(localSettings(server.port()), "a@client.test", "", "s", "b");
    EXPECT_FALSE(r.sent);
    EXPECT_TRUE(r.error.contains("550"));
}

// What each kind of server answer makes of a send: the status recorded is the real one.
TEST(Mailer, SendStatusFromTheServer)
{
    struct Case {
        const char* name;
        SmtpTestServer::Options server;
        MailSettings::Tls tls;
        bool sent;
        const char* reason;  // part of the error
    };
    const std::vector<Case> cases = {
        {"accepted", {}, MailSettings::Tls::None, true, ""},
        {"refused recipient", {"PLAIN", {}, true}, MailSettings::Tls::None, false, "550"},
        {"server gone at DATA", {"PLAIN", {}, false, false, "DATA"}, MailSettings::Tls::None, false, ""},
        {"no answer", {"PLAIN", {}, false, true}, MailSettings::Tls::None, false, "timed out"},
        {"STARTTLS required, not offered", {}, MailSettings::Tls::StartTls, false, "STARTTLS"},
    };
    for (const Case& c : cases) {
        SmtpTestServer server(c.server);
        MailSettings s = localSettings(server.port());
        s.tls = c.tls;
        s.timeoutSeconds = 1;
        MailMessage m;
        m.to = {"a@client.test"};
        m.subject = "Status";
        m.body = "b";
        LogCapture log;
        QElapsedTimer clock;
        clock.start();
        const MailResult r = Mailer(s).send(m);
        EXPECT_LT(clock.elapsed(), 5000) << c.name;
        EXPECT_EQ(r.sent, c.sent) << c.name << ": " << r.error.toStdString();
        EXPECT_EQ(server.messages().size(), c.sent ? 1u : 0u) << c.name;
        EXPECT_EQ(server.sessions(), 1) << c.name;
        if (!c.sent) {
            EXPECT_FALSE(r.error.isEmpty()) << c.name;
            EXPECT_TRUE(r.error.contains(c.reason, Qt::CaseInsensitive)) << c.name << ": " << r.error.toStdString();
            EXPECT_FALSE(r.untrusted) << c.name;  // refused for another reason than the certificate
            EXPECT_TRUE(log.text().contains("NOT sent")) << c.name;
        }
        EXPECT_FALSE(r.error.contains("S3cret-pass!")) << c.name;
        EXPECT_FALSE(log.text().contains("S3cret-pass!")) << c.name;
    }
}

TEST(Mailer, ExtraHeaderFields)
{
    SmtpTestServer server;
    MailMessage m;
    m.to = {"a@client.test"};
    m.subject = "Balance";
    m.body = "b";
    m.headers = {{"XantorEmailUID", ""}, {"X-Batch", "B7"}};
    ASSERT_TRUE(Mailer(localSettings(server.port())).send(m).sent);
    const auto got = server.messages();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(got[0].data.contains("\r\nXantorEmailUID:\r\n")) << got[0].data.toStdString();
    EXPECT_EQ(parseEntity(got[0].data).header("x-batch"), "B7");

    // A line break or a name that is no field name never reaches the wire.
    const std::vector<std::pair<QString, QString>> refused = {
        {"XantorEmailUID", "1\r\nBcc: spy@evil.test"}, {"X-A", "1\n2"}, {"Bcc\r\nX", "1"}, {"X A", "1"}, {"X:A", "1"}, {"", "1"}};
    for (const auto& h : refused) {
        m.headers = {h};
        const MailResult r = Mailer(localSettings(server.port())).send(m);
        EXPECT_FALSE(r.sent) << h.first.toStdString();
        EXPECT_TRUE(r.error.contains("header field")) << r.error.toStdString();
    }
    EXPECT_EQ(server.sessions(), 1);
}

TEST(SendOutlookMail, EmptySubjectIsNoneAndMissingFilesAreLeftOut)
{
    SmtpTestServer server;
    QTemporaryDir dir;
    const QString file = writeFile(dir, "DEBIT.txt", "x");
    MailMessage m;
    m.to = {"a@client.test"};
    m.attachments = {dir.filePath("gone1.pdf"), file, "", dir.filePath("gone2.pdf")};
    const MailResult r = SendOutlookMail(localSettings(server.port()), m);
    ASSERT_TRUE(r.sent) << r.error.toStdString();
    ASSERT_EQ(r.warnings.size(), 2);
    EXPECT_TRUE(r.warnings[0].contains("gone1.pdf"));
    EXPECT_TRUE(r.warnings[1].contains("gone2.pdf"));
    const auto got = server.messages();
    ASSERT_EQ(got.size(), 1u);
    const Part msg = parseEntity(got[0].data);
    EXPECT_EQ(msg.header("subject"), "None");
    const auto ps = parts(msg);
    ASSERT_EQ(ps.size(), 2u);
    EXPECT_TRUE(ps[1].header("content-disposition").contains("DEBIT.txt"));

    // The four-argument form follows the same rules.
    ASSERT_TRUE(SendOutlookMail(localSettings(server.port()), "a@client.test", "", "", "b").sent);
    EXPECT_EQ(parseEntity(server.messages().at(1).data).header("subject"), "None");
}

// A login never goes over plain SMTP unless allowed: without TLS it requires STARTTLS.
TEST(Mailer, ALoginWithoutTlsRequiresStartTlsUnlessAllowed)
{
    using ServerTls = SmtpTestServer::Options::Tls;
    QTemporaryDir dir;
    const auto certificate = tamvex::test::makeTestCertificate(dir.path(), "local", "IP:127.0.0.1");
    struct Case {
        const char* name;
        bool login;
        bool allowPlainLogin;
        ServerTls server;
        MailSettings::Tls used;
        bool sent;
        bool encrypted;
    };
    const std::vector<Case> cases = {
        {"login, plain server", true, false, ServerTls::None, MailSettings::Tls::StartTls, false, false},
        {"login, server with STARTTLS", true, false, ServerTls::StartTls, MailSettings::Tls::StartTls, true, true},
        {"login allowed in clear", true, true, ServerTls::None, MailSettings::Tls::None, true, false},
        {"no login, plain server", false, false, ServerTls::None, MailSettings::Tls::None, true, false},
    };
    for (const Case& c : cases) {
        SmtpTestServer::Options options;
        options.tls = c.server;
        options.certificateFile = certificate.certificateFile;
        options.keyFile = certificate.keyFile;
        SmtpTestServer server(options);
        MailSettings s = localSettings(server.port());
        s.allowPlainLogin = c.allowPlainLogin;
        s.caFile = certificate.certificateFile;
        if (!c.login) s.user.clear();
        EXPECT_EQ(effectiveTls(s), c.used) << c.name;
        MailMessage m;
        m.to = {"a@client.test"};
        m.subject = "Contract note";
        const MailResult r = Mailer(s).send(m);
        EXPECT_EQ(r.sent, c.sent) << c.name << ": " << r.error.toStdString();
        const auto got = server.messages();
        ASSERT_EQ(got.size(), c.sent ? 1u : 0u) << c.name;
        if (c.sent) {
            EXPECT_EQ(got[0].encrypted, c.encrypted) << c.name;
            EXPECT_EQ(got[0].password, c.login ? "S3cret-pass!" : "") << c.name;
        } else {
            EXPECT_TRUE(r.error.contains("STARTTLS")) << c.name << ": " << r.error.toStdString();
        }
    }
    MailSettings implicit = localSettings(465);
    implicit.tls = MailSettings::Tls::Implicit;
    EXPECT_EQ(effectiveTls(implicit), MailSettings::Tls::Implicit);
}

// Over TLS the mail goes only to a server whose certificate verifies for the host name.
TEST(Mailer, TlsToALocalServer)
{
    using ServerTls = SmtpTestServer::Options::Tls;
    QTemporaryDir dir;
    const auto good = tamvex::test::makeTestCertificate(dir.path(), "local", "IP:127.0.0.1");
    const auto otherName = tamvex::test::makeTestCertificate(dir.path(), "other", "DNS:mail.other.test");
    struct Case {
        const char* name;
        ServerTls server;
        tamvex::test::TestCertificate certificate;
        MailSettings::Tls tls;
        QString caFile;  // empty: the system's authorities
        bool sent;
        const char* reason;
        QString pin = {};  // the server's key the client insists on
    };
    const QString goodPin = tamvex::test::publicKeyPin(good.certificateFile);
    const QString otherPin = tamvex::test::publicKeyPin(otherName.certificateFile);
    const std::vector<Case> cases = {
        {"implicit TLS", ServerTls::Implicit, good, MailSettings::Tls::Implicit, good.certificateFile, true, ""},
        {"STARTTLS", ServerTls::StartTls, good, MailSettings::Tls::StartTls, good.certificateFile, true, ""},
        {"implicit TLS, untrusted certificate", ServerTls::Implicit, good, MailSettings::Tls::Implicit, {}, false, "certificate"},
        {"STARTTLS, untrusted certificate", ServerTls::StartTls, good, MailSettings::Tls::StartTls, {}, false, "certificate"},
        {"certificate for another name", ServerTls::Implicit, otherName, MailSettings::Tls::Implicit,
         otherName.certificateFile, false, "certificate"},
        {"STARTTLS, the server's key pinned", ServerTls::StartTls, good, MailSettings::Tls::StartTls, good.certificateFile, true, "",
         goodPin},
        {"STARTTLS, another key pinned", ServerTls::StartTls, good, MailSettings::Tls::StartTls, good.certificateFile, false,
         "public key", otherPin},
    };
    for (const Case& c : cases) {
        SmtpTestServer::Options options;
        options.password = "S3cret-pass!";
        options.tls = c.server;
        options.certificateFile = c.certificate.certificateFile;
        options.keyFile = c.certificate.keyFile;
        SmtpTestServer server(options);
        ASSERT_GT(server.port(), 0) << c.name << ": " << server.error().toStdString();
        MailSettings s = localSettings(server.port());
        s.tls = c.tls;
        s.caFile = c.caFile;
        s.pinnedKey = c.pin;
        MailMessage m;
        m.to = {"a@client.test"};
        m.subject = "Contract note";
        m.body = "b";
        LogCapture log;
        const MailResult r = Mailer(s).send(m);
        EXPECT_EQ(r.sent, c.sent) << c.name << ": " << r.error.toStdString();
        const auto got = server.messages();
        ASSERT_EQ(got.size(), c.sent ? 1u : 0u) << c.name;
        if (c.sent) {
            EXPECT_TRUE(got[0].encrypted) << c.name;
            EXPECT_EQ(got[0].password, "S3cret-pass!") << c.name;
            EXPECT_EQ(parseEntity(got[0].data).header("subject"), "Contract note") << c.name;
            EXPECT_TRUE(log.text().contains("Mailer: sent")) << c.name;
        } else {
            EXPECT_TRUE(r.error.contains(c.reason, Qt::CaseInsensitive)) << c.name << ": " << r.error.toStdString();
            EXPECT_TRUE(r.untrusted) << c.name;
            EXPECT_TRUE(log.text().contains("NOT sent")) << c.name;
        }
        EXPECT_FALSE(r.error.contains("S3cret-pass!")) << c.name;
        EXPECT_FALSE(log.text().contains("S3cret-pass!")) << c.name;
    }

    // A sink given no usable key does not listen, and says why.
    SmtpTestServer::Options broken;
    broken.tls = ServerTls::StartTls;
    broken.certificateFile = good.certificateFile;
    broken.keyFile = dir.filePath("missing.key");
    SmtpTestServer none(broken);
    EXPECT_EQ(none.port(), 0);
    EXPECT_TRUE(none.error().contains("missing.key")) << none.error().toStdString();
}
