// Sending mail over SMTP (libcurl): TLS, login, several recipients, attachments.
//
// Each send reports sent or failed; a failure carries the reason, with the server's
// own reply when the server refused. Logs name the server, the recipients, the
// subject and the outcome, never the password or the body.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace tamvex {

struct MailSettings {
    enum class Tls {
        None,      // plain SMTP
        StartTls,  // plain connection upgraded with STARTTLS (required)
        Implicit,  // TLS from the first byte (smtps, usually port 465)
    };
    QString host;
    int port = 25;
    Tls tls = Tls::StartTls;
    QString user;      // no login when empty
    QString password;  // never logged
    // With Tls::None, a login still requires STARTTLS unless this allows it in clear.
    bool allowPlainLogin = false;
    QString from;      // "addr@host" or "Name <addr@host>"
    // PEM file of the authorities trusted for the server's certificate (the firm's own CA, or
    // the server's self-signed certificate itself), in place of the system's; empty: the system's.
    QString caFile;
    // The server's public key must be this one ("sha256//<base64>", several joined by ";"),
    // besides the certificate's check; empty: any key the certificate check takes.
    QString pinnedKey;
    int timeoutSeconds = 60;
};

// The TLS a send uses: Tls::None with a login becomes StartTls unless allowPlainLogin.
MailSettings::Tls effectiveTls(const MailSettings& settings);

struct MailMessage {
    QStringList to;  // each "addr@host" or "Name <addr@host>"
    QStringList cc;
    QString subject;
    QString body;  // plain text
    QStringList attachments;  // file paths; the file name goes into the message
    // Further header fields (name, value), written as given; a value may be empty. A name
    // that is not a plain field name, or a line break in either, fails the send.
    QList<std::pair<QString, QString>> headers = {};
};

struct MailResult {
    bool sent = false;
    QString error;         // why it was not sent
    bool untrusted = false;  // the server's certificate (or its key) was not trusted
    QStringList warnings;  // sent, but with something left out
};

class Mailer {
public:
    explicit Mailer(MailSettings settings);

    // Sends one message. A missing attachment, an empty recipient list or a refused
    // command fails the send.
    MailResult send(const MailMessage& message) const;

    // The message as it goes over the wire (headers, MIME parts, CRLF line ends).
    // Throws std::runtime_error when an attachment cannot be read.
    QByteArray compose(const MailMessage& message) const;

    // "a@x; B <b@y>, c@z" -> {"a@x", "B <b@y>", "c@z"}: split at ";" or "," outside
    // quotes and angle brackets.
    static QStringList splitAddresses(const QString& line);
    // "Name <addr@host>" -> "addr@host"; a bare address is returned trimmed.
    static QString addressOf(const QString& mailbox);

private:
    MailSettings settings_;
};

// Sends one mail with the desktop mail program's rules: an empty subject is sent as "None";
// an attachment path that names no file leaves the mail without it (the mail is still sent
// and the result carries a warning). A failed send is returned as failed and logged.
MailResult SendOutlookMail(const MailSettings& settings, MailMessage message);
// The same for the recipients of a To line (separated by ";" or ","), with one attachment
// or none (empty path).
MailResult SendOutlookMail(const MailSettings& settings, const QString& recipients,
                           const QString& attachmentPath, const QString& subject, const QString& body);

}  // namespace tamvex
