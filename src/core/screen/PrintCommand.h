// "Dos Print": the installation's print command (setting "Programs/PrintCommand", a program
// run with the file as its last argument, no shell).
#pragma once

#include "platform/ui/DosPrint.h"

namespace tamvex {
class Session;
namespace kit {

extern const char* const kPrintCommandSetting;  // "Programs/PrintCommand"

// The print command; its program is empty when none is set.
PrintCommand printCommand(Session& session);

// Says that Dos Print is not set up ("Validate") and answers false when no command is set.
bool printCommandReady(Session& session);

}  // namespace kit
}  // namespace tamvex
