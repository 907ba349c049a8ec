#include <QElapsedTimer>
#include <QEventLoop>
#include <QFuture>
#include <QFutureWatcher>
#include <QRegularExpression>

#include "core/mail/HttpSetup.h"
#include "core/mail/MailRun.h"
#include "core/mail/MailSetup.h"
#include "core/schema/shared_tables/LogTables.h"
#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "platform/db/Db.h"
#include "platform/io/Http.h"
#include "platform/ui/Ui.h"
#include "statements/clientmail/ClientMail.h"

namespace tamvex::statements::clientmail {

namespace {

QString clippedReply(const QString& text) { return text.size() > 500 ? text.left(497) + QStringLiteral("...") : text; }

// The log rows of a run, written in one transaction at most every quarter of a second and at
// the end, so that a row costs no commit of its own.
class LogWriter {
public:
    LogWriter(Session& session, const OwnTable& log) : session_(session), log_(log) { clock_.start(); }
    void add(const MailRow& row, const QString& docType, bool sent, const QString& narr, const QDate& docDate, const QString& result)
    {
        const bool email = &log_ == &kEmailLog;
        rows_.push_back({{QStringLiteral("C"), row.code.left(20)},
                         {QStringLiteral("T"), docType},
                         {QStringLiteral("D"), session_.today()},
                         {QStringLiteral("H"), QTime::currentTime().toString(QStringLiteral("HH:mm:ss"))},
                         {QStringLiteral("A"), (email ? row.email : row.mobile).left(100)},
                         {QStringLiteral("S"), sent ? QStringLiteral("SEND") : QStringLiteral("FAILED")},
                         {QStringLiteral("N"), narr.left(2000)},
                         {QStringLiteral("DD"), docDate},
                         {QStringLiteral("R"), clippedReply(result)}});
        if (clock_.elapsed() >= 250) flush();
    }
    void flush()
    {
        clock_.restart();
        if (rows_.empty()) return;
        const QString sql = QStringLiteral("INSERT INTO SYSADM.%1 (CLIENTID, DOC_TYPE, SEND_DATE, SEND_TIME, %2, STATUS, NARR, DOC_DATE, RESULT)"
                                           " VALUES (:C, :T, :D, :H, :A, :S, :N, :DD, :R)")
                                .arg(QString::fromLatin1(log_.name),
                                     &log_ == &kEmailLog ? QStringLiteral("EMAIL_ID") : QStringLiteral("MOBILENO"));
        Db& db = session_.db();
        Transaction tx(db);
        for (const Binds& b : rows_) db.exec(sql, b);
        tx.commit();
        rows_.clear();
    }

private:
    Session& session_;
    const OwnTable& log_;
    std::vector<Binds> rows_;
    QElapsedTimer clock_;
};

// Runs `work`; the log rows it left are written whatever happens.
template <class F>
void withLog(LogWriter& log, F&& work)
{
    try {
        work();
    } catch (...) {
        log.flush();
        throw;
    }
    log.flush();
}

// The answer, waited for while the windows go on.
HttpResult answerOf(QFuture<HttpResult>& future)
{
    if (!future.isFinished()) {
        QEventLoop loop;
        QFutureWatcher<HttpResult> watcher;
        QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
        watcher.setFuture(future);
        if (!future.isFinished()) loop.exec();
    }
    return future.result();
}

}  // namespace

MailRunOutcome runClientMails(Session& session, const MailRunOptions& o)
{
    MailRunOutcome out;
    ensureMailTables(session);
    const std::optional<MailSettings> settings = loadMailSettings(session);
    if (!settings) return out;
    out.ran = true;
    std::vector<OutgoingMail> mails;
    std::vector<size_t> rowOf;
    MailRunResult run;
    LogWriter log(session, kEmailLog);
    for (size_t i = 0; i < o.rows.size(); ++i) {
        const MailRow& row = o.rows[i];
        if (row.email.trimmed().isEmpty()) {
            // Nothing to send to: logged as not sent.
            log.add(row, o.subject, false, {}, o.docDate, QStringLiteral("no address"));
            if (run.failed++ == 0) run.firstFailure = QStringLiteral("%1: no address").arg(row.code);
            continue;
        }
        OutgoingMail m;
        m.message.to = {row.email.trimmed()};
        m.message.subject = o.subject;
        m.message.body = fillBody(o.body, row);
        if (!o.attach.isEmpty()) m.message.attachments = {o.attach};
        if (o.smtp) m.message.headers = {{QStringLiteral("XantorEmailUID"), QString()}};
        m.outlookRules = !o.smtp;
        m.client = row.code;
        mails.push_back(std::move(m));
        rowOf.push_back(i);
    }
    const int noAddress = run.failed;
    const QString firstNoAddress = run.firstFailure;
    withLog(log, [&] {
        run = sendMails(session.ui(), *settings, std::move(mails), [&](size_t k, const MailResult& r) {
            log.add(o.rows[rowOf[k]], o.subject, r.sent, {}, o.docDate, r.sent ? r.warnings.join(QStringLiteral("; ")) : r.error);
        });
    });
    if (noAddress > 0) {
        if (run.failed == 0) run.firstFailure = firstNoAddress;
        run.failed += noAddress;
    }
    out.sent = run.sent;
    out.failed = run.failed;
    reportMailRun(session.ui(), run, QStringLiteral("SUCCESS"));
    return out;
}

SmsRunOutcome runClientSms(Session& session, const SmsRunOptions& o)
{
    SmsRunOutcome out;
    out.body = o.quarterly ? quarterlyText(o.sendDateText) : o.body;
    ensureMailTables(session);
    const QString password = session.settings().secret(QString::fromLatin1(kGatewayPasswordSetting));
    const bool chosenAny = std::any_of(o.rows.begin(), o.rows.end(), [](const MailRow& r) {
        return r.flag.trimmed() == QLatin1String("1") && !r.mobile.trimmed().isEmpty();
    });
    if (!chosenAny) {
        session.ui().message(QStringLiteral("No row is ticked with a mobile number: no SMS was sent."), QStringLiteral("Validate"),
                             Icon::Information);
        return out;
    }
    if (o.urlTemplate.contains(QString::fromLatin1(kPasswordMark)) && password.isEmpty()) {
        session.ui().message(QStringLiteral("The gateway password is not set (setting %1): no SMS was sent.")
                                 .arg(QString::fromLatin1(kGatewayPasswordSetting)),
                             QStringLiteral("Validate"), Icon::Information);
        return out;
    }
    out.ran = true;
    const HttpOptions http = httpOptions(session.settings());
    const QString pattern = session.settings().value(QString::fromLatin1(kSuccessPatternSetting));
    const QRegularExpression success(pattern);
    // One request in flight: the next starts once the answer of the one before has come, and
    // that one is logged while the next runs.
    struct Done {
        size_t row;
        QString message;
        HttpResult answer;
    };
    std::optional<Done> answered;
    LogWriter writer(session, kSmsLog);
    const auto log = [&](const Done& d) {
        const QString body = QString::fromUtf8(d.answer.body).simplified();
        bool sent = d.answer.ok();
        QString result;
        if (!d.answer.answered()) {
            result = d.answer.error;
        } else if (!sent || (!pattern.isEmpty() && !success.match(QString::fromUtf8(d.answer.body)).hasMatch())) {
            sent = false;
            result = QStringLiteral("HTTP %1: %2").arg(d.answer.status).arg(body);
        } else {
            result = body;
        }
        writer.add(o.rows[d.row], o.subject, sent, d.message, o.docDate, result);
        if (sent) {
            ++out.sent;
            if (o.sentRow) o.sentRow(d.row);
        } else {
            ++out.failed;
        }
    };
    withLog(writer, [&] {
        for (size_t i = 0; i < o.rows.size(); ++i) {
            const MailRow& row = o.rows[i];
            if (row.flag.trimmed() != QLatin1String("1") || row.mobile.trimmed().isEmpty()) continue;
            const QString message = fillBody(out.body, row);
            const QString url = smsUrl(o.urlTemplate, row.mobile.trimmed(), message, o.quarterly, o.tid, password);
            if (o.requesting) o.requesting(maskedUrl(url));
            QFuture<HttpResult> future = startHttpGet(url, http);
            if (answered) log(*answered);
            answered = Done{i, message, answerOf(future)};
        }
        if (answered) log(*answered);
    });
    if (out.failed > 0)
        session.ui().message(QStringLiteral("%1 of %2 SMS sent, %3 not sent: see SMS_LOG.")
                                 .arg(out.sent)
                                 .arg(out.sent + out.failed)
                                 .arg(out.failed),
                             QStringLiteral("Error"), Icon::Critical);
    else
        session.ui().message(QStringLiteral("%1 SMS sent").arg(out.sent), QStringLiteral("Message"), Icon::Information);
    return out;
}

}  // namespace tamvex::statements::clientmail
