// A screen closed while its handler runs: the close waits, the run stops at its next step,
// and the screen closes (and is deleted) once the handler has returned.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "platform/ui/QtUi.h"
#include "platform/ui/ScreenRun.h"
#include "platform/ui/ScriptedUi.h"

using namespace tamvex;

namespace {

void settle()
{
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QWidget* screenWindow(QWidget* owner = nullptr)
{
    auto* w = new QWidget(owner, Qt::Window);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    return w;
}

// A handler that steps `days` times; what happened to it.
struct RanDays {
    int done = 0;
    bool stopped = false;
};

RanDays runDays(QWidget* screen, int days, const std::function<void(int day)>& during)
{
    RanDays r;
    ScreenRun run(screen);
    try {
        for (int d = 1; d <= days; ++d) {
            if (during) during(d);
            run.step();
            ++r.done;
        }
    } catch (const RunStopped&) {
        r.stopped = true;
    }
    return r;
}

}  // namespace

TEST(ScreenRun, ACloseWhileTheHandlerRunsStopsItAndClosesTheScreenAfter)
{
    // The ways a user closes a screen; each arrives while the run lets events in.
    struct Route {
        const char* name;
        std::function<void(QWidget* screen, QWidget* main)> close;
        bool screenCloses;  // else the window that was closed is the main window
    };
    const Route routes[] = {
        {"title-bar x or Exit", [](QWidget* s, QWidget*) { s->close(); }, true},
        {"Esc on a dialog", [](QWidget* s, QWidget*) {
             QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(s, &esc);
         }, true},
        {"the main window", [](QWidget*, QWidget* m) { m->close(); }, false},
    };
    for (const Route& route : routes) {
        SCOPED_TRACE(route.name);
        QWidget main;
        main.show();
        QPointer<QWidget> screen = route.name == std::string("Esc on a dialog") ? new QDialog(&main) : screenWindow(&main);
        screen->setAttribute(Qt::WA_DeleteOnClose);
        screen->show();
        const RanDays ran = runDays(screen, 5, [&](int day) {
            if (day == 2) QTimer::singleShot(0, [&] { route.close(screen, &main); });
        });
        // The second step let the close in: the run ended there, the screen still stood.
        EXPECT_TRUE(ran.stopped);
        EXPECT_EQ(ran.done, 1);
        ASSERT_TRUE(screen);
        EXPECT_TRUE(screen->isVisible());
        EXPECT_TRUE(main.isVisible());
        settle();
        if (route.screenCloses) {
            EXPECT_FALSE(screen);
        } else {
            EXPECT_FALSE(main.isVisible());
            delete screen.data();
        }
    }
}

TEST(ScreenRun, StopKeepsTheScreenOpenAndOtherWindowsCloseAtOnce)
{
    QPointer<QWidget> screen = screenWindow();
    QPointer<QWidget> other = screenWindow();
    ScreenRun run(screen);
    EXPECT_TRUE(ScreenRun::running(screen));
    EXPECT_FALSE(ScreenRun::running(other));

    other->close();  // holds no running handler
    settle();
    EXPECT_FALSE(other);
    EXPECT_FALSE(run.stopRequested());

    ScreenRun::requestStop(screen);  // "Stop"
    EXPECT_TRUE(run.stopRequested());
    EXPECT_FALSE(run.closeRequested());
    EXPECT_THROW(run.step(), RunStopped);
    settle();
    EXPECT_TRUE(screen && screen->isVisible());
    delete screen.data();
}

TEST(ScreenRun, AProgressStepIsAStopPointOfTheInnermostRun)
{
    ScriptedUi ui;
    QPointer<QWidget> outerScreen = screenWindow();
    QPointer<QWidget> innerScreen = screenWindow();
    {
        // No run: a progress step never stops anything.
        ui.progressStart("Importing", 10);
        EXPECT_NO_THROW(ui.progressStep(1));
    }
    {
        ScreenRun outer(outerScreen);
        {
            // A second screen's import started while the first screen's run let events in.
            ScreenRun inner(innerScreen);
            ui.duringStep = [&](qint64) { outerScreen->close(); };
            EXPECT_NO_THROW(ui.progressStep(2));  // the outer run is asked, not the inner one
            EXPECT_TRUE(outer.stopRequested());
            EXPECT_FALSE(inner.stopRequested());
            ui.duringStep = [&](qint64) { innerScreen->close(); };
            EXPECT_THROW(ui.progressStep(3), RunStopped);
            EXPECT_EQ(ui.progressDone, 3);  // the step was shown before the run stopped
            ui.duringStep = nullptr;
        }
        settle();
        EXPECT_FALSE(innerScreen);  // its handler has returned
        EXPECT_TRUE(outerScreen && outerScreen->isVisible());
        EXPECT_THROW(ui.progressStep(4), RunStopped);
        EXPECT_TRUE(outer.closeRequested());
    }
    settle();
    EXPECT_FALSE(outerScreen);
    EXPECT_FALSE(ScreenRun::anyRunning());
}

// The progress of a screen's run has a "Stop" that stops the run at its next step; other
// progress has none.
TEST(ScreenRun, TheProgressOfARunHasAStopButton)
{
    const auto stopButton = []() -> QPushButton* {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QProgressDialog*>(w))
                for (QPushButton* b : d->findChildren<QPushButton*>())
                    if (b->text() == QLatin1String("Stop")) return b;
        return nullptr;
    };
    QtUi ui;
    ui.progressStart(QStringLiteral("no run"), 10);
    QApplication::processEvents();
    EXPECT_EQ(stopButton(), nullptr);
    ui.progressFinish();

    QWidget screen;
    screen.show();
    ScreenRun run(&screen);
    ui.progressStart(QStringLiteral("days"), 10);
    QPushButton* stop = stopButton();
    ASSERT_NE(stop, nullptr);
    EXPECT_NO_THROW(ui.progressStep(1));
    stop->click();
    EXPECT_TRUE(run.stopRequested());
    EXPECT_THROW(ui.progressStep(2), RunStopped);
    ui.progressFinish();
}
