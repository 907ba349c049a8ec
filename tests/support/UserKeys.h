// Keys and typing as the user does them, in offscreen tests: a key is offered to the
// window's shortcuts first (a button's F9 or Alt key, Esc, a menu's key), as the window
// system's keys are, and reaches the focused widget only when no shortcut takes it.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QString>

#include "platform/ui/EditGrid.h"

// Qt's entry to its shortcut map for a key of the window system (what its own test library
// calls for a key press).
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text, bool autorep, ushort count);

namespace tamvex::test {

// Presses and releases the key in the focused widget of the active window (else `at`).
inline void userPresses(QWidget* at, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {})
{
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : at;
    if (qt_sendShortcutOverrideEvent(target, 0, key, modifiers, text, false, 1)) {
        // A button's key presses it after a short show of the press.
        QElapsedTimer shown;
        shown.start();
        while (shown.elapsed() < 200) QApplication::processEvents(QEventLoop::AllEvents, 20);
        return;
    }
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
    QApplication::processEvents();
}

// Opens the cell's editor and types the text into it; the cell itself holds it only once
// the edit ends. The editor, or null when the cell opened none.
inline QLineEdit* userTypesInCell(EditGrid& grid, int row, int col, const QString& text)
{
    grid.window()->activateWindow();
    grid.setActiveCell(row, col);
    grid.view()->setFocus();
    grid.editCell(row, col);
    QApplication::processEvents();
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (editor) editor->setText(text);
    return editor;
}

}  // namespace tamvex::test
