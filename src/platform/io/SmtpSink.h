// An SMTP server on 127.0.0.1 that keeps what it receives: EHLO, AUTH PLAIN/LOGIN, MAIL
// FROM, RCPT TO, DATA, RSET, QUIT. For tests and for `tamvex-demo --sinks`; it offers no
// STARTTLS and delivers nothing.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>
#include <vector>

#include "platform/io/LoopbackServer.h"

namespace tamvex {

class SmtpSink : public LoopbackServer {
public:
    struct Options {
        QString mechanisms = QStringLiteral("PLAIN LOGIN");  // advertised after AUTH
        QString password;                // when set, any other password is refused
        bool refuseRecipients = false;   // answer every RCPT with 550
        bool silent = false;             // take the connection and never answer
        QByteArray dropAt = {};          // close the connection at this command (e.g. "DATA")
    };
    struct Received {
        QString authMechanism;
        QString user;
        QString password;
        QString mailFrom;
        QStringList recipients;
        QByteArray data;  // the message after dot-unstuffing, CRLF line ends
    };

    explicit SmtpSink(Options options, int port = 0);
    ~SmtpSink() override;

    std::vector<Received> messages() const;
    // Called on the server's thread for each message accepted.
    void onMessage(std::function<void(const Received&)> callback);

private:
    void session(int fd) override;
    static void say(int fd, const QByteArray& text) { write(fd, text + "\r\n"); }
    void authAnswer(int fd, const Received& cur);

    Options options_;
    mutable std::mutex mutex_;
    std::vector<Received> messages_;
    std::function<void(const Received&)> onMessage_;
};

}  // namespace tamvex
