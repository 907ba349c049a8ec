#include "demo/DemoMail.h"

#include <QThread>
#include <atomic>
#include <csignal>

#include "platform/db/Catalog.h"
#include "platform/db/Db.h"
#include "platform/io/Http.h"
#include "platform/io/HttpSink.h"
#include "platform/io/SmtpSink.h"

namespace tamvex {

namespace {

std::atomic<bool> interrupted{false};

void onInterrupt(int) { interrupted = true; }

QString subjectOf(const QByteArray& data)
{
    for (const QByteArray& line : data.split('\n')) {
        if (line.trimmed().isEmpty()) break;  // end of the headers
        if (line.toLower().startsWith("subject:")) return QString::fromUtf8(line.mid(8).trimmed());
    }
    return {};
}

}  // namespace

qint64 addDemoMailSettings(Db& db)
{
    if (!Catalog(db).tableExists(QStringLiteral("SYSADM"), QStringLiteral("MSGSETUP"))) return 0;
    if (db.first(QStringLiteral("SELECT 1 FROM SYSADM.MSGSETUP LIMIT 1"))) return 0;
    return db.exec(QStringLiteral("INSERT INTO SYSADM.MSGSETUP (SMTPHOST, SMTPPORT, SSL, SENDERUSER, SENDERADD)"
                                  " VALUES (:HOST, :PORT, :SSL, :NAME, :ADDR)"),
                   {{QStringLiteral("HOST"), QStringLiteral("127.0.0.1")},
                    {QStringLiteral("PORT"), QString::number(kDemoSmtpSinkPort)},
                    {QStringLiteral("SSL"), QStringLiteral("0")},
                    {QStringLiteral("NAME"), QStringLiteral("Meridian Back Office")},
                    {QStringLiteral("ADDR"), QStringLiteral("backoffice@meridianstock.in")}});
}

int runDemoSinks(const std::function<void(const QString&)>& out, int seconds)
{
    SmtpSink smtp(SmtpSink::Options{}, kDemoSmtpSinkPort);
    HttpSink http(HttpSink::Reply{}, kDemoHttpSinkPort);
    for (const LoopbackServer* s : {static_cast<const LoopbackServer*>(&smtp), static_cast<const LoopbackServer*>(&http)})
        if (s->port() == 0) {
            out(s->error());
            return 1;
        }
    smtp.onMessage([&out](const SmtpSink::Received& m) {
        out(QStringLiteral("SMTP: mail from %1 to %2, subject \"%3\", %4 bytes")
                .arg(m.mailFrom, m.recipients.join(QLatin1String(", ")), subjectOf(m.data))
                .arg(m.data.size()));
    });
    http.onRequest([&out](const QString& method, const QString& target) {
        out(QStringLiteral("HTTP: %1 %2").arg(method, maskedUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(kDemoHttpSinkPort).arg(target))));
    });
    out(QStringLiteral("SMTP sink on 127.0.0.1:%1, HTTP sink on 127.0.0.1:%2%3")
            .arg(kDemoSmtpSinkPort)
            .arg(kDemoHttpSinkPort)
            .arg(seconds > 0 ? QStringLiteral(" for %1 s").arg(seconds) : QStringLiteral("; Ctrl-C ends")));
    interrupted = false;
    const auto previous = std::signal(SIGINT, onInterrupt);
    for (int waited = 0; !interrupted && (seconds <= 0 || waited < seconds * 10); ++waited) QThread::msleep(100);
    std::signal(SIGINT, previous);
    return 0;
}

}  // namespace tamvex
