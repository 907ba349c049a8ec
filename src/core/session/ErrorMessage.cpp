#include "core/session/ErrorMessage.h"

#include <QDir>

#include "core/session/ProgramLog.h"
#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/db/KeyLock.h"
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
    const bool down = dbError && (!session.con1 || !session.con1->isOpen());
    // A statement the database refused: its text is the engine's. The program's own checks,
    // lock waits given up and lost-connection notices are written for the user and shown as they are.
    const bool engineText = dbError && !dbError->sql().isEmpty() && !dynamic_cast<const LockTimeout*>(dbError) &&
                            !description.startsWith(QLatin1String("The connection to the server was lost"));
    show(session, description, down, engineText);
}

void ShowErrorMessage(Session& session, const QString& description) { show(session, description, false); }

}  // namespace tamvex
