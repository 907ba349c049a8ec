// What the daily collateral screens share: one window per side screen, opened under the
// rights key of the report screen that opens it, and the file dialog of their imports.
#pragma once

#include <QPointer>
#include <QString>

#include "core/session/Session.h"
#include "platform/ui/Ui.h"
#include "platform/ui/WindowFit.h"

class QLineEdit;
class QWidget;

namespace tamvex::daily {

// The import file dialog ("Open File To Import", CSV files first), starting in the demo's
// sample files or the program folder; the chosen path goes into the box.
void browseImportFile(Session& session, QLineEdit* box);

// The screen, one window at a time: an open one is brought to the front. Without the view
// right on `menuKey`, nullptr after `refusal` ("Validate").
template <class Screen>
QWidget* openOnceUnder(Session& session, const QString& menuKey, QWidget* parent, QPointer<Screen>& open, const QString& refusal)
{
    if (open) {
        showWindow(open);
        return open;
    }
    if (!session.mayView(menuKey)) {
        session.ui().message(refusal, QStringLiteral("Validate"), Icon::Information);
        return nullptr;
    }
    open = new Screen(session, menuKey, parent);
    showNewWindow(open);
    return open;
}

}  // namespace tamvex::daily
