// What the import screens add to every screen's parts: the file dialog and the buttons
// held while an import runs.
#pragma once

#include <QString>
#include <initializer_list>
#include <vector>

#include "core/screen/ScreenSupport.h"
#include "core/screen/ScreenTypes.h"
#include "platform/ui/ScreenRun.h"

namespace tamvex {

namespace kit {

// The import file dialog ("Open File To Import", CSV files first); the chosen path goes into
// the box. Starts in the folder of the box's file, else the demo's sample files, else the
// program folder.
void pickImportFile(Session& session, QLineEdit* box);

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
