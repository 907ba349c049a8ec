#include "platform/io/HttpSink.h"

namespace tamvex {

HttpSink::HttpSink(Reply reply, int port) : LoopbackServer(port), reply_(std::move(reply)) { start(); }

HttpSink::~HttpSink() { stop(); }

void HttpSink::setReply(Reply reply)
{
    std::lock_guard lock(mutex_);
    reply_ = std::move(reply);
}

void HttpSink::queue(Reply reply)
{
    std::lock_guard lock(mutex_);
    script_.push_back(std::move(reply));
}

QStringList HttpSink::targets() const
{
    std::lock_guard lock(mutex_);
    return targets_;
}

void HttpSink::onRequest(std::function<void(const QString&, const QString&)> callback)
{
    std::lock_guard lock(mutex_);
    onRequest_ = std::move(callback);
}

void HttpSink::session(int fd)
{
    QByteArray buffer, requestLine, line;
    if (!readLine(fd, buffer, requestLine)) return;
    do {
        if (!readLine(fd, buffer, line)) return;
    } while (!line.isEmpty());  // the headers; a GET has no body

    const QList<QByteArray> parts = requestLine.split(' ');
    const QString method = QString::fromLatin1(parts.value(0));
    const QString target = QString::fromLatin1(parts.value(1));
    Reply reply;
    std::function<void(const QString&, const QString&)> callback;
    {
        std::lock_guard lock(mutex_);
        targets_ << target;
        if (script_.empty()) {
            reply = reply_;
        } else {
            reply = script_.front();
            script_.pop_front();
        }
        callback = onRequest_;
    }
    if (callback) callback(method, target);
    if (reply.delayMs > 0 && !pause(reply.delayMs)) return;

    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + " Scripted\r\n";
    out += "Content-Type: text/plain\r\nContent-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    for (const auto& [name, value] : reply.headers) out += name + ": " + value + "\r\n";
    out += "Connection: close\r\n\r\n" + reply.body;
    write(fd, out);
}

}  // namespace tamvex
