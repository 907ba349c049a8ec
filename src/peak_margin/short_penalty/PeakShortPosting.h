// The peak short penalty's list and posting. The list is the date's short clients less those
// the rate master exempts. The posting recalculates the date and posts one day's interest,
// |SHORT| × rate / 36500 rounded to the paisa, as a "PEAKPEN-" pair per client (client debit,
// control account credit) under one CONTROLNO; a repost replaces the date's pairs of the
// segment in one transaction, a cancel removes them.
#pragma once

#include <QDate>
#include <QString>

#include "peak_margin/short_penalty/PeakShortCalc.h"

namespace tamvex {
class Session;
}

namespace tamvex::peak {

// The list of "Show" for a date: every column of PEAKPEN_SHORT, the largest shortfall first.
QString peakShortListSql(Session& session);

// "Peak_Short_<ddmmyyyy>.xls" (written as .xlsx) in the program folder.
QString peakShortExportPath(Session& session, const QString& dateText);

struct PenaltyPostOptions {
    PenaltyOptions calc;  // the date and the calculation's options
    QString postDateText;          // "Post Date"
    QString controlAc = QStringLiteral("INT03");  // "ControlAC"
    QString exchange = QStringLiteral("NSE");     // "Exchange": SEGMENT of the rows
    bool deletePosting = false;    // "Delete Posting"
};

enum class PenaltyPostOutcome {
    Posted,       // "PEAK Short Penalty Posted Successfully"
    Cancelled,    // "PEAKPEN Posting for <date> Cancelled Successfully"
    Refused,      // a check said why: nothing posted
    NotReposted,  // the repost question was not answered Yes: the earlier posting stays
};

// `POST`. Database errors reach the caller; the posting's rows change all together or not at all.
PenaltyPostOutcome postPeakShortPenalty(Session& session, const PenaltyPostOptions& options, qint64* pairs = nullptr);

}  // namespace tamvex::peak
