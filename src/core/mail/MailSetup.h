// The mail settings of the back office: the first row of SYSADM.MSGSETUP, with the
// time-out of the installation settings. Built at each run, so a changed row counts at once.
#pragma once

#include <optional>

#include "platform/io/Mailer.h"

namespace tamvex {
class Session;
class Settings;

// The message shown when the settings cannot be used (title "Validate").
inline const char* const kSmtpSettingNotCompleted = "SMTP Setting Not Completed";

// Host SMTPHOST; port SMTPPORT; TLS from SSL ("0" or empty: none; else implicit TLS on port
// 465, STARTTLS required on any other); login SMTPUSER/SMTPPWD (none when SMTPUSER is
// empty); sender "SENDERUSER <SENDERADD>"; time-out Mail/TimeoutSeconds of the installation
// (default 60). Without a row, host or whole-number port it shows "SMTP Setting Not
// Completed" (title "Validate") and answers nothing. A missing table throws DbError.
std::optional<MailSettings> loadMailSettings(Session& session);

// Mail/TimeoutSeconds of the installation settings; 60 when unset or not a positive number.
int mailTimeoutSeconds(const Settings& settings);

}  // namespace tamvex
