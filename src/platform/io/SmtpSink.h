// An SMTP server on 127.0.0.1 that keeps what it receives: EHLO, AUTH PLAIN/LOGIN, MAIL
// FROM, RCPT TO, DATA, RSET, QUIT, and STARTTLS or TLS from the first byte when given a
// certificate and key. For tests and for `tamvex-demo --sinks`; it delivers nothing.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/io/LoopbackServer.h"
#include "platform/io/TlsServer.h"

namespace tamvex {

class SmtpSink : public LoopbackServer {
public:
    struct Options {
        QString mechanisms = QStringLiteral("PLAIN LOGIN");  // advertised after AUTH
        QString password;                // when set, any other password is refused
        bool refuseRecipients = false;   // answer every RCPT with 550
        bool silent = false;             // take the connection and never answer
        QByteArray dropAt = {};          // close the connection at this command (e.g. "DATA")
        enum class Tls {
            None,      // plain only; STARTTLS not offered
            StartTls,  // STARTTLS offered after EHLO
            Implicit,  // TLS from the first byte (smtps)
        };
        Tls tls = Tls::None;
        QString certificateFile = {};  // PEM, needed unless tls is None
        QString keyFile = {};          // PEM, unencrypted
    };
    struct Received {
        QString authMechanism;
        QString user;
        QString password;
        QString mailFrom;
        QStringList recipients;
        QByteArray data;  // the message after dot-unstuffing, CRLF line ends
        bool encrypted = false;  // the message came over TLS
    };

    explicit SmtpSink(Options options, int port = 0);
    ~SmtpSink() override;

    std::vector<Received> messages() const;
    // Called on the server's thread for each message accepted.
    void onMessage(std::function<void(const Received&)> callback);

private:
    void session(int fd) override;
    void dialogue(int fd);
    void say(int fd, const QByteArray& text) { write(fd, text + "\r\n"); }
    void authAnswer(int fd, const Received& cur);
    qsizetype receive(int fd, char* data, qsizetype size) override;
    qsizetype transmit(int fd, const char* data, qsizetype size) override;
    bool buffered() const override { return tls_ && tls_->pending(); }

    Options options_;
    std::unique_ptr<TlsServer> tls_;  // set when TLS is offered
    mutable std::mutex mutex_;
    std::vector<Received> messages_;
    std::function<void(const Received&)> onMessage_;
};

}  // namespace tamvex
