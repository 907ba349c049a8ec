#include "core/mail/MailSetup.h"

#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "platform/db/Db.h"
#include "platform/db/Names.h"
#include "platform/ui/Ui.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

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

QString smtpPasswordKey(const QString& dataSource)
{
    return isIdent(dataSource) ? QStringLiteral("Mail_%1/SmtpPassword").arg(dataSource) : QStringLiteral("Mail/SmtpPassword");
}

QString mailSetting(const Settings& settings, const QString& dataSource, const QString& key)
{
    if (isIdent(dataSource)) {
        const QString own = settings.value(QStringLiteral("Mail_%1/%2").arg(dataSource, key)).trimmed();
        if (!own.isEmpty()) return own;
    }
    return settings.value(QStringLiteral("Mail/%1").arg(key)).trimmed();
}

bool plainAuthAllowed(const Settings& settings)
{
    return settings.value(QStringLiteral("Mail/AllowPlainAuth")).trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

namespace {

// A password left in SMTPPWD goes into this workstation's secrets, then out of the table.
void moveTablePassword(Session& session, const QString& table, const QString& password)
{
    try {
        session.settings().setSecret(smtpPasswordKey(session.DBNAME), password);
    } catch (const std::exception& e) {
        qWarning().noquote() << QStringLiteral("Mail settings: the SMTP password stays in %1: %2").arg(table, QString::fromUtf8(e.what()));
        return;
    }
    try {
        session.db().exec(QStringLiteral("UPDATE %1 SET SMTPPWD = NULL WHERE SMTPPWD IS NOT NULL").arg(table));
    } catch (const DbError& e) {
        qWarning().noquote() << QStringLiteral("Mail settings: SMTPPWD of %1 could not be blanked: %2").arg(table, e.text());
    }
}

QString storedSmtpPassword(Session& session)
{
    const QString own = session.settings().secret(smtpPasswordKey(session.DBNAME));
    return own.isEmpty() ? session.settings().secret(smtpPasswordKey()) : own;
}

}  // namespace

std::optional<MailSettings> loadMailSettings(Session& session)
{
    const QString table = qualified(QStringLiteral("SYSADM"), QStringLiteral("MSGSETUP"));
    const auto row = session.db().first(
        QStringLiteral("SELECT SMTPHOST, SMTPPORT, SSL, SMTPUSER, SMTPPWD, SENDERUSER, SENDERADD FROM %1 LIMIT 1").arg(table));
    if (row && !row->text(4).isEmpty()) moveTablePassword(session, table, row->text(4));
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
    s.allowPlainLogin = plainAuthAllowed(session.settings());
    if (!s.user.isEmpty()) {
        // The table's own value when it could not be moved.
        s.password = storedSmtpPassword(session);
        if (s.password.isEmpty()) s.password = row->text(4);
        if (s.password.isEmpty()) {
            // Kept here but under a lost key file: that is named.
            QString text;
            for (const QString& key : {smtpPasswordKey(session.DBNAME), smtpPasswordKey()})
                if (text.isEmpty())
                    text = session.settings().lockedSecretText(key, QStringLiteral("The SMTP password of %1").arg(s.user));
            text = text.isEmpty() ? QStringLiteral("The SMTP password of %1 is not set on this workstation (setting %2): no mail was sent.")
                                        .arg(s.user, smtpPasswordKey(session.DBNAME))
                                  : text + QStringLiteral(" No mail was sent.");
            session.ui().message(text, QStringLiteral("Validate"), Icon::Warning);
            return std::nullopt;
        }
    }
    s.tls = effectiveTls(s);
    s.from = senderMailbox(row->text(5), row->text(6));
    s.timeoutSeconds = mailTimeoutSeconds(session.settings());
    s.caFile = mailSetting(session.settings(), session.DBNAME, QStringLiteral("CaFile"));
    s.pinnedKey = mailSetting(session.settings(), session.DBNAME, QStringLiteral("PinnedKey"));
    if (!s.caFile.isEmpty() && !QFileInfo(s.caFile).isFile()) {
        session.ui().message(QStringLiteral("The mail server's authority file %1 (setting Mail/CaFile) does not exist on this workstation:"
                                            " no mail was sent.")
                                 .arg(QDir::toNativeSeparators(s.caFile)),
                             QStringLiteral("Validate"), Icon::Warning);
        return std::nullopt;
    }
    return s;
}

}  // namespace tamvex
