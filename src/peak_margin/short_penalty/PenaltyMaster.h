// The penalty rate master (PENALTY_MST): one row per client code, "ALL" the default rate.
// A save checks the code and rate first and then replaces the code's row in one transaction,
// so a rate that cannot be stored never loses the old row.
#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace tamvex {
class Session;
}

namespace tamvex::peak {

struct PenaltyRate {
    QString code;
    QString chrg;   // as shown: empty when null
    QString penYn;
};

// Every row, ordered by code.
std::vector<PenaltyRate> penaltyRates(Session& session);
// The code's row (the first by code), nullopt when there is none.
std::optional<PenaltyRate> penaltyRate(Session& session, const QString& code);

enum class PenaltySaveOutcome { Saved, Refused };
// "Code is Mising", "Chrg is Mising" and a rate that is no number or does not fit NUMBER(14,2)
// refuse ("Validate"); otherwise the row is replaced and "Successfully Updated" shown.
PenaltySaveOutcome savePenaltyRate(Session& session, const QString& code, const QString& chrg, const QString& penYn);

}  // namespace tamvex::peak
