// "Update" of the new peak import: the date's snapshots that no file gave. In segment "NSE"
// snapshot "05" is a copy of "04" and "07" of "06" (each only while it has no row); then each
// of the segments "NSE-SX", "NFO", "MCXCO", "NCDEX" and "NSE" gets, for every snapshot after
// its largest up to "09", one row per client of the back office's margin table of the date
// ("From BackOffice"). One transaction under the date's lock: a largest snapshot that is not a
// number, or a member code setting that a segment's rows need and that is empty, leaves the
// table as it was. A second Update adds nothing.
#pragma once

#include <QString>

namespace tamvex {
class Session;
}

namespace tamvex::peak {

enum class SnapshotUpdateOutcome {
    Updated,  // "Record Insert Successfully"
    Refused,  // a setting is missing: said so, nothing changed
};

// `dateText` is the date box (dd-mm-yyyy); empty: nothing to do, success shown. DbError on a
// date that names none or a largest snapshot that is not a number.
SnapshotUpdateOutcome updatePeakSnapshots(Session& session, const QString& dateText, qint64* inserted = nullptr);

}  // namespace tamvex::peak
