// The back-office users' passwords in USERFILE. The program keeps each one as a salted slow
// hash (platform/io/PasswordHash.h) in a column of its own beside the back office's column:
// PASSWRD1_HASH beside the capital-market PASSWRD1 (the old encoded form), PASSWRD_HASH
// beside the commodity PASSWRD (the password as typed).
//
// A filled back-office column is the password in force: the back office (or an older
// program) wrote it. It is checked in its own way (the encoded form needs the password
// tables of the installation), and at the user's good login it becomes a hash and the
// column is emptied. Otherwise the hash column is checked, and no tables are needed.
//
// A firm whose other programs still read the old forms sets PASSWORD_LEGACY_FORM to "Y" in
// TAMVEX_SETTING: the back-office column is then kept and written with every new password
// as well (unsafe: the encoded form can be decoded with the tables, and PASSWRD is clear).
#pragma once

#include <QString>

#include "core/schema/OwnTable.h"
#include "core/schema/ProgramSettings.h"
#include "core/shell/Connect.h"

namespace tamvex {

class Session;

namespace user_passwords {

extern const OwnColumns kHashColumns;

inline constexpr ProgramSetting kLegacyFormSetting{"PASSWORD_LEGACY_FORM", "N"};

// The fewest characters a new password has.
inline constexpr int kMinLength = 8;

enum class Outcome {
    Accepted,
    Refused,      // wrong user id or password (logged)
    Waiting,      // too many failures: tried again too soon, not checked
    NeedsTables,  // the user's password is in the encoded form and this installation has no usable tables
};

struct Check {
    Outcome outcome = Outcome::Refused;
    QString userId;    // as stored (accepted)
    QString recordId;  // as stored, may be empty (accepted)
    int waitSeconds = 0;  // Waiting
    int badTable = 0;     // NeedsTables: the first unusable table, 0 when none is configured
};

// Checks the typed user id and password of the mode's back office, with the slow-down and the
// run log of login_attempts (`run` names the button). A good check brings the stored form up
// to date (a hash; the back-office column emptied unless the firm keeps it).
Check check(Session& session, DbMode mode, const QString& userId, const QString& password, const char* run);

// Shows why a check was not accepted ("Validate").
void tellRefusal(Session& session, const Check& check);

// What is wrong with a new password and its repetition; empty when nothing is.
QString newPasswordProblem(const QString& password, const QString& repeated);

// Stores a new password for the user (its USERFILE rows, the user id in any case): the hash,
// and the back-office column emptied, or written in its old form when the firm keeps it. A
// kit::Refusal, changing nothing, when the password is refused, the user is unknown or the
// old form is kept and cannot be made here. The rows changed.
qint64 store(Session& session, DbMode mode, const QString& userId, const QString& password);

// store() for the user who has just passed check() on the login frame, with its run log row.
void changeOwn(Session& session, DbMode mode, const QString& userId, const QString& password);

// The firm keeps the back office's old password forms (PASSWORD_LEGACY_FORM "Y").
bool keepsLegacyForm(Session& session);

// The session's mode as login and the security screen read it ("COM" or not).
DbMode sessionMode(const Session& session);

}  // namespace user_passwords
}  // namespace tamvex
