// What the walk over the menu and the timed walk share: the login on the main window, a menu
// entry opened from its action, and a button pressed with every question answered Yes and
// every modal window closed once it shows.
#pragma once

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include "core/shell/MainWindow.h"
#include "platform/ui/EditGrid.h"
#include "platform/ui/Report.h"
#include "platform/ui/ReportGrid.h"
#include "platform/ui/ReportViewer.h"
#include "platform/ui/ScriptedUi.h"

namespace tamvex::test {

// Lets the posted events run, the deferred deletes too.
inline void settle()
{
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Types the user and password into the main window's login boxes and presses LOGIN.
inline void logInOn(Main& main, const QString& user, const QString& password)
{
    main.findChild<QLineEdit*>(QStringLiteral("Text4"))->setText(user);
    main.findChild<QLineEdit*>(QStringLiteral("Text5"))->setText(password);
    main.findChild<QPushButton*>(QStringLiteral("Command3"))->click();
    QApplication::processEvents();
}

// The window that the menu action of `key` opened; null when it opened none.
inline QPointer<QWidget> openFromMenu(Main& main, const QString& key)
{
    QAction* action = main.menuControl(key);
    if (!action || !action->isEnabled()) return {};
    const QWidgetList before = QApplication::topLevelWidgets();
    action->trigger();
    settle();
    QPointer<QWidget> screen;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !before.contains(w)) screen = w;
    return screen;
}

// What pressing a button did besides its messages.
struct Pressed {
    bool missing = false;  // the screen has no such button
    bool off = false;      // the button is disabled
    QStringList windows;   // modal windows closed, and windows left open, by object or class name
};

// Presses the screen's button with `answers` Yes answers queued (the rest dropped after) and
// every modal window but the screen closed once it shows.
inline Pressed pressAnswering(const QPointer<QWidget>& screen, const char* button, ScriptedUi& ui, int answers = 40)
{
    Pressed p;
    ui.answers.assign(size_t(answers), Answer::Yes);
    const QWidgetList windowsBefore = QApplication::topLevelWidgets();
    QTimer closer;
    closer.setInterval(5);
    QObject::connect(&closer, &QTimer::timeout, [&p, &screen] {
        if (QWidget* w = QApplication::activeModalWidget(); w && w != screen) {
            p.windows << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
            w->close();
        }
    });
    closer.start();
    auto* b = screen ? screen->findChild<QPushButton*>(QString::fromLatin1(button)) : nullptr;
    if (!b) p.missing = true;
    else if (!b->isEnabled()) p.off = true;
    else b->click();
    settle();
    closer.stop();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !windowsBefore.contains(w)) p.windows << w->objectName();
    ui.answers.clear();
    return p;
}

// Data rows the screen's grids and report viewers show.
inline int gridRows(QWidget* screen)
{
    int rows = 0;
    for (ReportViewer* v : screen->findChildren<ReportViewer*>())
        if (v->isVisibleTo(screen) && v->reportSource()) rows += v->reportSource()->rowCount();
    for (ReportGrid* g : screen->findChildren<ReportGrid*>())
        if (g->isVisibleTo(screen)) rows += std::max(0, g->rows() - g->fixedRows());
    for (EditGrid* g : screen->findChildren<EditGrid*>())
        if (g->isVisibleTo(screen)) rows += std::max(0, g->rows() - 1);
    return rows;
}

}  // namespace tamvex::test
