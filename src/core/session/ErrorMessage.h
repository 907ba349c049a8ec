// The one error routine of the screens: resets the pointer and shows the error the way
// users know it.
#pragma once

#include <QString>
#include <exception>

namespace tamvex {

class Session;

// A database error while the connection is down shows "Database Service Not Started!", any
// other one says the step failed and leaves the database's own text to the program log; a
// run stopped by the close of its screen is told as a message, not as an error.
void ShowErrorMessage(Session& session, const std::exception& error);
// An error known only by its description.
void ShowErrorMessage(Session& session, const QString& description);

}  // namespace tamvex
