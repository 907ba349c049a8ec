// The deposit and position mail: one CSV file per recipient of the mail master DEP_POS_EMAIL,
// restricted to its client code or branch, mailed with the fixed subject and body. The
// deposit figures are computed once for the run and sliced per recipient. And the mail
// master's own reads and its save.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "core/schema/OwnTable.h"
#include "firms/zarvo/deposit/DepositFiles.h"

namespace tamvex {
class Session;
}

namespace tamvex::zarvo::deposit {

extern const OwnTable kDepPosEmail;
// The branch codes mailed together (comma-separated): a setting, empty unless configured.
extern const char* const kJointBranchesSetting;  // "Firms/ZarvoJointBranchCodes"

struct MailEntry {
    QString code, email, type;  // type "C" a client code, "B" a branch code
};

// The recipients with an address that the screen's filters select.
std::vector<MailEntry> mailRecipients(Session& session, const DepositFilters& filters);

// The filters of one recipient: the screen's Branch kept, Code or BranchCode set from it.
DepositFilters recipientFilters(const MailEntry& entry, const QString& branch, const QStringList& jointBranches);

QString depositMailBody(bool position);
// "DEPOSIT_ddmmyyyy_<code>.csv" / "POSITION_ddmmyyyy_<code>.csv".
QString mailFileName(bool position, const QString& dateText, const QString& code);

struct DepositMailRun {
    DepositOptions options;
    DepositFilters filters;  // as the screen holds them
    QString dateText;        // the Date box as typed, for the file names
    bool position = false;
    // Called with each recipient's rows, before its mail (the screen shows them).
    std::function<void(const MailEntry&, const std::vector<DepositRow>&, const std::vector<QStringList>&)> shown = {};
};

// Writes and mails each recipient's file; ends with "Daily Report Emailed to Clients
// Successfully" or the mail summary. False when the mail settings are incomplete.
bool mailDepositFiles(Session& session, const DepositMailRun& run);

// The mail master: the first entry of the code in code order (any code when empty).
std::optional<MailEntry> mailEntry(Session& session, const QString& code);
std::vector<MailEntry> mailEntries(Session& session);
// Checks and stores one entry (one row per code, whatever its type); tells the user.
bool saveMailEntry(Session& session, const MailEntry& entry);

}  // namespace tamvex::zarvo::deposit
