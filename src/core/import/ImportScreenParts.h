// What the import screens add to every screen's parts: the file dialog and the buttons
// held while an import runs.
#pragma once

#include <QPointer>
#include <QString>
#include <initializer_list>
#include <vector>

#include "core/screen/ScreenSupport.h"
#include "core/screen/ScreenTypes.h"
#include "platform/ui/ScreenRun.h"
#include "platform/ui/WindowFit.h"

namespace tamvex {

namespace kit {

// The title and the file types of the import file dialog.
inline constexpr const char* kImportDialogTitle = "Open File To Import";
inline constexpr const char* kImportDialogFilter = "Csv Files (*.csv);;All Files (*.*)";

// The import file dialog ("Open File To Import", CSV files first); the chosen path goes into
// the box. Starts in the folder of the box's file, else the demo's sample files, else the
// program folder.
void pickImportFile(Session& session, QLineEdit* box);

// The import screen `make` builds, one window at a time: an open one is brought to the front;
// nullptr (after "You have no rights to open this screen!") without the view right on
// `menuKey`.
template <class Screen, class Make>
QWidget* openImportOnce(Session& session, const QString& menuKey, QPointer<Screen>& open, Make make)
{
    if (open) {
        showWindow(open);
        return open;
    }
    if (!allowedToImport(session, menuKey, Access::View)) return nullptr;
    open = make();
    showNewWindow(open);
    return open;
}
// The same for a screen built from the session and its parent.
template <class Screen>
QWidget* openImportOnce(Session& session, QWidget* parent, const QString& menuKey, QPointer<Screen>& open)
{
    return openImportOnce(session, menuKey, open, [&session, parent] { return new Screen(session, parent); });
}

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

}  // namespace kit
}  // namespace tamvex
