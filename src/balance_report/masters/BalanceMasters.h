// The saves and lists of the balance reporting masters ("vou"): the charge per segment and
// client (EN_BALMST), the segment percentages (EN_BAL_RATIO) and a client's own percentages
// (EN_BAL_RATIO_CL). Each save replaces its rows in one transaction and tells the user.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace tamvex {
class Session;
}

namespace tamvex::balance {

void ensureMasterTables(Session& session);

// Rows as the lists show them: EXCH, CODE, CHRG by code; EXC, BAL_RATIO; CL, EXC, BAL_RATIO
// (non-zero, by client); one client's EXC, BAL_RATIO.
std::vector<QStringList> chargeRows(Session& session);
std::vector<QStringList> segmentRatioRows(Session& session);
std::vector<QStringList> clientRatioRows(Session& session);
std::vector<QStringList> clientRatios(Session& session, const QString& client);

// The first charge of the segment (and client, when given): EXCH, CODE, CHRG.
std::optional<QStringList> firstCharge(Session& session, const QString& exch, const QString& code);

// "Code is Mising", "Chrg is Mising", then the row replaced and "Successfully Updated".
bool saveCharge(Session& session, const QString& exch, const QString& code, const QString& amount);

// A grid of (segment, percentage) rows. Refused with "Invalid Perc %" when the total is
// neither 100 nor 0, and with a "Validate" message naming the row when a segment is not one
// of the nine or a percentage is no number (a blank counts as 0).
using RatioGrid = std::vector<std::pair<QString, QString>>;
bool saveSegmentRatios(Session& session, const RatioGrid& grid);
bool saveClientRatios(Session& session, const QString& client, const RatioGrid& grid);

}  // namespace tamvex::balance
