// One HTTP(S) GET over libcurl: no redirects followed, server certificates verified, a
// time-out for the whole request. It answers what happened (status, the start of the
// body, the error, the time taken); logs carry the URL with its secrets masked.
#pragma once

#include <QByteArray>
#include <QString>

template <typename T>
class QFuture;

namespace tamvex {

struct HttpOptions {
    int timeoutSeconds = 30;  // the whole request, connect included
};

struct HttpResult {
    static constexpr qsizetype kBodyLimit = 4096;
    int status = 0;       // the HTTP status; 0 when no status line came
    QByteArray body;      // the first kBodyLimit bytes of the body
    bool bodyCut = false; // the body went on beyond kBodyLimit
    QString error;        // why no answer came; empty when one did
    qint64 elapsedMs = 0;
    bool answered() const { return error.isEmpty(); }
    bool ok() const { return answered() && status >= 200 && status < 300; }  // a 2xx answer
};

// Sends the GET and waits for the answer (blocking: run it off the user-interface thread).
// Only http:// and https:// URLs are requested.
HttpResult httpGet(const QString& url, const HttpOptions& options = {});

// The same on a worker thread of the global pool (QtConcurrent).
QFuture<HttpResult> startHttpGet(const QString& url, const HttpOptions& options = {});

// The URL for display and logs: the values of password-like query keys (a name holding
// "pass", "pwd", "secret", "token" or "key", in any case) and a password in the user part
// become "****"; everything else stays as typed.
QString maskedUrl(const QString& url);

}  // namespace tamvex
