// The mismatch amount report: for each day of a range, the bank vouchers whose posting date
// and real (clearing) date fall on different sides of the day, kept per day in MISMATCH_TB.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace tamvex {

class Session;

namespace report {

// Whose vouchers: the client and settlement bank accounts, or the clients.
enum class MismatchSide { BankGroup, ClientGroup };

// The day-range in which a voucher row is listed: days d with (posted after d and real on
// or before d), (posted on or before d and real after d) or (posted on or before d and not
// realised). An empty range (first > last) lists it on no day; no real date: no last day.
struct MismatchDays {
    QDate first;
    QDate last;  // invalid: open-ended
};
MismatchDays mismatchDays(const QDate& posted, const QDate& real);

// Show: replaces the range's MISMATCH_TB rows by the days' rows, from one reading of the
// bank voucher rows of PARTYTRN and PARTYTRN_OPN, in one transaction. Returns the rows
// stored. A range whose first day is after its last changes nothing.
qint64 computeMismatch(Session& session, const QDate& from, const QDate& to, MismatchSide side);

// The range's rows by TDATE, PARTY_CD and WDATE, as the grid shows them (columns 1 to 10).
QStringList mismatchHeadings();
std::vector<QStringList> mismatchRows(Session& session, const QDate& from, const QDate& to);

// "Enh_Mismatch_Record_" and the to-date as ddmmyyyy, ".xls".
QString mismatchExportName(const QDate& to);

}  // namespace report
}  // namespace tamvex
