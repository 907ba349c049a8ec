#include "core/screen/UnsavedEdits.h"

#include <QApplication>
#include <QCloseEvent>
#include <QStringList>
#include <QWidget>

#include "core/session/Session.h"
#include "platform/ui/EditGrid.h"
#include "platform/ui/ScreenRun.h"
#include "platform/ui/Ui.h"

namespace tamvex::kit {

namespace {

// Is `window` the window `w` lives in, or one that window belongs to?
bool holds(const QWidget* window, const QWidget* w)
{
    for (const QWidget* p = w->window(); p; p = p->parentWidget() ? p->parentWidget()->window() : nullptr)
        if (p == window) return true;
    return false;
}

QString titleOf(const QWidget* window)
{
    const QString title = window->windowTitle().trimmed();
    return title.isEmpty() ? window->objectName() : title;
}

// The titles of the windows held by `window` whose grids hold unsaved edits.
QStringList unsavedTitles(const QWidget* window)
{
    QStringList titles;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible() || !holds(window, top)) continue;
        for (const EditGrid* grid : top->findChildren<EditGrid*>())
            if (grid->window() == top && grid->hasUnsavedEdits() && grid->isVisibleTo(top)) {
                if (!titles.contains(titleOf(top))) titles << titleOf(top);
                break;
            }
    }
    return titles;
}

}  // namespace

UnsavedEditsGuard::UnsavedEditsGuard(Session& session, QObject* parent) : QObject(parent), session_(session)
{
    if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(this);
}

UnsavedEditsGuard::~UnsavedEditsGuard()
{
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
}

QString UnsavedEditsGuard::question(const QWidget* window)
{
    const QStringList titles = unsavedTitles(window);
    if (titles.isEmpty()) return {};
    return QStringLiteral("%1: the grid holds changes that are not saved.\nClose without saving them?").arg(titles.join(QStringLiteral(", ")));
}

bool UnsavedEditsGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Close || !watched->isWidgetType()) return false;
    auto* window = static_cast<QWidget*>(watched);
    // A close while a run goes on is the run's to refuse; a hidden window drops nothing the user sees.
    if (!window->isWindow() || !window->isVisible() || ScreenRun::running(window)) return false;
    // The typed text of a cell being edited counts as well.
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (auto* grid = qobject_cast<EditGrid*>(w)) {
            grid->finishEdit(false);
            break;
        }
    const QString text = question(window);
    if (text.isEmpty()) return false;
    Answer answer = Answer::Yes;
    try {
        answer = session_.ui().question(text, unsavedTitles(window).constFirst(), Buttons::YesNoDefaultNo, Icon::Question);
    } catch (const std::exception&) {
        return false;  // no one to answer (a test's Ui without a queued answer): the close goes on
    }
    if (answer == Answer::Yes) return false;
    event->ignore();
    return true;
}

}  // namespace tamvex::kit
