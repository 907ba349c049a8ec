// Closing a window over grid edits that are not saved asks first: Esc, "Exit", the title
// bar's x, and closing a window it belongs to (the main window, a new connection) alike.
// "No" keeps the window open with its edits. A grid's edits count as saved once the
// program fills it again or its screen marks them saved (EditGrid::markSaved).
#pragma once

#include <QObject>

class QWidget;

namespace tamvex {

class Session;

namespace kit {

// Watches every close of the program's windows while it lives (the main window holds one).
class UnsavedEditsGuard : public QObject {
public:
    UnsavedEditsGuard(Session& session, QObject* parent);
    ~UnsavedEditsGuard() override;

    // The question a close of `window` asks; empty when nothing of it holds unsaved edits.
    static QString question(const QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Session& session_;
};

}  // namespace kit
}  // namespace tamvex
