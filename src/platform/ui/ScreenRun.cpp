#include "platform/ui/ScreenRun.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <algorithm>

#include "platform/ui/Ui.h"

namespace tamvex {

namespace {

// The runs going on, outermost first (handlers run on the GUI thread only).
std::vector<ScreenRun*>& runs()
{
    static std::vector<ScreenRun*> list;
    return list;
}

// Is `window` the run's window or a window it belongs to (its parent, the main window)?
bool holds(const QWidget* window, const QWidget* runWindow)
{
    for (const QWidget* w = runWindow; w; w = w->parentWidget())
        if (w == window) return true;
    return false;
}

}  // namespace

// Watches every close while a run goes on: a window that holds a running handler is not
// closed; its runs are asked to stop and the window is closed after the outermost of them.
class RunCloseGuard : public QObject {
public:
    static void install()
    {
        if (!guard()) {
            guard() = new RunCloseGuard;
            QCoreApplication::instance()->installEventFilter(guard());
        }
    }
    static void remove()
    {
        delete guard();
        guard() = nullptr;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Close || !watched->isWidgetType()) return false;
        auto* window = static_cast<QWidget*>(watched);
        ScreenRun* outermost = nullptr;
        for (ScreenRun* run : runs()) {
            if (!run->window_ || !holds(window, run->window_)) continue;
            run->stop_ = true;
            if (!outermost) outermost = run;
        }
        if (!outermost) return false;
        QPointer<QWidget> w(window);
        if (std::find(outermost->closeAfter_.begin(), outermost->closeAfter_.end(), w) == outermost->closeAfter_.end())
            outermost->closeAfter_.push_back(w);
        event->ignore();
        return true;
    }

private:
    static RunCloseGuard*& guard()
    {
        static RunCloseGuard* g = nullptr;
        return g;
    }
};

RunStopped::RunStopped() : std::runtime_error("The run was stopped before its end: its window was closed.") {}

void Ui::stopPoint() { ScreenRun::stopPoint(); }

ScreenRun::ScreenRun(QWidget* screen) : window_(screen ? screen->window() : nullptr)
{
    if (QCoreApplication::instance()) RunCloseGuard::install();
    runs().push_back(this);
}

ScreenRun::~ScreenRun()
{
    auto& list = runs();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (list.empty()) RunCloseGuard::remove();
    // The close waited for the handler: it comes back once the handler has returned.
    for (const QPointer<QWidget>& w : closeAfter_)
        if (w) QMetaObject::invokeMethod(w.data(), [target = w.data()] { target->close(); }, Qt::QueuedConnection);
}

bool ScreenRun::processEvents(QEventLoop::ProcessEventsFlags flags)
{
    QCoreApplication::processEvents(flags);
    return stop_;
}

void ScreenRun::step(QEventLoop::ProcessEventsFlags flags)
{
    if (processEvents(flags)) throw RunStopped();
}

void ScreenRun::requestStop(const QWidget* screen)
{
    const QWidget* window = screen ? screen->window() : nullptr;
    for (ScreenRun* run : runs())
        if (run->window_ && run->window_ == window) run->stop_ = true;
}

bool ScreenRun::running(const QWidget* screen)
{
    const QWidget* window = screen ? screen->window() : nullptr;
    return std::any_of(runs().begin(), runs().end(), [&](const ScreenRun* r) { return r->window_ && r->window_ == window; });
}

bool ScreenRun::anyRunning() { return !runs().empty(); }

void ScreenRun::requestStopInnermost()
{
    if (!runs().empty()) runs().back()->stop_ = true;
}

void ScreenRun::stopPoint()
{
    if (!runs().empty() && runs().back()->stop_) throw RunStopped();
}

}  // namespace tamvex
