// The login step of the firm Kavro: once a day the peak short penalty of today is calculated
// with the screen's start options, unless PEAKPEN_SHORT_CAL already holds a row of today.
#pragma once

namespace tamvex {
class Session;
}

namespace tamvex::peak {

// Does the day's calculation when the firm is Kavro and it has not run today; true when it ran.
bool runDailyPenalty(Session& session);

// Adds runDailyPenalty to the login steps.
void addPenaltyLoginStep();

}  // namespace tamvex::peak
