#include "registers/security_register/SecurityRegisterMail.h"

#include <QDir>
#include <QTime>

#include "core/mail/MailSetup.h"
#include "core/screen/ScreenSupport.h"
#include "core/session/Session.h"
#include "platform/io/Csv.h"
#include "platform/io/TextFile.h"
#include "platform/ui/Ui.h"
#include "registers/security_register/SecurityRegisterQuery.h"

namespace tamvex::registers {

QString securityRegisterMailLogPath(const QString& exportPath, const QDate& to)
{
    return QDir(exportPath).filePath(QStringLiteral("SecReg_%1.csv").arg(to.toString(QStringLiteral("ddMMyyyy"))));
}

namespace {

// An error text in the log: on one line, its commas as semicolons (the line itself is
// quoted where a field needs it).
QString logField(QString text)
{
    return text.replace(QLatin1Char(','), QLatin1Char(';')).replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

}  // namespace

QString mailLogTime(const QDateTime& at) { return at.toString(QStringLiteral("dd MMM yyyy HH:mm:ss")); }

MailRunResult sendSecurityRegisterMails(Session& session, const MailSettings& settings,
                                        const std::vector<RegisterClientFile>& files, const QString& logPath)
{
    if (files.empty()) {
        session.ui().message(QStringLiteral("No client of these choices has a register to mail; nothing was sent."),
                             QStringLiteral("Validate"), Icon::Information);
        return {};
    }
    std::vector<OutgoingMail> mails;
    mails.reserve(files.size());
    for (const RegisterClientFile& f : files) {
        OutgoingMail m;
        m.message.to = Mailer::splitAddresses(f.client.email);
        m.message.subject = QStringLiteral("Security Register");
        m.message.attachments = {f.path};
        m.outlookRules = true;
        m.client = f.client.code;
        mails.push_back(std::move(m));
    }
    TextFile log(logPath, Encoding::Windows1252, LineEnd::CrLf);
    log.writeLine(QStringLiteral("Code,Email ID,Name,Date & Time,Status"));
    const auto logLine = [&](size_t i, const MailResult& r) {
        const RegisterClient& c = files[i].client;
        const QString status = r.sent ? QStringLiteral("mail sent successfully")
                                      : QStringLiteral("mail not sent: ") + logField(r.error);
        log.writeLine(Csv::join(
            QStringList{c.code, c.email, c.name, mailLogTime(QDateTime(session.today(), QTime::currentTime())), status}));
    };
    MailRunResult run;
    try {
        run = sendMails(session.ui(), settings, std::move(mails), logLine);
    } catch (...) {
        log.commit();
        throw;
    }
    log.commit();
    if (run.allSent())
        session.ui().message(QStringLiteral("File Successfully E-Mailed to Clients\n\n%1, logged in %2")
                                 .arg(sentCountText(run.sent, run.transport), QDir::toNativeSeparators(logPath)),
                             QStringLiteral("Message"), Icon::Information);
    else
        reportMailRun(session.ui(), run, QString());
    return run;
}

bool mailSecurityRegister(Session& session, const SecurityRegisterOptions& o, const RegisterFileOptions& f,
                          const std::function<void(const QString&)>& shown)
{
    if (!securityRegisterPathReady(session, f.exportPath)) return false;
    if (!o.from.isValid() || !o.to.isValid()) throw kit::Refusal(QStringLiteral("Invalid Date"));
    const std::optional<MailSettings> settings = loadMailSettings(session);
    if (!settings) return false;
    std::vector<RegisterClientFile> files;
    {
        BusyCursor busy(session.ui());
        const std::vector<RegisterClient> clients =
            securityRegisterMailClients(session, o, registerActivityWindow(session, o.from, o.to));
        ProgressShown progress(session.ui(), QStringLiteral("Security Register"), qint64(clients.size()));
        qint64 count = 0;
        files = writeSecurityRegisterFiles(session, o, f, clients, true, [&](const RegisterClientFile& file) {
            if (shown) shown(file.client.code);
            progress.step(++count);
        });
    }
    sendSecurityRegisterMails(session, *settings, files, securityRegisterMailLogPath(f.exportPath, o.to));
    return true;
}

}  // namespace tamvex::registers
