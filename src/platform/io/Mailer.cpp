#include "platform/io/Mailer.h"

#include "platform/io/Curl.h"

#include <curl/curl.h>

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace tamvex {

namespace {

bool isPlainAscii(const QString& s)
{
    for (QChar c : s)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    return true;
}

// Header values never carry line breaks (no header injection from data).
QString oneLine(const QString& s)
{
    QString out = s;
    out.replace(QLatin1String("\r\n"), QLatin1String(" "));
    out.replace(QLatin1Char('\r'), QLatin1Char(' '));
    out.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return out;
}

// RFC 2047 encoded words, each at most 75 characters, folded onto continuation lines.
QByteArray encodeWords(const QString& text)
{
    QByteArray out;
    QString chunk;
    auto flush = [&] {
        if (chunk.isEmpty())
            return;
        if (!out.isEmpty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + chunk.toUtf8().toBase64() + "?=";
        chunk.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        QString ch(text.at(i));
        if (text.at(i).isHighSurrogate() && i + 1 < text.size())
            ch += text.at(++i);
        if ((chunk + ch).toUtf8().size() > 45)  // 45 bytes -> 60 base64 characters
            flush();
        chunk += ch;
    }
    flush();
    return out;
}

QByteArray headerText(const QString& text)
{
    const QString s = oneLine(text);
    return isPlainAscii(s) ? s.toLatin1() : encodeWords(s);
}

QByteArray mailboxHeader(const QString& mailbox)
{
    const QString m = oneLine(mailbox).trimmed();
    const qsizetype lt = m.lastIndexOf(QLatin1Char('<'));
    if (lt <= 0 || isPlainAscii(m))
        return m.toUtf8();
    QString name = m.left(lt).trimmed();
    if (name.size() >= 2 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')))
        name = name.mid(1, name.size() - 2);
    return encodeWords(name) + " " + m.mid(lt).toUtf8();
}

QByteArray mailboxList(const QStringList& list)
{
    QByteArray out;
    for (const QString& m : list) {
        if (!out.isEmpty())
            out += ",\r\n ";
        out += mailboxHeader(m);
    }
    return out;
}

QByteArray quotedParam(const QString& value)
{
    QString v = oneLine(value);
    v.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    v.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return '"' + v.toLatin1() + '"';
}

// Content-Type and Content-Disposition parameters naming an attachment.
QByteArray nameParams(const QString& fileName, const char* key)
{
    const QString n = oneLine(fileName);
    if (isPlainAscii(n))
        return QByteArray("; ") + key + "=" + quotedParam(n);
    if (qstrcmp(key, "name") == 0)
        return "; name=\"" + encodeWords(n).replace("\r\n ", "") + "\"";
    return QByteArray("; ") + key + "*=UTF-8''" + n.toUtf8().toPercentEncoding();
}

QByteArray base64Lines(const QByteArray& data)
{
    const QByteArray b64 = data.toBase64();
    QByteArray out;
    out.reserve(b64.size() + b64.size() / 76 * 2 + 2);
    for (qsizetype i = 0; i < b64.size(); i += 76) {
        out += b64.mid(i, 76);
        out += "\r\n";
    }
    return out;
}

QByteArray crlfText(const QString& body)
{
    QString b = body;
    b.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    b.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    b.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return b.toUtf8();
}

// Headers and content of the text part.
QByteArray textPart(const QString& body)
{
    const QByteArray text = crlfText(body);
    bool sevenBit = true;
    qsizetype lineLen = 0;
    for (char ch : text) {
        if (uchar(ch) > 0x7E || (uchar(ch) < 0x20 && ch != '\r' && ch != '\n' && ch != '\t')) {
            sevenBit = false;
            break;
        }
        lineLen = ch == '\n' ? 0 : lineLen + 1;
        if (lineLen > 998) {
            sevenBit = false;
            break;
        }
    }
    QByteArray out = "Content-Type: text/plain; charset=UTF-8\r\n";
    if (sevenBit) {
        out += "Content-Transfer-Encoding: 7bit\r\n\r\n" + text;
        if (!text.endsWith("\r\n"))
            out += "\r\n";
    } else {
        out += "Content-Transfer-Encoding: base64\r\n\r\n" + base64Lines(text);
    }
    return out;
}

struct Upload {
    QByteArray data;
    qsizetype pos = 0;
};

size_t readUpload(char* buffer, size_t size, size_t count, void* user)
{
    auto* up = static_cast<Upload*>(user);
    const size_t room = size * count;
    const size_t left = size_t(up->data.size() - up->pos);
    const size_t n = std::min(room, left);
    memcpy(buffer, up->data.constData() + up->pos, n);
    up->pos += qsizetype(n);
    return n;
}

// The server's replies as they arrive; the last complete reply is what a failure
// reports. Only incoming lines are looked at: outgoing ones carry the login.
struct Replies {
    QStringList last;
    QStringList lastRefusal;  // the last reply with a 4xx or 5xx code
    bool complete = true;
};

int onDebug(CURL*, curl_infotype type, char* data, size_t size, void* user)
{
    if (type != CURLINFO_HEADER_IN)
        return 0;
    auto* r = static_cast<Replies*>(user);
    const QString text = QString::fromUtf8(data, qsizetype(size));
    for (QString line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty())
            continue;
        if (r->complete) {
            r->last.clear();
            r->complete = false;
        }
        r->last << line;
        if (line.size() < 4 || line.at(3) != QLatin1Char('-')) {
            r->complete = true;
            if (line.startsWith(QLatin1Char('4')) || line.startsWith(QLatin1Char('5')))
                r->lastRefusal = r->last;
        }
    }
    return 0;
}

// A header field name: printable ASCII without ":" or a space.
bool isFieldName(const QString& name)
{
    if (name.isEmpty()) return false;
    for (QChar c : name)
        if (c.unicode() <= 0x20 || c.unicode() > 0x7E || c == QLatin1Char(':')) return false;
    return true;
}

bool hasLineBreak(const QString& s) { return s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n')); }

QString scrub(QString text, const QString& secret)
{
    if (secret.size() >= 3)
        text.replace(secret, QLatin1String("****"));
    return text;
}

}  // namespace

Mailer::Mailer(MailSettings settings) : settings_(std::move(settings)) {}

QStringList Mailer::splitAddresses(const QString& line)
{
    QStringList out;
    QString cur;
    bool inQuote = false;
    bool inAngle = false;
    for (QChar c : line) {
        if (c == QLatin1Char('"') && !inAngle)
            inQuote = !inQuote;
        else if (c == QLatin1Char('<') && !inQuote)
            inAngle = true;
        else if (c == QLatin1Char('>') && !inQuote)
            inAngle = false;
        if (!inQuote && !inAngle && (c == QLatin1Char(';') || c == QLatin1Char(','))) {
            if (!cur.trimmed().isEmpty())
                out << cur.trimmed();
            cur.clear();
            continue;
        }
        cur += c;
    }
    if (!cur.trimmed().isEmpty())
        out << cur.trimmed();
    return out;
}

QString Mailer::addressOf(const QString& mailbox)
{
    const QString m = mailbox.trimmed();
    const qsizetype lt = m.lastIndexOf(QLatin1Char('<'));
    const qsizetype gt = m.lastIndexOf(QLatin1Char('>'));
    if (lt >= 0 && gt > lt)
        return m.mid(lt + 1, gt - lt - 1).trimmed();
    return m;
}

QByteArray Mailer::compose(const MailMessage& message) const
{
    const QString fromAddr = addressOf(settings_.from);
    const QString domain = fromAddr.section(QLatin1Char('@'), 1).isEmpty()
                               ? QStringLiteral("localhost")
                               : fromAddr.section(QLatin1Char('@'), 1);
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);

    QByteArray m;
    m += "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1() + "\r\n";
    m += "From: " + mailboxHeader(settings_.from) + "\r\n";
    if (!message.to.isEmpty())
        m += "To: " + mailboxList(message.to) + "\r\n";
    if (!message.cc.isEmpty())
        m += "Cc: " + mailboxList(message.cc) + "\r\n";
    m += "Subject: " + headerText(message.subject) + "\r\n";
    m += "Message-ID: <" + id.toLatin1() + "@" + oneLine(domain).toUtf8() + ">\r\n";
    for (const auto& [name, value] : message.headers) {
        if (!isFieldName(name) || hasLineBreak(value))
            throw std::runtime_error(QStringLiteral("The header field \"%1\" is not valid").arg(oneLine(name)).toStdString());
        m += name.toLatin1() + ":" + (value.isEmpty() ? QByteArray() : " " + headerText(value)) + "\r\n";
    }
    m += "MIME-Version: 1.0\r\n";

    if (message.attachments.isEmpty()) {
        m += textPart(message.body);
        return m;
    }

    const QByteArray boundary = "=_tamvex_" + id.toLatin1().replace('-', "");
    m += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    m += "--" + boundary + "\r\n" + textPart(message.body);
    for (const QString& path : message.attachments) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error(
                QStringLiteral("Cannot read attachment %1: %2").arg(path, f.errorString()).toStdString());
        const QString name = QFileInfo(path).fileName();
        m += "--" + boundary + "\r\n";
        m += "Content-Type: application/octet-stream" + nameParams(name, "name") + "\r\n";
        m += "Content-Transfer-Encoding: base64\r\n";
        m += "Content-Disposition: attachment" + nameParams(name, "filename") + "\r\n\r\n";
        m += base64Lines(f.readAll());
    }
    m += "--" + boundary + "--\r\n";
    return m;
}

MailSettings::Tls effectiveTls(const MailSettings& settings)
{
    if (settings.tls == MailSettings::Tls::None && !settings.user.isEmpty() && !settings.allowPlainLogin)
        return MailSettings::Tls::StartTls;
    return settings.tls;
}

MailResult Mailer::send(const MailMessage& message) const
{
    MailResult result;
    const QString server = QStringLiteral("%1:%2").arg(settings_.host).arg(settings_.port);
    QStringList rcpt;
    bool lineBreak = false;
    for (const QString& m : message.to + message.cc) {
        rcpt << addressOf(m);
        lineBreak = lineBreak || m.contains(QLatin1Char('\r')) || m.contains(QLatin1Char('\n'));
    }
    const QString logTo = rcpt.join(QLatin1String(", "));

    auto fail = [&](const QString& why) {
        result.sent = false;
        result.error = scrub(why, settings_.password);
        qWarning().noquote() << QStringLiteral("Mailer: NOT sent \"%1\" to %2 via %3: %4")
                                    .arg(oneLine(message.subject), logTo, server, result.error);
        return result;
    };

    if (settings_.host.trimmed().isEmpty())
        return fail(QStringLiteral("No mail server is set"));
    const QString fromAddr = addressOf(settings_.from);
    if (!fromAddr.contains(QLatin1Char('@')))
        return fail(QStringLiteral("The sender address \"%1\" is not valid").arg(settings_.from));
    if (rcpt.isEmpty())
        return fail(QStringLiteral("No recipient"));
    if (lineBreak || settings_.from.contains(QLatin1Char('\r')) || settings_.from.contains(QLatin1Char('\n')))
        return fail(QStringLiteral("An address holds a line break"));
    for (const QString& a : rcpt)
        if (!a.contains(QLatin1Char('@')) || a.contains(QLatin1Char('\r')) || a.contains(QLatin1Char('\n'))
            || a.contains(QLatin1Char('<')) || a.contains(QLatin1Char('>')) || a.contains(QLatin1Char(' ')))
            return fail(QStringLiteral("The recipient address \"%1\" is not valid").arg(a));
    for (const QString& path : message.attachments)
        if (!QFileInfo(path).isFile())
            return fail(QStringLiteral("Attachment not found: %1").arg(path));

    Upload upload;
    try {
        upload.data = compose(message);
    } catch (const std::exception& e) {
        return fail(QString::fromStdString(e.what()));
    }

    initCurl();
    CURL* curl = curl_easy_init();
    if (!curl)
        return fail(QStringLiteral("Cannot start the mail transfer"));

    QString host = settings_.host.trimmed();
    if (host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('[')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    const MailSettings::Tls tls = effectiveTls(settings_);
    const bool implicitTls = tls == MailSettings::Tls::Implicit;
    const QByteArray url = QStringLiteral("%1://%2:%3")
                               .arg(implicitTls ? QLatin1String("smtps") : QLatin1String("smtp"), host)
                               .arg(settings_.port)
                               .toUtf8();
    const QByteArray user = settings_.user.toUtf8();
    const QByteArray password = settings_.password.toUtf8();
    const QByteArray mailFrom = "<" + fromAddr.toUtf8() + ">";
    const QByteArray caFile = QFile::encodeName(settings_.caFile);
    const QByteArray pinnedKey = settings_.pinnedKey.trimmed().toLatin1();
    curl_slist* recipients = nullptr;
    for (const QString& a : rcpt)
        recipients = curl_slist_append(recipients, ("<" + a.toUtf8() + ">").constData());

    char errbuf[CURL_ERROR_SIZE] = {};
    Replies replies;
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(std::max(1, std::min(settings_.timeoutSeconds, 30))));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, long(std::max(1, settings_.timeoutSeconds)));
    if (tls == MailSettings::Tls::StartTls)
        curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    else if (tls == MailSettings::Tls::None)
        curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_NONE));
    if (!caFile.isEmpty()) {
        // Only the given authorities: a certificate the system's would take is not enough.
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.constData());
        curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
    }
    if (!pinnedKey.isEmpty()) curl_easy_setopt(curl, CURLOPT_PINNEDPUBLICKEY, pinnedKey.constData());
    if (!settings_.user.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, mailFrom.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readUpload);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(upload.data.size()));
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, onDebug);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &replies);
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);

    const CURLcode rc = curl_easy_perform(curl);
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);

    const QString reply = replies.last.join(QLatin1Char(' '));
    if (rc != CURLE_OK) {
        QString why = errbuf[0] ? QString::fromUtf8(errbuf) : QString::fromUtf8(curl_easy_strerror(rc));
        if (!replies.lastRefusal.isEmpty())
            why += QStringLiteral("; the server said: %1").arg(replies.lastRefusal.join(QLatin1Char(' ')));
        result.untrusted = rc == CURLE_PEER_FAILED_VERIFICATION || rc == CURLE_SSL_PINNEDPUBKEYNOTMATCH || rc == CURLE_SSL_CACERT_BADFILE;
        return fail(why);
    }
    result.sent = true;
    qInfo().noquote() << QStringLiteral("Mailer: sent \"%1\" to %2 with %3 attachment(s) via %4; the server said: %5")
                             .arg(oneLine(message.subject), logTo)
                             .arg(message.attachments.size())
                             .arg(server, scrub(reply, settings_.password));
    return result;
}

MailResult SendOutlookMail(const MailSettings& settings, MailMessage message)
{
    if (message.subject.isEmpty()) message.subject = QStringLiteral("None");
    QStringList warnings;
    QStringList kept;
    for (const QString& path : std::as_const(message.attachments)) {
        if (path.isEmpty()) continue;
        if (QFileInfo(path).isFile()) {
            kept << path;
        } else {
            warnings << QStringLiteral("Attachment not found, mail sent without it: %1").arg(path);
            qWarning().noquote() << "Mailer:" << warnings.last();
        }
    }
    message.attachments = kept;
    MailResult r = Mailer(settings).send(message);
    if (r.sent)
        r.warnings = warnings + r.warnings;
    return r;
}

MailResult SendOutlookMail(const MailSettings& settings, const QString& recipients, const QString& attachmentPath,
                           const QString& subject, const QString& body)
{
    MailMessage message;
    message.to = Mailer::splitAddresses(recipients);
    message.subject = subject;
    message.body = body;
    if (!attachmentPath.isEmpty()) message.attachments << attachmentPath;
    return SendOutlookMail(settings, std::move(message));
}

}  // namespace tamvex
