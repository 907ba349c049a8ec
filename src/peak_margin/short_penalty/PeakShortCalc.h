// The peak short-collection penalty calculation of a date: per client, the margin requirement
// (peak or total margin), the cash balance, fixed deposits, margin stock and commodity
// collateral; non-cash collateral counts for at most half of the requirement. The short
// clients' rows of the date replace those of PEAKPEN_SHORT and PEAKPEN_SHORT_CAL in one
// transaction, computed by one statement on the server.
#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace tamvex {
class Session;
}

namespace tamvex::peak {

struct PenaltyOptions {
    QString dateText;      // "Date", dd-mm-yyyy
    QString rateDateText;  // "Rate Date", dd-mm-yyyy
    QString threshold = QStringLiteral("5000000");  // "Peak Amt>": the number at the start of the text
    bool ignoreDebit = false;  // "Ignore Debit Financial"
    bool includeFdr = false;   // "Include FDR"
    bool totalMargin = false;  // "Penalty on Total Margin"
    bool debitAll = false;     // "Debit BAL Code ALL"
    bool eodCm = false;        // "EOD Margin for CM"
    bool includeEpi = false;   // "Include EPI Bal"
};

// What leaving the date box sets: the rate date (the start of the latest "NG" settlement
// before the date, else the date) and the post date (the next working day), as dd-mm-yyyy.
struct PenaltyDates {
    QString rateDate;
    QString postDate;
};
PenaltyDates penaltyDates(Session& session, const QDate& date);

// Makes sure PEAKPEN_SHORT, PEAKPEN_SHORT_CAL and PENALTY_MST exist.
void ensurePenaltyTables(Session& session);

// The calculation (`show2`): replaces the date's rows; returns the rows stored. DbError on a
// date that names none.
qint64 calculatePeakShort(Session& session, const PenaltyOptions& options);

}  // namespace tamvex::peak
