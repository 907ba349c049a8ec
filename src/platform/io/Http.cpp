#include "platform/io/Http.h"

#include <curl/curl.h>

#include <QDebug>
#include <QElapsedTimer>
#include <QFuture>
#include <QRegularExpression>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

#include "platform/io/Curl.h"

namespace tamvex {

namespace {

struct Body {
    QByteArray data;
    bool cut = false;
};

// Keeps the first kBodyLimit bytes; beyond them the transfer is stopped.
size_t onBody(char* data, size_t size, size_t count, void* user)
{
    auto* body = static_cast<Body*>(user);
    const size_t n = size * count;
    const qsizetype room = HttpResult::kBodyLimit - body->data.size();
    if (qsizetype(n) > room) {
        body->data.append(data, room);
        body->cut = true;
        return 0;  // ends the transfer: the rest is not wanted
    }
    body->data.append(data, qsizetype(n));
    return n;
}

bool secretKey(const QString& key)
{
    static const QRegularExpression re(QStringLiteral("pass|pwd|secret|token|key"), QRegularExpression::CaseInsensitiveOption);
    return re.match(key).hasMatch();
}

}  // namespace

QString maskedUrl(const QString& url)
{
    const QString mask = QStringLiteral("****");
    QString out = url;
    // user:password@ before the host
    const qsizetype scheme = out.indexOf(QLatin1String("://"));
    if (scheme > 0) {
        const qsizetype start = scheme + 3;
        qsizetype end = out.size();
        for (const QChar c : {QLatin1Char('/'), QLatin1Char('?'), QLatin1Char('#')}) {
            const qsizetype i = out.indexOf(c, start);
            if (i >= 0) end = std::min(end, i);
        }
        const qsizetype at = out.lastIndexOf(QLatin1Char('@'), end - 1);
        if (at >= start) {
            const qsizetype colon = out.indexOf(QLatin1Char(':'), start);
            if (colon >= 0 && colon < at) out.replace(colon + 1, at - colon - 1, mask);
        }
    }
    const qsizetype q = out.indexOf(QLatin1Char('?'));
    if (q < 0) return out;
    qsizetype fragment = out.indexOf(QLatin1Char('#'), q);
    if (fragment < 0) fragment = out.size();
    QStringList pairs = out.mid(q + 1, fragment - q - 1).split(QLatin1Char('&'));
    for (QString& pair : pairs) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        if (eq < 0) continue;
        const QString key = QString::fromUtf8(QByteArray::fromPercentEncoding(pair.left(eq).toUtf8()));
        if (secretKey(key) && eq + 1 < pair.size()) pair = pair.left(eq + 1) + mask;
    }
    return out.left(q + 1) + pairs.join(QLatin1Char('&')) + out.mid(fragment);
}

HttpResult httpGet(const QString& url, const HttpOptions& options)
{
    HttpResult result;
    QElapsedTimer clock;
    clock.start();
    const QString shown = maskedUrl(url);
    auto done = [&](const QString& error) {
        result.error = error;
        result.elapsedMs = clock.elapsed();
        if (result.answered())
            qInfo().noquote() << QStringLiteral("Http: GET %1 answered %2 in %3 ms").arg(shown).arg(result.status).arg(result.elapsedMs);
        else
            qWarning().noquote() << QStringLiteral("Http: GET %1 failed after %2 ms: %3").arg(shown).arg(result.elapsedMs).arg(error);
        return result;
    };

    const QString lower = url.trimmed().toLower();
    if (!lower.startsWith(QLatin1String("http://")) && !lower.startsWith(QLatin1String("https://")))
        return done(QStringLiteral("Not an http:// or https:// address"));
    if (url.contains(QLatin1Char('\r')) || url.contains(QLatin1Char('\n')) || url.contains(QLatin1Char(' ')))
        return done(QStringLiteral("The address holds a space or a line break"));

    initCurl();
    CURL* curl = curl_easy_init();
    if (!curl) return done(QStringLiteral("Cannot start the request"));

    const QByteArray u = url.trimmed().toUtf8();
    char errbuf[CURL_ERROR_SIZE] = {};
    Body body;
    const long timeout = std::max(1, options.timeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_URL, u.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, std::min(timeout, 30L));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, timeout);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);

    const CURLcode rc = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);

    result.status = int(status);
    result.body = body.data;
    result.bodyCut = body.cut;
    if (rc == CURLE_OK || (rc == CURLE_WRITE_ERROR && body.cut)) return done({});
    QString why = errbuf[0] ? QString::fromUtf8(errbuf).trimmed() : QString::fromUtf8(curl_easy_strerror(rc));
    // libcurl may quote the address; the secrets stay out of what is shown.
    if (!u.isEmpty()) why.replace(QString::fromUtf8(u), shown);
    return done(why);
}

QFuture<HttpResult> startHttpGet(const QString& url, const HttpOptions& options)
{
    return QtConcurrent::run([url, options] { return httpGet(url, options); });
}

}  // namespace tamvex
