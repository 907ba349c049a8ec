#include "core/screen/PrintCommand.h"

#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "platform/ui/Ui.h"

namespace tamvex::kit {

const char* const kPrintCommandSetting = "Programs/PrintCommand";

PrintCommand printCommand(Session& session)
{
    PrintCommand c;
    c.program = session.settings().value(QString::fromLatin1(kPrintCommandSetting)).trimmed();
    return c;
}

bool printCommandReady(Session& session)
{
    if (!printCommand(session).program.isEmpty()) return true;
    session.ui().message(QStringLiteral("Dos Print is not set up: no print command is set (%1 in the settings file).")
                             .arg(QString::fromLatin1(kPrintCommandSetting)),
                         QStringLiteral("Validate"), Icon::Information);
    return false;
}

}  // namespace tamvex::kit
