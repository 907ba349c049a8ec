// What the import screens share: guarded handlers, rights, the file
// dialog, the date boxes' lost-focus check and the buttons held while an import runs.
#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <initializer_list>
#include <vector>

#include "core/shell/MenuRights.h"
#include "platform/ui/ScreenRun.h"

class QLineEdit;
class QWidget;

namespace tamvex {

class Session;

namespace importscreen {

// Runs a handler; an error goes to the error routine.
void guarded(Session& session, const std::function<void()>& handler);

// The logged-in user's right on the menu entry; without it says so ("Validate") and answers false.
bool allowed(Session& session, const QString& menuKey, Right right);

// The import file dialog ("Open File To Import", CSV files first); the chosen path goes into
// the box. Starts in the folder of the box's file, else the demo's sample files, else the
// program folder.
void pickImportFile(Session& session, QLineEdit* box);

// Runs `check` when the box loses the focus to another control (not to a message box).
void onLostFocus(QLineEdit* box, std::function<void()> check);

// Disables the buttons while it lives (the Import buttons while an import runs); a close of
// their screen meanwhile stops the import at its next step and closes the screen after it.
class HeldButtons {
public:
    explicit HeldButtons(std::initializer_list<QWidget*> buttons);
    ~HeldButtons();
    HeldButtons(const HeldButtons&) = delete;
    HeldButtons& operator=(const HeldButtons&) = delete;

private:
    ScreenRun run_;
    std::vector<QWidget*> buttons_;
};

}  // namespace importscreen
}  // namespace tamvex
