// The register of securities mailed to each client: one mail a client with its register file
// (subject "Security Register", empty body) over the back office's SMTP settings, and the mail
// log "SecReg_<ddmmyyyy>.csv" in the export folder with what really happened to each mail.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <vector>

#include <functional>

#include "core/mail/MailRun.h"
#include "registers/security_register/SecurityRegisterExport.h"

namespace tamvex {

class Session;

namespace registers {

// "SecReg_<ddmmyyyy>.csv" in the export folder.
QString securityRegisterMailLogPath(const QString& exportPath, const QDate& to);

// A log line's time: "05 Mar 2024 14:07:33".
QString mailLogTime(const QDateTime& at);

// Sends each file to its client's addresses (EMAILNO, split at ";" or ","), writes the log
// (Windows-1252, CRLF, header "Code,Email ID,Name,Date & Time,Status", one line a mail with
// "mail sent successfully" or "mail not sent: <reason>"), and tells the user
// "File Successfully E-Mailed to Clients" or how many mails failed. The log keeps the lines of
// the mails sent when the run stops half-way.
MailRunResult sendSecurityRegisterMails(Session& session, const MailSettings& settings,
                                        const std::vector<RegisterClientFile>& files, const QString& logPath);

// The mail run ("Email"): checks the folder (false after its message) and the mail settings
// (false after "SMTP Setting Not Completed"), writes the register file of each client of the
// mail list from one register query (`shown` gets each code), mails them and writes the log.
bool mailSecurityRegister(Session& session, const SecurityRegisterOptions& o, const RegisterFileOptions& f,
                          const std::function<void(const QString&)>& shown = {});

}  // namespace registers
}  // namespace tamvex
