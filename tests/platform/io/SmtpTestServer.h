// A tiny SMTP server on 127.0.0.1 for the mailer tests: EHLO, AUTH PLAIN/LOGIN,
// MAIL FROM, RCPT TO, DATA, RSET, QUIT, one connection at a time, on its own thread.
// It records what each session sent.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace tamvex::test {

class SmtpTestServer {
public:
    struct Options {
        QString mechanisms = "PLAIN LOGIN";  // advertised after AUTH
        QString password;                    // when set, any other password is refused
        bool refuseRecipients = false;       // answer every RCPT with 550
    };
    struct Received {
        QString authMechanism;
        QString user;
        QString password;
        QString mailFrom;
        QStringList recipients;
        QByteArray data;  // the message after dot-unstuffing, CRLF line ends
    };

    SmtpTestServer() : SmtpTestServer(Options()) {}
    explicit SmtpTestServer(Options options) : options_(std::move(options))
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listener_, 4) != 0)
            return;
        socklen_t len = sizeof addr;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { serve(); });
    }

    ~SmtpTestServer()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        if (listener_ >= 0)
            ::close(listener_);
    }

    int port() const { return port_; }

    std::vector<Received> messages() const
    {
        std::lock_guard lock(mutex_);
        return messages_;
    }
    int sessions() const { return sessions_; }

private:
    // Waits for a line; empty optional-like result (ok=false) when the peer left or
    // the server stops.
    bool readLine(int fd, QByteArray& buffer, QByteArray& line)
    {
        for (;;) {
            const qsizetype nl = buffer.indexOf('\n');
            if (nl >= 0) {
                line = buffer.left(nl);
                if (line.endsWith('\r'))
                    line.chop(1);
                buffer.remove(0, nl + 1);
                return true;
            }
            pollfd p{fd, POLLIN, 0};
            const int ready = ::poll(&p, 1, 100);
            if (stop_)
                return false;
            if (ready <= 0)
                continue;
            char chunk[4096];
            const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0)
                return false;
            buffer.append(chunk, n);
        }
    }

    static void say(int fd, const QByteArray& text)
    {
        const QByteArray out = text + "\r\n";
        qsizetype sent = 0;
        while (sent < out.size()) {
            const ssize_t n = ::send(fd, out.constData() + sent, size_t(out.size() - sent), MSG_NOSIGNAL);
            if (n <= 0)
                return;
            sent += n;
        }
    }

    void serve()
    {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0)
                continue;
            const int fd = ::accept(listener_, nullptr, nullptr);
            if (fd < 0)
                continue;
            ++sessions_;
            session(fd);
            ::close(fd);
        }
    }

    void session(int fd)
    {
        QByteArray buffer, line;
        Received cur;
        say(fd, "220 test.local ESMTP ready");
        while (readLine(fd, buffer, line)) {
            const QByteArray upper = line.toUpper();
            if (upper.startsWith("EHLO")) {
                say(fd, "250-test.local");
                say(fd, "250-AUTH " + options_.mechanisms.toLatin1());
                say(fd, "250 SIZE 10000000");
            } else if (upper.startsWith("HELO")) {
                say(fd, "250 test.local");
            } else if (upper.startsWith("AUTH PLAIN")) {
                QByteArray payload = line.mid(10).trimmed();
                if (payload.isEmpty()) {
                    say(fd, "334 ");
                    if (!readLine(fd, buffer, payload))
                        return;
                }
                const QList<QByteArray> parts = QByteArray::fromBase64(payload).split('\0');
                cur.authMechanism = "PLAIN";
                cur.user = parts.value(1);
                cur.password = parts.value(2);
                authAnswer(fd, cur);
            } else if (upper.startsWith("AUTH LOGIN")) {
                QByteArray user = line.mid(10).trimmed();
                if (user.isEmpty()) {
                    say(fd, "334 VXNlcm5hbWU6");
                    if (!readLine(fd, buffer, user))
                        return;
                }
                QByteArray pass;
                say(fd, "334 UGFzc3dvcmQ6");
                if (!readLine(fd, buffer, pass))
                    return;
                cur.authMechanism = "LOGIN";
                cur.user = QString::fromUtf8(QByteArray::fromBase64(user));
                cur.password = QString::fromUtf8(QByteArray::fromBase64(pass));
                authAnswer(fd, cur);
            } else if (upper.startsWith("MAIL FROM:")) {
                cur.mailFrom = QString::fromUtf8(line.mid(10)).section(' ', 0, 0);
                cur.recipients.clear();
                say(fd, "250 2.1.0 Ok");
            } else if (upper.startsWith("RCPT TO:")) {
                if (options_.refuseRecipients) {
                    say(fd, "550 5.1.1 " + line.mid(8) + ": Recipient address rejected: no such user");
                } else {
                    cur.recipients << QString::fromUtf8(line.mid(8));
                    say(fd, "250 2.1.5 Ok");
                }
            } else if (upper == "DATA") {
                say(fd, "354 End data with <CR><LF>.<CR><LF>");
                QByteArray data;
                for (;;) {
                    if (!readLine(fd, buffer, line))
                        return;
                    if (line == ".")
                        break;
                    if (line.startsWith('.'))
                        line.remove(0, 1);
                    data += line + "\r\n";
                }
                cur.data = data;
                {
                    std::lock_guard lock(mutex_);
                    messages_.push_back(cur);
                }
                say(fd, "250 2.0.0 Ok: queued as T1");
            } else if (upper == "RSET" || upper == "NOOP") {
                say(fd, "250 2.0.0 Ok");
            } else if (upper == "QUIT") {
                say(fd, "221 2.0.0 Bye");
                return;
            } else {
                say(fd, "502 5.5.2 Error: command not recognized");
            }
        }
    }

    void authAnswer(int fd, const Received& cur)
    {
        if (!options_.password.isEmpty() && cur.password != options_.password)
            say(fd, "535 5.7.8 Error: authentication failed: bad credentials");
        else
            say(fd, "235 2.7.0 Authentication successful");
    }

    Options options_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> sessions_{0};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<Received> messages_;
};

}  // namespace tamvex::test
