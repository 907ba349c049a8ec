#include "core/session/ErrorMessage.h"

#include "platform/db/ReconnectWait.h"

#include <QDir>
#include <QRegularExpression>

#include "core/session/ProgramLog.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/db/KeyLock.h"
#include "platform/db/ReconnectWait.h"
#include "platform/ui/Ui.h"

namespace tamvex {

namespace {

// A database's own text means nothing to the user: it goes to the log, the box says what happened.
QString databaseErrorText(const QString& description)
{
    qWarning("database error: %s", qPrintable(description));
    const QString log = programLogPath();
    return log.isEmpty() ? QStringLiteral("The database could not complete this step.")
                         : QStringLiteral("The database could not complete this step. Its message is in the program log, %1.")
                               .arg(QDir::toNativeSeparators(log));
}

// A statement the server refused for a right the login lacks (SQLSTATE 42501, or an owner's
// right: "must be owner of table x").
bool lacksRight(const DbError& e)
{
    return e.state() == QLatin1String("42501") || e.text().startsWith(QLatin1String("must be owner of ")) ||
           e.text().startsWith(QLatin1String("permission denied for "));
}

// The login the connection runs as; the credential's account while a transaction is open
// (a refused statement has aborted it on PostgreSQL).
QString loginOf(Session& session)
{
    if (session.con1 && session.con1->isOpen() && session.con1->transactionDepth() == 0) {
        try {
            const QString login = session.con1->scalar(QStringLiteral("SELECT session_user")).toString();
            if (!login.isEmpty()) return login;
        } catch (const DbError&) {
        }
    }
    return session.DBUSER;
}

QString missingRightText(Session& session, const DbError& e)
{
    static const QRegularExpression object(
        QStringLiteral("(?:permission denied for|must be owner of) (?:table|relation|view|materialized view|sequence|schema|"
                       "function|index|database) \"?([^\"\\s]+)\"?"));
    const QRegularExpressionMatch m = object.match(e.text());
    const QString on = m.hasMatch() ? m.captured(1).toUpper() : QStringLiteral("the data source");
    static const QRegularExpression verb(QStringLiteral("^\\s*(\\w+)"));
    static const QRegularExpression written(QStringLiteral("\\b(INSERT|UPDATE|DELETE|MERGE)\\b"));
    const QString sql = e.sql().toUpper();
    QString what = verb.match(sql).captured(1);
    if (what == QLatin1String("WITH")) {
        const QRegularExpressionMatch w = written.match(sql);
        what = w.hasMatch() ? w.captured(1) : QStringLiteral("SELECT");
    }
    if (what.isEmpty()) what = QStringLiteral("use");
    const QString login = loginOf(session);
    return QStringLiteral("Your login %1 has no right to %2 on %3. The administrator gives it with tamvex-admin grant %1; "
                          "a table or column the program lacks is made by tamvex-admin upgrade.")
        .arg(login, what, on);
}

void show(Session& session, const QString& description, bool databaseDown, bool fromDatabase = false)
{
    Ui& ui = session.ui();
    ui.busy(false);
    ++session.errorsShown;
    const QString upper = description.toUpper();
    if (upper.contains(QLatin1String("CRYSTAL")) || upper.contains(QLatin1String("DATA NECESSARY"))) {
        ui.message(QStringLiteral("Error occured while collecting data!"), QStringLiteral("Error"), Icon::Critical);
        return;
    }
    if (databaseDown) {
        ui.message(QStringLiteral("Database Service Not Started!"), QStringLiteral("Validate"), Icon::Information);
        return;
    }
    ui.message(fromDatabase ? databaseErrorText(description) : description, QStringLiteral("Error"), Icon::Critical);
    if (description.contains(QLatin1String("MSWINSCK.OCX")) && session.endProgram) session.endProgram();
}

}  // namespace

void ShowErrorMessage(Session& session, const std::exception& error)
{
    // Not an error: the user closed the screen while it ran.
    if (dynamic_cast<const RunStopped*>(&error)) {
        session.ui().busy(false);
        session.ui().message(QString::fromUtf8(error.what()), QStringLiteral("Message"), Icon::Information);
        return;
    }
    const auto* dbError = dynamic_cast<const DbError*>(&error);
    const QString description = dbError ? dbError->text() : QString::fromUtf8(error.what());
    // Lost-connection notices say what became of the run and what to do next.
    const bool lost = dbError && isConnectionLostText(description);
    const bool down = dbError && !lost && (!session.con1 || !session.con1->isOpen());
    // A statement the database refused: its text is the engine's. The program's own checks,
    // lock waits given up and lost-connection notices are written for the user and shown as they are.
    const bool engineText = dbError && !dbError->sql().isEmpty() && !dynamic_cast<const LockTimeout*>(dbError) && !lost;
    if (engineText && !down && lacksRight(*dbError)) {
        qWarning("database error: %s", qPrintable(description));
        show(session, missingRightText(session, *dbError), false);
        return;
    }
    show(session, description, down, engineText);
}

void ShowErrorMessage(Session& session, const QString& description) { show(session, description, false); }

}  // namespace tamvex
