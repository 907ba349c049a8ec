// A long run of a screen's handler that lets events in (progress, paints, a "Stop" button).
// While it lives, closing the screen's window (title-bar x, Esc, "Exit", or closing a window
// it belongs to, such as the main window) neither closes nor deletes the window under the
// running handler: the close is refused, the run is asked to stop, and the window closes
// once the handler has returned.
//
// The run stops at its next step: step() here, or a progress step shown through Ui, which
// throws RunStopped; it unwinds like an error, so the run's Transaction rolls back and what
// the run committed before stays. A handler that keeps finished work between its own steps
// asks processEvents() instead and ends the loop itself.
//
// Hold it for the whole handler, outside the handler's error guard, so that the close also
// waits for the message that the handler shows last.
//
//   void Screen::Command1_Click()
//   {
//       ScreenRun run(this);
//       guarded(session_, [&] { for (...) { work(); run.step(); } });
//   }
#pragma once

#include <QEventLoop>
#include <QPointer>
#include <QWidget>
#include <vector>

namespace tamvex {

class ScreenRun {
public:
    explicit ScreenRun(QWidget* screen);
    ~ScreenRun();
    ScreenRun(const ScreenRun&) = delete;
    ScreenRun& operator=(const ScreenRun&) = delete;

    // Lets events in; true when the run has been asked to stop.
    bool processEvents(QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);
    // Lets events in, then throws RunStopped when the run has been asked to stop.
    void step(QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);

    bool stopRequested() const { return stop_; }
    // The stop came from a close: the window closes when the run ends.
    bool closeRequested() const { return !closeAfter_.empty(); }

    // Asks the runs of the screen's window to stop ("Stop"); the window stays open.
    static void requestStop(const QWidget* screen);
    // Is a run of the screen's window going on?
    static bool running(const QWidget* screen);
    static bool anyRunning();
    // Throws RunStopped when the innermost run was asked to stop.
    static void stopPoint();
    // Asks the innermost run to stop (a progress dialog's "Stop").
    static void requestStopInnermost();

private:
    friend class RunCloseGuard;

    QPointer<QWidget> window_;
    bool stop_ = false;
    std::vector<QPointer<QWidget>> closeAfter_;  // windows whose close waits for this run
};

}  // namespace tamvex
