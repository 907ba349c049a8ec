#include "core/session/ErrorMessage.h"

#include "core/session/Session.h"
#include "platform/db/Db.h"
#include "platform/ui/Ui.h"

namespace tamvex {

namespace {

void show(Session& session, const QString& description, bool databaseDown)
{
    Ui& ui = session.ui();
    ui.busy(false);
    ++session.errorsShown;
    const QString upper = description.toUpper();
    if (upper.contains(QLatin1String("CRYSTAL")) || upper.contains(QLatin1String("DATA NECESSARY"))) {
        ui.message(QStringLiteral("Error occured while collecting data!"), QStringLiteral("Error"), Icon::Information);
        return;
    }
    if (databaseDown) {
        ui.message(QStringLiteral("Database Service Not Started!"), QStringLiteral("Validate"), Icon::Information);
        return;
    }
    ui.message(description, QStringLiteral("Error"), Icon::Information);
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
    show(session, description, down);
}

void ShowErrorMessage(Session& session, const QString& description) { show(session, description, false); }

}  // namespace tamvex
