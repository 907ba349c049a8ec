#include "platform/io/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tamvex {

LoopbackServer::LoopbackServer(int port)
{
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(quint16(port));
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listener_, 8) != 0) {
        error_ = QStringLiteral("Cannot listen on 127.0.0.1:%1: %2").arg(port).arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    socklen_t len = sizeof addr;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
}

LoopbackServer::~LoopbackServer()
{
    stop();
    if (listener_ >= 0) ::close(listener_);
}

void LoopbackServer::start()
{
    if (port_ > 0 && !thread_.joinable()) thread_ = std::thread([this] { serve(); });
}

void LoopbackServer::stop()
{
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

void LoopbackServer::serve()
{
    // A write to a peer that left (TLS writes too) must not end the process.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    while (!stop_) {
        pollfd p{listener_, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        const int fd = ::accept(listener_, nullptr, nullptr);
        if (fd < 0) continue;
        ++sessions_;
        session(fd);
        ::close(fd);
    }
}

bool LoopbackServer::readLine(int fd, QByteArray& buffer, QByteArray& line)
{
    for (;;) {
        const qsizetype nl = buffer.indexOf('\n');
        if (nl >= 0) {
            line = buffer.left(nl);
            if (line.endsWith('\r')) line.chop(1);
            buffer.remove(0, nl + 1);
            return true;
        }
        if (!buffered()) {
            pollfd p{fd, POLLIN, 0};
            const int ready = ::poll(&p, 1, 100);
            if (stop_) return false;
            if (ready <= 0) continue;
        }
        char chunk[4096];
        const qsizetype n = receive(fd, chunk, sizeof chunk);
        if (n <= 0) return false;
        buffer.append(chunk, n);
    }
}

void LoopbackServer::write(int fd, const QByteArray& bytes)
{
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const qsizetype n = transmit(fd, bytes.constData() + sent, bytes.size() - sent);
        if (n <= 0) return;
        sent += n;
    }
}

qsizetype LoopbackServer::receive(int fd, char* data, qsizetype size) { return ::recv(fd, data, size_t(size), 0); }

qsizetype LoopbackServer::transmit(int fd, const char* data, qsizetype size)
{
    return ::send(fd, data, size_t(size), MSG_NOSIGNAL);
}

void LoopbackServer::refuse(const QString& why)
{
    error_ = why;
    port_ = 0;
}

bool LoopbackServer::pause(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        if (stop_) return false;
        ::usleep(useconds_t(std::min<qint64>(20, ms - t.elapsed()) * 1000));
    }
    return !stop_;
}

}  // namespace tamvex
