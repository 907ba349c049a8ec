#include "platform/io/SmtpSink.h"

namespace tamvex {

SmtpSink::SmtpSink(Options options, int port) : LoopbackServer(port), options_(std::move(options))
{
    if (options_.tls != Options::Tls::None) {
        tls_ = std::make_unique<TlsServer>(options_.certificateFile, options_.keyFile);
        if (!tls_->error().isEmpty()) {
            refuse(tls_->error());
            return;
        }
    }
    start();
}

SmtpSink::~SmtpSink() { stop(); }

std::vector<SmtpSink::Received> SmtpSink::messages() const
{
    std::lock_guard lock(mutex_);
    return messages_;
}

void SmtpSink::onMessage(std::function<void(const Received&)> callback)
{
    std::lock_guard lock(mutex_);
    onMessage_ = std::move(callback);
}

qsizetype SmtpSink::receive(int fd, char* data, qsizetype size)
{
    return tls_ && tls_->active() ? tls_->read(data, size) : LoopbackServer::receive(fd, data, size);
}

qsizetype SmtpSink::transmit(int fd, const char* data, qsizetype size)
{
    return tls_ && tls_->active() ? tls_->write(data, size) : LoopbackServer::transmit(fd, data, size);
}

void SmtpSink::session(int fd)
{
    dialogue(fd);
    if (tls_) tls_->close();
}

void SmtpSink::dialogue(int fd)
{
    QByteArray buffer, line;
    if (options_.tls == Options::Tls::Implicit && !tls_->accept(fd)) return;
    if (options_.silent) {
        while (readLine(fd, buffer, line)) {
        }
        return;
    }
    Received cur;
    say(fd, "220 sink.local ESMTP ready");
    while (readLine(fd, buffer, line)) {
        const QByteArray upper = line.toUpper();
        if (!options_.dropAt.isEmpty() && upper.startsWith(options_.dropAt.toUpper())) return;
        if (upper.startsWith("EHLO")) {
            say(fd, "250-sink.local");
            if (options_.tls == Options::Tls::StartTls && !tls_->active()) say(fd, "250-STARTTLS");
            say(fd, "250-AUTH " + options_.mechanisms.toLatin1());
            say(fd, "250 SIZE 10000000");
        } else if (upper.startsWith("HELO")) {
            say(fd, "250 sink.local");
        } else if (upper == "STARTTLS" && options_.tls == Options::Tls::StartTls && !tls_->active()) {
            say(fd, "220 2.0.0 Ready to start TLS");
            buffer.clear();  // nothing sent before the handshake counts
            if (!tls_->accept(fd)) return;
            cur = Received{};
        } else if (upper.startsWith("AUTH PLAIN")) {
            QByteArray payload = line.mid(10).trimmed();
            if (payload.isEmpty()) {
                say(fd, "334 ");
                if (!readLine(fd, buffer, payload)) return;
            }
            const QList<QByteArray> parts = QByteArray::fromBase64(payload).split('\0');
            cur.authMechanism = QStringLiteral("PLAIN");
            cur.user = QString::fromUtf8(parts.value(1));
            cur.password = QString::fromUtf8(parts.value(2));
            authAnswer(fd, cur);
        } else if (upper.startsWith("AUTH LOGIN")) {
            QByteArray user = line.mid(10).trimmed();
            if (user.isEmpty()) {
                say(fd, "334 VXNlcm5hbWU6");
                if (!readLine(fd, buffer, user)) return;
            }
            QByteArray pass;
            say(fd, "334 UGFzc3dvcmQ6");
            if (!readLine(fd, buffer, pass)) return;
            cur.authMechanism = QStringLiteral("LOGIN");
            cur.user = QString::fromUtf8(QByteArray::fromBase64(user));
            cur.password = QString::fromUtf8(QByteArray::fromBase64(pass));
            authAnswer(fd, cur);
        } else if (upper.startsWith("MAIL FROM:")) {
            cur.mailFrom = QString::fromUtf8(line.mid(10)).section(QLatin1Char(' '), 0, 0);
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
                if (!readLine(fd, buffer, line)) return;
                if (line == ".") break;
                if (line.startsWith('.')) line.remove(0, 1);
                data += line + "\r\n";
            }
            cur.data = data;
            cur.encrypted = tls_ && tls_->active();
            std::function<void(const Received&)> callback;
            {
                std::lock_guard lock(mutex_);
                messages_.push_back(cur);
                callback = onMessage_;
            }
            if (callback) callback(cur);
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

void SmtpSink::authAnswer(int fd, const Received& cur)
{
    if (!options_.password.isEmpty() && cur.password != options_.password)
        say(fd, "535 5.7.8 Error: authentication failed: bad credentials");
    else
        say(fd, "235 2.7.0 Authentication successful");
}

}  // namespace tamvex
