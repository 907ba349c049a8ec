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
// 465, STARTTLS required on any other); login SMTPUSER (none when empty) with the password
// of the installation settings (smtpPasswordKey); sender "SENDERUSER <SENDERADD>"; time-out
// Mail/TimeoutSeconds of the installation (default 60). A login without TLS requires
// STARTTLS unless the installation sets Mail/AllowPlainAuth=true.
// A password found in SMTPPWD is moved into the settings' secrets and SMTPPWD blanked.
// Without a row, host or whole-number port it shows "SMTP Setting Not Completed" (title
// "Validate") and answers nothing; so too, with its own message, a login whose password this
// workstation does not have. A missing table throws DbError.
std::optional<MailSettings> loadMailSettings(Session& session);

// The secret key of the mail password of a data source: Mail_<NAME>/SmtpPassword, or
// Mail/SmtpPassword (the installation's, read when a data source has none of its own).
QString smtpPasswordKey(const QString& dataSource = {});

// Mail/AllowPlainAuth of the installation settings is "true".
bool plainAuthAllowed(const Settings& settings);

// Mail/TimeoutSeconds of the installation settings; 60 when unset or not a positive number.
int mailTimeoutSeconds(const Settings& settings);

}  // namespace tamvex
