// The clients dormant for the twelve months up to a date: live accounts with a PAN that had
// no bill, no new or changed account and no bank receipt since the from date, with their last
// trade date, ledger balance, segments, KYC markers, contact data and relationship manager.
// Built from the capital-market back office (Cap) or the commodity one (Com, schema COMM).
#pragma once

#include <QDate>
#include <QString>

#include "platform/db/Db.h"

namespace tamvex {
class Session;
}

namespace tamvex::registers {

enum class NonActiveMode { Cap, Com };

struct NonActiveOptions {
    NonActiveMode mode = NonActiveMode::Cap;
    QString asOn;  // dd-mm-yyyy
    bool operator==(const NonActiveOptions&) const = default;
};

// Installation settings: the previous year's data source name, compared with the session's,
// and the link (schema) that holds that year's tables.
inline constexpr const char* kPrevYearDbNameKey = "PrevYear/DbName";
inline constexpr const char* kPrevYearLinkKey = "PrevYear/Link";

// The as-on date less twelve calendar months (29-02-2024 gives 28-02-2023).
QDate nonActiveFromDate(const QDate& asOn);

// Fills this connection's work tables (CODE_LIST, CODE_MXTDATE, CODE_FINBAL, TEMP) and
// returns the listing, by client code: CODE, SHORTNM, NAME, BRANCH, PANNO, OPDATE, MXTDATE,
// ACTIVE_SEGMENT, AC_TYPE, CL_STATUS, KRA_STATUS, CKYC_STATUS, EMAILNO, MOBILENOS, BAL, RMCODE,
// RM_NAME, RMEMAIL, RM_MOBILE, RH_HEAD, RH_NAME. Refuses (kit::Refusal) an empty or unreadable
// date and a previous-year setting that cannot be used.
Result nonActiveClients(Session& session, const NonActiveOptions& options);

}  // namespace tamvex::registers
