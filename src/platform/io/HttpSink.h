// An HTTP server on 127.0.0.1 that keeps the target of each request ("/path?query") and
// answers from a script: status, body, extra headers and a delay before the answer. For
// tests and for `tamvex-demo --sinks`.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <mutex>
#include <utility>

#include "platform/io/LoopbackServer.h"

namespace tamvex {

class HttpSink : public LoopbackServer {
public:
    struct Reply {
        int status = 200;
        QByteArray body = "OK";
        int delayMs = 0;  // before the answer
        QList<std::pair<QByteArray, QByteArray>> headers;
    };

    explicit HttpSink(Reply reply, int port = 0);
    ~HttpSink() override;

    // The answer to every request not scripted by queue().
    void setReply(Reply reply);
    // The answer to the next request that has none queued before it.
    void queue(Reply reply);
    QStringList targets() const;  // the requests' targets, in order
    // Called on the server's thread for each request (method and target).
    void onRequest(std::function<void(const QString& method, const QString& target)> callback);

private:
    void session(int fd) override;

    mutable std::mutex mutex_;
    Reply reply_;
    std::deque<Reply> script_;
    QStringList targets_;
    std::function<void(const QString&, const QString&)> onRequest_;
};

}  // namespace tamvex
