// The monthly funding disclosure: the month list, the pay-in range of a month's "NG"
// settlements, the peak pay-in day of an exchange's bills, and the calculation that fills
// FUNDING_DISCLOSURE with each client's money balance and holdings value at the pay-in date
// of every settlement of the range. The files written from it are in FundingDisclosureFiles.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "core/schema/work_tables/TempTable.h"
#include "registers/funding/PeakDay.h"

namespace tamvex {

class Session;

namespace registers {

// One row per peak-day determination (trade date, peak day, its total); emptied by every
// completed calculation.
extern const TempTable kFundingDates;

// The months of the financial year's settlements, "APR-2024", in calendar order.
QStringList fundingMonths(Session& session);
// The first and last period start of the settlements starting in the month "MMM-yyyy"
// within the financial year; nullopt for another text or a month without settlements.
std::optional<std::pair<QDate, QDate>> fundingMonthRange(Session& session, const QString& month);
// "MMM-yyyy" of a date ("APR-2024").
QString fundingMonthText(const QDate& date);

struct PayinRange {
    QDate first, last;  // invalid when no "NG" settlement lies in the range
};
// The first and last pay-in date of the "NG" settlements whose period lies from `from` to `to`.
PayinRange fundingPayinRange(Session& session, const QDate& from, const QDate& to);

struct FundingPeak {
    PeakDay peak;     // the pay-in day of the exchange's largest bill total; invalid when none
    QDate tradeDate;  // the period start of the "NN" settlement paying in that day; invalid when none
};
// The peak day of the bills of the exchange (its first letter) paying in within the range;
// appends it to this connection's FUNDING_DATES when found.
FundingPeak fundingPeak(Session& session, const QString& exchange, const PayinRange& payin);
// What keeps the files from being written: empty when the peak day and its trade date exist.
QString fundingPeakProblem(const QString& exchange, const FundingPeak& peak);

struct FundingDisclosureOptions {
    QDate from, to;
    QString exchange = QStringLiteral("NSE");  // "NSE", "BSE": the bills' prefix; the firm variant's ledger segment
    bool mtfCodeOnly = false;                  // read by the firm variant only
};

// The firms whose calculation takes the exchange's "NN"/"BR" settlements, its ledger
// segment, the "B" securities rows and the deposited securities.
bool fundingFirmVariant(const Session& session);

struct FundingCalculation {
    PayinRange payin;
    FundingPeak peak;
    int settlements = 0;
    qint64 rows = 0;
};

// Replaces every row of FUNDING_DISCLOSURE with the range's rows in one transaction; calls
// `progress` with each settlement's period start. A range without settlements, or whose
// settlements give no row, changes nothing (settlements or rows 0).
FundingCalculation calculateFundingDisclosure(Session& session, const FundingDisclosureOptions& o,
                                              const std::function<void(const QDate&)>& progress = {});

}  // namespace registers
}  // namespace tamvex
