#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFuture>

#include "platform/io/Http.h"
#include "support/HttpTestServer.h"

using namespace tamvex;
using tamvex::test::HttpTestServer;

TEST(Http, AnswersStatusAndBody)
{
    HttpTestServer server;
    server.queue({200, "Message Submitted", 0, {}});
    server.queue({500, "Gateway down", 0, {}});
    const QString target = "/API/SendSMS.aspx?UserID=meridian&UserPassword=pw%2Fx&To=9820012345&Text=Dear%20A%26B";

    const HttpResult ok = httpGet(server.url(target));
    EXPECT_TRUE(ok.answered()) << ok.error.toStdString();
    EXPECT_TRUE(ok.ok());
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(ok.body, QByteArray("Message Submitted"));
    EXPECT_FALSE(ok.bodyCut);
    EXPECT_GE(ok.elapsedMs, 0);

    const HttpResult refused = httpGet(server.url(target));
    EXPECT_TRUE(refused.answered());  // an answer, though not a good one
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(refused.status, 500);
    EXPECT_EQ(refused.body, QByteArray("Gateway down"));

    // The target reaches the server as typed: the escapes are not undone or redone.
    EXPECT_EQ(server.targets(), (QStringList{target, target}));
}

TEST(Http, BodyIsCutAtFourKilobytes)
{
    QByteArray big;
    for (int i = 0; i < 10000; ++i) big += char('a' + i % 26);
    HttpTestServer server({200, big, 0, {}});
    const HttpResult r = httpGet(server.url("/big"));
    EXPECT_TRUE(r.answered()) << r.error.toStdString();
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, big.left(4096));
    EXPECT_TRUE(r.bodyCut);

    server.setReply({200, big.left(4096), 0, {}});
    const HttpResult exact = httpGet(server.url("/exact"));
    EXPECT_EQ(exact.body.size(), 4096);
    EXPECT_FALSE(exact.bodyCut);
}

TEST(Http, RedirectIsNotFollowed)
{
    HttpTestServer server;
    server.queue({302, "", 0, {{"Location", "/elsewhere"}}});
    const HttpResult r = httpGet(server.url("/API/SendSMS.aspx?To=1"));
    EXPECT_TRUE(r.answered());
    EXPECT_EQ(r.status, 302);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(server.targets(), QStringList{"/API/SendSMS.aspx?To=1"});
}

TEST(Http, TimeOutAndUnreachableAreErrorsWithoutSecrets)
{
    HttpTestServer server({200, "late", 4000, {}});
    HttpOptions o;
    o.timeoutSeconds = 1;
    QElapsedTimer clock;
    clock.start();
    const HttpResult late = httpGet(server.url("/s?UserPassword=Top5ecret"), o);
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_FALSE(late.answered());
    EXPECT_FALSE(late.ok());
    EXPECT_TRUE(late.error.contains("imeout") || late.error.contains("timed out")) << late.error.toStdString();
    EXPECT_GE(late.elapsedMs, 900);

    int port = 0;
    {
        HttpTestServer gone;
        port = gone.port();
    }
    const HttpResult down = httpGet(QString("http://127.0.0.1:%1/s?UserPassword=Top5ecret").arg(port), o);
    EXPECT_FALSE(down.answered());
    EXPECT_EQ(down.status, 0);
    EXPECT_FALSE(down.error.contains("Top5ecret")) << down.error.toStdString();

    for (const char* url : {"ftp://127.0.0.1/x", "file:///etc/passwd", "127.0.0.1/x", "http://127.0.0.1/a b"}) {
        const HttpResult r = httpGet(url, o);
        EXPECT_FALSE(r.answered()) << url;
        EXPECT_FALSE(r.error.isEmpty()) << url;
    }
}

TEST(Http, StartedOnAWorker)
{
    HttpTestServer server({200, "queued", 300, {}});
    QFuture<HttpResult> f = startHttpGet(server.url("/one"));
    EXPECT_FALSE(f.isFinished());
    const HttpResult r = f.result();
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, QByteArray("queued"));
}

TEST(Http, MaskedUrl)
{
    struct Case {
        QString url;
        QString shown;
    };
    const std::vector<Case> cases = {
        {"http://gw.test/API/SendSMS.aspx?UserID=meridian&UserPassword=pw%2Fx&To=98&Text=A%26B",
         "http://gw.test/API/SendSMS.aspx?UserID=meridian&UserPassword=****&To=98&Text=A%26B"},
        {"https://gw.test/s?user=a&pwd=1&Pass=2&api_key=3&token=4&client_secret=5&TEXT=hi",
         "https://gw.test/s?user=a&pwd=****&Pass=****&api_key=****&token=****&client_secret=****&TEXT=hi"},
        {"https://gw.test/s?User%50assword=x#frag", "https://gw.test/s?User%50assword=****#frag"},
        {"https://u:secret@gw.test:8443/s?a=1", "https://u:****@gw.test:8443/s?a=1"},
        {"https://gw.test/s?password=&a=1", "https://gw.test/s?password=&a=1"},  // nothing to hide
        {"https://gw.test/no/query", "https://gw.test/no/query"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(maskedUrl(c.url), c.shown) << c.url.toStdString();
}
