#include "core/screen/HandlerGuard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

#include "core/rules/PostingStamp.h"
#include "core/rules/ReplaceRows.h"
#include "core/schema/shared_tables/RunLogTable.h"
#include "core/screen/Refusal.h"
#include "core/session/ErrorMessage.h"
#include "core/session/Session.h"
#include "core/shell/MenuTree.h"
#include "platform/db/Db.h"
#include "platform/ui/Ui.h"

namespace tamvex::kit {

namespace {

// The outermost handler running on this thread, and what its run log row needs.
struct RunFrame {
    Db* db = nullptr;
    qint64 rowsBefore = 0;
    QElapsedTimer clock;
    QString screen;
    QString run;
    QString outcome;  // the first failure of the run or of a handler inside it
};
thread_local RunFrame* currentFrame = nullptr;

// The window and the control a run came from: the focus widget's (a pressed button has it).
void nameRun(RunFrame& frame)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    QWidget* focus = QApplication::focusWidget();
    QWidget* window = focus ? focus->window() : QApplication::activeWindow();
    if (window) frame.screen = window->windowTitle();
    if (const auto* button = qobject_cast<QAbstractButton*>(focus)) frame.run = button->text().remove(QLatin1Char('&'));
    else if (focus) frame.run = focus->objectName();
}

QString errorOutcome(const std::exception& e)
{
    const auto* db = dynamic_cast<const DbError*>(&e);
    const QString text = db ? db->text() : QString::fromUtf8(e.what());
    return QStringLiteral("error: ") + text.section(QLatin1Char('\n'), 0, 0).trimmed();
}

void writeRow(Session& session, const RunFrame& frame)
{
    Db& db = *frame.db;
    const qint64 rows = db.rowsWritten() - frame.rowsBefore;
    const bool failed = !frame.outcome.isEmpty() && frame.outcome != QLatin1String("stopped");
    if (rows <= 0 && !failed) return;
    if (db.transactionDepth() > 0) {
        qWarning("run log: %s / %s left a transaction open; no run log row written", qPrintable(frame.screen),
                 qPrintable(frame.run));
        return;
    }
    try {
        if (!db.isOpen()) throw DbError(QStringLiteral("Not connected to the database"));
        RunLogEntry e;
        e.user = session.gUserId.trimmed().toUpper();
        e.workstation = workstationName();
        e.screen = frame.screen;
        e.run = frame.run;
        e.key = lastReplacedKey();
        // The server's clock is read once, at the end; the start is the workstation's elapsed time before it.
        e.ended = serverNow(db);
        e.started = e.ended.addMSecs(-frame.clock.elapsed());
        e.rows = rows;
        e.outcome = frame.outcome.isEmpty() ? QStringLiteral("done") : frame.outcome;
        writeRunLog(db, session.USER, e);
    } catch (const std::exception& error) {
        qWarning("run log: could not write the row of %s / %s: %s", qPrintable(frame.screen), qPrintable(frame.run),
                 error.what());
    }
}

}  // namespace

bool guarded(Session& session, const std::function<void()>& handler)
{
    RunFrame frame;
    RunFrame* const outer = currentFrame;
    if (!outer) {
        // A lost connection too: the handler's first statement may make it again.
        frame.db = session.con1 ? session.con1.get() : nullptr;
        if (frame.db) frame.rowsBefore = frame.db->rowsWritten();
        nameRun(frame);
        clearReplacedKey();
        frame.clock.start();
        currentFrame = &frame;
    }
    std::exception_ptr failure;
    {
        struct Restore {
            RunFrame* outer;
            ~Restore() { currentFrame = outer; }
        } restore{outer};
        try {
            handler();
        } catch (...) {
            failure = std::current_exception();
        }
    }
    // The first failure names the run's outcome; an error counts over a refusal.
    RunFrame& run = outer ? *outer : frame;
    auto fail = [&run](const QString& outcome, bool error) {
        if (run.outcome.isEmpty() || (error && run.outcome == QLatin1String("stopped"))) run.outcome = outcome;
    };
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const Refusal&) {
            fail(QStringLiteral("stopped"), false);
        } catch (const RunStopped&) {
            fail(QStringLiteral("stopped"), false);
        } catch (const std::exception& e) {
            fail(errorOutcome(e), true);
        } catch (...) {
            fail(QStringLiteral("error: unknown"), true);
        }
    }
    // The row goes in before any message, on the connection the run began on (unless the run
    // replaced it: a new connect).
    if (!outer && frame.db && session.con1.get() == frame.db) writeRow(session, frame);
    if (!failure) return true;
    try {
        std::rethrow_exception(failure);
    } catch (const Refusal& r) {
        session.ui().busy(false);
        session.ui().message(r.text(), QStringLiteral("Validate"), Icon::Information);
    } catch (const std::exception& e) {
        ShowErrorMessage(session, e);
    }
    return false;
}

namespace {

bool askRight(Session& session, const QString& menuKey, Access access)
{
    // By Access: View, Add, Edit, Delete; the rights as the Security screen heads them.
    const char* const refusals[] = {"You have no rights to open this screen!", "You have no rights to add!",
                                    "You have no rights to update!", "You have no rights to delete!"};
    const char* const rights[] = {"View", "ADD", "Edit", "Delete"};
    if (session.may(access, menuKey)) return true;
    QString text = QString::fromLatin1(refusals[int(access)]);
    // Which right of which entry an administrator grants for it.
    if (const MenuEntry* entry = findMenuEntry(menuKey))
        text += QStringLiteral("\nIt needs the \"%1\" right of \"%2\" (Utilities > Security).")
                    .arg(QString::fromLatin1(rights[int(access)]), entry->text().remove(QLatin1Char('&')).trimmed());
    session.ui().message(text, QStringLiteral("Validate"), Icon::Information);
    return false;
}

}  // namespace

bool allowed(Session& session, const QString& menuKey, Access access) { return askRight(session, menuKey, access); }

bool allowedToImport(Session& session, const QString& menuKey, Access access) { return askRight(session, menuKey, access); }

}  // namespace tamvex::kit
