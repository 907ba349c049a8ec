// The program's top-level windows in offscreen screen tests.
#pragma once

#include <QApplication>
#include <QWidget>

namespace tamvex::test {

// The visible top-level window of that object name, or null.
inline QWidget* visibleTopWindow(const char* name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible()) return w;
    return nullptr;
}

// Closes every visible top-level window but the one kept (the main window).
inline void closeWindowsBut(const QWidget* kept)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != kept && w->isVisible()) w->close();
}

}  // namespace tamvex::test
