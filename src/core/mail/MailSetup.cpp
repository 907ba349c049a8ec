#include "core/mail/MailSetup.h"

#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"
#include "platform/ui/Ui.h"

namespace tamvex {

namespace {

// "Name <addr>"; a name with characters that mean something in an address is quoted.
QString senderMailbox(const QString& name, const QString& address)
{
    const QString n = name.trimmed();
    const QString a = address.trimmed();
    if (n.isEmpty()) return a;
    static const QString specials = QStringLiteral("()<>[]:;@\\,.\"");
    bool quote = false;
    for (QChar c : n) quote = quote || specials.contains(c);
    if (!quote) return QStringLiteral("%1 <%2>").arg(n, a);
    QString q = n;
    q.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    q.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QStringLiteral("\"%1\" <%2>").arg(q, a);
}

}  // namespace

int mailTimeoutSeconds(const Settings& settings)
{
    bool ok = false;
    const int s = settings.value(QStringLiteral("Mail/TimeoutSeconds")).trimmed().toInt(&ok);
    return ok && s > 0 ? s : 60;
}

std::optional<MailSettings> loadMailSettings(Session& session)
{
    const auto row = session.db().first(
        QStringLiteral("SELECT SMTPHOST, SMTPPORT, SSL, SMTPUSER, SMTPPWD, SENDERUSER, SENDERADD FROM %1 LIMIT 1")
            .arg(qualified(QStringLiteral("SYSADM"), QStringLiteral("MSGSETUP"))));
    bool portOk = false;
    const int port = row ? row->text(1).trimmed().toInt(&portOk) : 0;
    if (!row || row->text(0).trimmed().isEmpty() || !portOk || port < 1 || port > 65535) {
        session.ui().message(QString::fromLatin1(kSmtpSettingNotCompleted), QStringLiteral("Validate"), Icon::Warning);
        return std::nullopt;
    }
    MailSettings s;
    s.host = row->text(0).trimmed();
    s.port = port;
    const QString ssl = row->text(2).trimmed();
    s.tls = ssl.isEmpty() || ssl == QLatin1String("0") ? MailSettings::Tls::None
            : port == 465                               ? MailSettings::Tls::Implicit
                                                        : MailSettings::Tls::StartTls;
    s.user = row->text(3);
    s.password = row->text(4);
    s.from = senderMailbox(row->text(5), row->text(6));
    s.timeoutSeconds = mailTimeoutSeconds(session.settings());
    return s;
}

}  // namespace tamvex
