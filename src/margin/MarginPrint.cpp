#include "margin/MarginPrint.h"

#include "core/session/Session.h"
#include "core/session/Settings.h"
#include "margin/MarginMessages.h"

namespace tamvex::margin {

const char* const kPrintCommandSetting = "Programs/PrintCommand";

PrintCommand marginPrintCommand(Session& session)
{
    PrintCommand c;
    c.program = session.settings().value(QString::fromLatin1(kPrintCommandSetting)).trimmed();
    return c;
}

bool printCommandReady(Session& session)
{
    if (!marginPrintCommand(session).program.isEmpty()) return true;
    validateMessage(session, QStringLiteral("Dos Print is not set up: no print command is set (%1 in the settings file).")
                                 .arg(QString::fromLatin1(kPrintCommandSetting)));
    return false;
}

}  // namespace tamvex::margin
