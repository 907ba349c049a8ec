#include "core/mail/MailRun.h"

#include <QEventLoop>
#include <QFuture>
#include <QFutureWatcher>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>
#include <atomic>
#include <exception>
#include <memory>

#include "platform/ui/Ui.h"

namespace tamvex {

const char* const kTrustMailServerText =
    "The mail server's certificate is not trusted by this workstation: name the firm's own authority (or the server's"
    " own certificate) in Mail/CaFile, or its key in Mail/PinnedKey, in tamvex.ini.";

namespace {

QString failureText(const OutgoingMail& mail, const MailResult& r)
{
    QString text = r.error;
    if (!mail.client.isEmpty()) {
        QStringList to;
        for (const QString& a : mail.message.to + mail.message.cc) to << Mailer::addressOf(a);
        text = QStringLiteral("client %1 (%2): %3").arg(mail.client, to.join(QStringLiteral(", ")), text);
    }
    if (r.untrusted) text += QLatin1Char('\n') + QString::fromUtf8(kTrustMailServerText);
    return text;
}

}  // namespace

MailRunResult sendMails(Ui& ui, const MailSettings& settings, std::vector<OutgoingMail> mails,
                        const std::function<void(size_t, const MailResult&)>& onEach)
{
    MailRunResult run;
    run.transport = transportText(settings);
    const size_t total = mails.size();
    if (total == 0) return run;

    // Who each mail is for, to name a failure.
    std::vector<OutgoingMail> sent;
    sent.reserve(total);
    for (const OutgoingMail& m : mails) {
        OutgoingMail who;
        who.message.to = m.message.to;
        who.message.cc = m.message.cc;
        who.client = m.client;
        sent.push_back(std::move(who));
    }
    // No further mail starts once the run stops; the one under way finishes and is reported.
    auto stop = std::make_shared<std::atomic<bool>>(false);
    QFuture<MailResult> future = QtConcurrent::run(
        [settings, stop, mails = std::move(mails)](QPromise<MailResult>& promise) {
            for (const OutgoingMail& m : mails) {
                if (*stop) return;
                promise.addResult(m.outlookRules ? SendOutlookMail(settings, m.message) : Mailer(settings).send(m.message));
            }
        });

    bool stopped = false;
    std::exception_ptr error;  // thrown by onEach: the run stops and it is thrown again
    ui.progressStart(QStringLiteral("Sending mail"), qint64(total));
    // Takes the results that have come, in order (once: a progress step that lets events in
    // does not start a second pass).
    bool draining = false;
    const auto drain = [&] {
        if (draining) return;
        draining = true;
        while (!error && run.results.size() < size_t(future.resultCount())) {
            const MailResult r = future.resultAt(int(run.results.size()));
            run.results.push_back(r);
            if (r.sent) {
                ++run.sent;
            } else if (run.failed++ == 0) {
                run.firstFailure = failureText(sent[run.results.size() - 1], r);
            }
            try {
                if (onEach) onEach(run.results.size() - 1, r);
                if (!stopped) ui.progressStep(qint64(run.results.size()));
            } catch (const RunStopped&) {
                stopped = true;
                *stop = true;
            } catch (...) {
                error = std::current_exception();
                *stop = true;
            }
        }
        draining = false;
    };
    {
        QEventLoop loop;
        QFutureWatcher<MailResult> watcher;
        QObject::connect(&watcher, &QFutureWatcherBase::resultsReadyAt, &loop, [&](int, int) { drain(); });
        QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
        watcher.setFuture(future);
        if (!future.isFinished()) loop.exec();
    }
    future.waitForFinished();
    drain();
    ui.progressFinish();
    if (error) std::rethrow_exception(error);
    if (stopped) throw RunStopped();
    return run;
}

QString transportText(const MailSettings& settings)
{
    if (effectiveTls(settings) != MailSettings::Tls::None) return QStringLiteral("sent over TLS");
    return settings.user.isEmpty() ? QStringLiteral("sent without encryption")
                                   : QStringLiteral("sent without encryption (Mail/AllowPlainAuth)");
}

QString sentCountText(int sent, const QString& transport) { return QStringLiteral("%1 mail(s) %2").arg(sent).arg(transport); }

namespace {
QString howSent(const MailRunResult& run)
{
    return run.sent > 0 && !run.transport.isEmpty() ? sentCountText(run.sent, run.transport) + QLatin1Char('.') : QString();
}
}  // namespace

QString sentSuccessText(const MailRunResult& run, const QString& successText)
{
    const QString how = howSent(run);
    return how.isEmpty() ? successText : successText.isEmpty() ? how : successText + QStringLiteral("\n\n") + how;
}

void reportMailRun(Ui& ui, const MailRunResult& run, const QString& successText)
{
    if (run.sent == 0 && run.failed == 0) {
        ui.message(QString::fromUtf8(kNothingMailed), QStringLiteral("Validate"), Icon::Information);
        return;
    }
    const QString how = howSent(run);
    if (run.allSent()) {
        ui.message(sentSuccessText(run, successText));
        return;
    }
    QString text = QStringLiteral("%1 of %2 mails sent, %3 not sent.\nFirst failure: %4")
                       .arg(run.sent)
                       .arg(run.sent + run.failed)
                       .arg(run.failed)
                       .arg(run.firstFailure);
    if (!how.isEmpty()) text += QStringLiteral("\n") + how;
    ui.message(text, QStringLiteral("Error"), Icon::Critical);
}

}  // namespace tamvex
