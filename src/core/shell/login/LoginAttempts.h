// Login attempts in the run log, and the slow-down after failed ones. Each failed check of a
// user's password (login or password change) leaves a run log row under the screen
// "BackOffice User Login": the user id as typed, this workstation, "refused: ..."; a good one
// leaves one when it wrote or followed failures. From the third failure in a row within the
// hour the next try of that user id, from any workstation, waits 5 seconds, then 10, 20 ...
// at most 5 minutes after the last failure; a try made sooner is refused unchecked. The typed
// password is never written anywhere.
#pragma once

#include <QString>

namespace tamvex {

class Session;

namespace login_attempts {

inline constexpr const char* kScreen = "BackOffice User Login";
inline constexpr const char* kLoginRun = "LOGIN";
inline constexpr const char* kChangeRun = "Change Password";

inline constexpr const char* kWrongPassword = "refused: wrong password";
inline constexpr const char* kUnknownUser = "refused: no such user";

// How the user id stands: failed checks in a row (within the hour) and the seconds its next
// try must still wait.
struct Standing {
    int failures = 0;
    int waitSeconds = 0;
};
Standing standing(Session& session, const QString& userId);

// The wait that follows that many failures in a row, in seconds.
int waitAfter(int failures);

// Adds the attempt's row (user id as typed, in capitals). A row that cannot be written goes
// to the program log instead; the attempt goes on.
void log(Session& session, const QString& userId, const char* run, const QString& outcome, qint64 rows = 0,
         const QString& key = {});

}  // namespace login_attempts
}  // namespace tamvex
